/*
 * Offers a grid menu command that lays the grid's rows out as a document titled with its caption
 * and previews it.
 */
#include "screens/GridPrint.h"

#include "platform/DbError.h"
#include "screens/GridExport.h"
#include "screens/GridSource.h"
#include "screens/GridTableDocument.h"
#include "screens/PrintCommands.h"
#include "shell/FailureMessage.h"

namespace GridPrint {

namespace {

void Print(QWidget *grid, GridSource &source)
{
    if (!PrintCommands::HasRows(source))
        return;
    const QString title = GridExport::GridCaption(grid);
    try {
        // Lives only until Preview returns; a DbError from building or previewing it ends in the
        // report below.
        GridTableDocument document(source, title);
        PrintCommands::Preview(grid, document, title);
    } catch (const DbError &error) {
        ReportFailure(error);
    }
}

} // namespace

GridCommand PrintCommand()
{
    return {QStringLiteral("mnuPrint"), QStringLiteral("打印…"), Print};
}

} // namespace GridPrint
