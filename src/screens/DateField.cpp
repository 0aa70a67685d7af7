/*
 * Sets up the date box and decides which key events the header's event() template turns into focus
 * moves.
 */
#include "screens/DateField.h"

#include <QKeyEvent>

DateField::DateField(QWidget *parent) : TabLeavesParts<QDateEdit>(parent)
{
    setCalendarPopup(true);
    setDisplayFormat(QStringLiteral("yyyy-MM-dd"));
}

std::optional<bool> TabDirection(const QEvent *event)
{
    if (event->type() != QEvent::KeyPress)
        return std::nullopt;
    const auto *key = static_cast<const QKeyEvent *>(event);
    if (key->modifiers() & (Qt::ControlModifier | Qt::AltModifier))
        return std::nullopt;
    // Qt usually delivers Shift+Tab as Key_Backtab; the Shift test below covers a Key_Tab that
    // still carries the modifier.
    if (key->key() == Qt::Key_Backtab)
        return false;
    if (key->key() == Qt::Key_Tab)
        return !(key->modifiers() & Qt::ShiftModifier);
    return std::nullopt;
}
