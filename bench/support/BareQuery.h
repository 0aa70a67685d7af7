#pragma once

#include "BareRows.h"

#include <QFont>
#include <QLabel>
#include <QPoint>
#include <QSize>
#include <QString>
#include <QTableView>
#include <QWidget>
#include <functional>

class QMdiSubWindow;

// Reads a result raw into the model: its count given, its first rows taken.
using BareRead = std::function<void(BareRows &)>;

// The least a Qt program does at a press of 查询: the count and the first
// screen's rows read raw into a plain model, the count's label set, a
// QTableView as large as the window's grid and in its font drawing them.
class BareQuery {
public:
    explicit BareQuery(const QTableView &like);
    void press(const BareRead &read);

private:
    static constexpr int CountHeight = 20;
    QWidget window_;
    QLabel label_{&window_};
    QTableView grid_{&window_};
    BareRows rows_;
};

// Where and how the shift query's window stands, for a bare one like it.
struct BarePlacement {
    QString title;
    QFont font;
    QSize size;
    QPoint framePosition;
};

// Where `window`, a task window in the main window's area, stands.
BarePlacement PlacementOf(const QWidget &window);

// The least a Qt program does to open the shift query: a window of the same
// controls, in the same font and place, built in the main window's area, the
// shift's count and first rows read raw into a plain model, shown and drawn.
QMdiSubWindow *OpenBareShifts(const BarePlacement &like, const BareRead &read);
// Closes a bare window opened so, if one is open, and forgets it.
void CloseBare(QMdiSubWindow *&frame);
