/*
 * Turns a window's design into a maintenance screen. The constructor makes the tab strip, builds
 * the fields into its pages, adds the list tab and count line, and then hands the field table to
 * the base class.
 */
#include "screens/DesignedMaintenance.h"

#include "screens/WindowDesign.h"

#include <QTabWidget>

DesignedMaintenance::DesignedMaintenance(const QString &window)
    : MaintenanceScreen(Design(window, WindowDesign::Screen::Maintenance).maintenance),
      design_(Design(window, WindowDesign::Screen::Maintenance))
{
    QHash<QString, QWidget *> pages;
    QTabWidget *tabStrip = nullptr;
    if (design_.tabStrip) {
        tabStrip = newTabStrip(design_.tabStrip->name, design_.tabStrip->pages);
        for (int page = 0; page < tabStrip->count(); ++page)
            pages.insert(design_.tabStrip->pages.at(page), tabStrip->widget(page));
    }
    // Needs the pages collected above, because a field finds its page by caption.
    fields_ = DesignedFields(design_, this, pages);
    if (tabStrip)
        addListTab(tabStrip, design_.tabStrip->listCaption, design_.tabStrip->grid);
    if (design_.countLine)
        addCountLine(fields_.container(design_.countLine->in), design_.countLine->left, design_.countLine->top);
    // The lambda calls through `this`, so a clear after construction reaches the derived window's
    // fieldsCleared().
    useFields(fields_.table([this] { fieldsCleared(); }));
}

TaskWindow::Frame DesignedMaintenance::frame() const
{
    return design_.frame;
}

void DesignedMaintenance::BindPickLists()
{
    fields_.bindPickLists();
}
