/*
 * Builds the attendance query window from its JSON description and adds the sheet's two commands.
 */
#include "attendance/FrmQueryCheck.h"

#include "attendance/AttendanceSheet.h"

FrmQueryCheck::FrmQueryCheck() : QueryScreen(QStringLiteral(":/query/FrmQueryCheck.json"))
{
    addGridCommand(AttendanceSheetCommands::Print());
    addGridCommand(AttendanceSheetCommands::SavePdf());
}
