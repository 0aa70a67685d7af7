#pragma once

#include "screens/QueryScreen.h"

// 查询工作评价: evaluations by code, and by name where 员工姓名 is ticked too.
class FrmQueryComment : public QueryScreen {
    Q_OBJECT
public:
    FrmQueryComment();
};
