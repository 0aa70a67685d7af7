/*
 * Builds a task window from its form description and places it by the main window's size at load.
 * The description must be read before form_ is built from it, which the order of the two members
 * ensures.
 */
#include "shell/FormWindow.h"

#include <QJsonArray>

FormWindow::FormWindow(const QString &formName, const QHash<QString, Form::Maker> &makers)
    : description_(Form::Description(formName)), form_(this, description_, makers)
{
    setWindowTitle(description_.value(QLatin1String("title")).toString());
}

TaskWindow::Frame FormWindow::frame() const
{
    const QJsonArray size = description_.value(QLatin1String("frame")).toArray();
    return Frame{size[0].toInt(), size[1].toInt(), description_.value(QLatin1String("closeBox")).toBool()};
}

bool FormWindow::load()
{
    const QJsonArray divisors = description_.value(QLatin1String("place")).toArray();
    // With a "place" of [4, 8] the left is a quarter of the main window's width and the top an
    // eighth of its height.
    place(mainWidth() / divisors[0].toInt(), mainHeight() / divisors[1].toInt());
    return opened();
}

bool FormWindow::opened()
{
    return true;
}
