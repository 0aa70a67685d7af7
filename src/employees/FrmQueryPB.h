#pragma once

#include "screens/QueryScreen.h"

// 查询员工信息 by shift: the employees whose 排班 equals the shift in the
// box, queried as the window opens and at every press of 查询.
class FrmQueryPB : public QueryScreen {
    Q_OBJECT
public:
    FrmQueryPB();
};
