/*
 * Sends a grid a keyboard context-menu event and, from a timer queued beforehand, reads the
 * popup's entries, closes it and triggers the chosen action.
 */
#include "GridMenu.h"

#include <QAbstractItemView>
#include <QAction>
#include <QApplication>
#include <QContextMenuEvent>
#include <QMenu>
#include <QTimer>

QStringList PickFromGridMenu(QAbstractItemView *grid, const QString &command)
{
    QStringList offered;
    // Queued before the event goes out: a menu run with exec() holds sendEvent() until it closes,
    // and the timer fires inside that menu's event loop.
    QTimer::singleShot(0, grid, [&] {
        auto *menu = qobject_cast<QMenu *>(QApplication::activePopupWidget());
        if (!menu)
            return;
        for (QAction *action : menu->actions())
            offered << action->text();
        QAction *chosen = command.isEmpty() ? nullptr : menu->findChild<QAction *>(command);
        menu->close();
        if (chosen)
            chosen->trigger();
    });
    QContextMenuEvent event(QContextMenuEvent::Keyboard, QPoint(10, 10), grid->mapToGlobal(QPoint(10, 10)));
    QApplication::sendEvent(grid->viewport(), &event);
    return offered;
}
