#pragma once

#include "screens/GridCommand.h"
#include "screens/TableExport.h"

#include <QList>
#include <memory>

class GridSource;
class QPoint;
class QString;
class QWidget;

// The context menu of every grid: "导出为 Excel 文件…" and "导出为 CSV 文件…",
// also before the grid has rows. An export holds the rows and columns the
// grid shows at that moment, as they stood at its last refresh or query,
// headed by the column names; a grid without rows yet exports the headings
// of its table. The file dialog proposes the window's caption and today's
// date as the name. The file is written on a thread of its own while the
// window goes on painting; a progress dialog shows how far it has come and
// cancels it.
namespace GridExport {

// Shows the menu at a place on the screen for the grid's source (null
// before its first rows, `table` then giving the headings), the grid's
// further commands after the exports (offered once there are rows); what the
// operator picks runs before it returns.
void ShowMenu(QWidget *grid, GridSource *source, const QString &table, const QPoint &globalPlace,
              const QList<GridCommand> &more = {});

// The caption of the task window the grid stands in.
QString GridCaption(QWidget *grid);

// The source's rows as an export reads them, each column of the kind its
// table declares.
std::unique_ptr<ExportTable> TableOf(GridSource &source);
// No rows, the table's headings.
std::unique_ptr<ExportTable> HeadingsOf(const QString &table);

enum class Format { Excel, Csv };
// The export behind one of the menu's commands. The source is read on the
// export's thread until every row is read: nothing else may read it
// meanwhile.
void Export(QWidget *grid, GridSource *source, const QString &table, Format format);

} // namespace GridExport
