#pragma once

#include <QStringList>

class QAbstractItemView;

// Opens a grid's context menu as the context-menu key does and picks the
// command of that objectName (none: only looks); returns the texts of the
// commands offered, a separator as the empty text.
QStringList PickFromGridMenu(QAbstractItemView *grid, const QString &command = {});
