#pragma once

#include <QString>
#include <functional>

class GridSource;
class QWidget;

// A command of a grid's context menu beside the exports: what it does with
// the rows the grid shows, as at its last refresh or query.
struct GridCommand {
    QString name; // the menu action's objectName
    QString caption;
    std::function<void(QWidget *grid, GridSource &source)> run;
};
