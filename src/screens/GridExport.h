#pragma once

#include "screens/GridCommand.h"
#include "screens/TableExport.h"

#include <QList>
#include <memory>

class GridSource;
class QPoint;
class QWidget;

// The context menu of every grid: "导出为 Excel 文件…" and "导出为 CSV 文件…".
// An export holds the rows and columns the grid shows at that moment, as
// they stood at its last refresh or query, headed by the column names. The
// file dialog proposes the window's caption and today's date as the name; a
// long export shows a progress dialog that cancels it.
namespace GridExport {

// Shows the menu at a place on the screen, the grid's further commands
// after the exports; what the operator picks runs before it returns.
void ShowMenu(QWidget *grid, GridSource &source, const QPoint &globalPlace, const QList<GridCommand> &more = {});

// The caption of the task window the grid stands in.
QString GridCaption(QWidget *grid);

// The source's rows as an export reads them, each column of the kind its
// table declares.
std::unique_ptr<ExportTable> TableOf(GridSource &source);

enum class Format { Excel, Csv };
// The export behind one of the menu's commands.
void Export(QWidget *grid, GridSource &source, Format format);

} // namespace GridExport
