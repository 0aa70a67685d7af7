#pragma once

#include "screens/QueryScreen.h"

// 查询员工信息: employee rows by code, name and the day they joined the
// company. An unticked query keeps what was typed.
class FrmQueryRecord : public QueryScreen {
    Q_OBJECT
public:
    FrmQueryRecord();
};
