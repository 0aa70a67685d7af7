#pragma once

#include "screens/QueryScreen.h"

// 员工工资查询: pay records by code, name and a range of pay dates, which
// stays set after a query.
class FrmQueryPay : public QueryScreen {
    Q_OBJECT
public:
    FrmQueryPay();
};
