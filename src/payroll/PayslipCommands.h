#pragma once

#include "screens/GridCommand.h"

// The pay query's commands for its grid: "打印工资条…" (the print preview
// first) and "工资条导出为 PDF…", one payslip for each row the grid shows,
// in the layout the operator chooses.
namespace PayslipCommands {

GridCommand Print();
GridCommand SavePdf();

} // namespace PayslipCommands
