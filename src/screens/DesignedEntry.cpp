#include "screens/DesignedEntry.h"

#include "screens/WindowDesign.h"

namespace {

const WindowDesign &EntryDesign(const QString &window)
{
    const WindowDesign &design = Design(window);
    if (design.screen != WindowDesign::Screen::Entry)
        qFatal("The design of %s is no entry window's", qPrintable(window));
    return design;
}

} // namespace

DesignedEntry::DesignedEntry(const QString &window)
    : EntryScreen(EntryDesign(window).entry), design_(Design(window)), fields_(design_, this, {})
{
    useFields(fields_.table([this] { fieldsCleared(); }));
}

TaskWindow::Frame DesignedEntry::frame() const
{
    return design_.frame;
}
