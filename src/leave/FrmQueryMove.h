#pragma once

#include "screens/QueryScreen.h"

// 查询员工请假: leave records by code, name and a range of first days; after
// a query both date pickers show today.
class FrmQueryMove : public QueryScreen {
    Q_OBJECT
public:
    FrmQueryMove();
};
