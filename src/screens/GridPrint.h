#pragma once

#include "screens/GridCommand.h"

// "打印…" of every grid's menu: the grid as a table over as many pages as it
// needs, shown in the print preview first.
namespace GridPrint {

GridCommand PrintCommand();

} // namespace GridPrint
