#pragma once

#include "screens/QueryScreen.h"

// 查询员工考勤: attendance rows by code, name, and year and month together;
// after a query the year empties and the month stays chosen.
class FrmQueryCheck : public QueryScreen {
    Q_OBJECT
public:
    FrmQueryCheck();
};
