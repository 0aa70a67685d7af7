/*
 * Runs the pay query from its design and adds printing and PDF saving of payslips to the grid.
 */
#include "payroll/FrmQueryPay.h"

#include "payroll/PayslipCommands.h"

FrmQueryPay::FrmQueryPay() : QueryScreen(QStringLiteral(":/query/FrmQueryPay.json"))
{
    addGridCommand(PayslipCommands::Print());
    addGridCommand(PayslipCommands::SavePdf());
}
