/*
 * Builds an entry window's fields from its named design and passes each clear on to the window's
 * own fieldsCleared().
 */
#include "screens/DesignedEntry.h"

#include "screens/WindowDesign.h"

DesignedEntry::DesignedEntry(const QString &window)
    : EntryScreen(Design(window, WindowDesign::Screen::Entry).entry), design_(Design(window, WindowDesign::Screen::Entry)),
      fields_(design_, this, {})
{
    useFields(fields_.table([this] { fieldsCleared(); }));
}

TaskWindow::Frame DesignedEntry::frame() const
{
    return design_.frame;
}
