#pragma once

#include "payroll/PayFields.h"
#include "screens/DesignedMaintenance.h"

// 修改工资信息: steps through the pay records of 员工工资, corrects or deletes
// them (FrmModPay.json); every saved record gets the net pay worked out from
// its items. Its code picker only shows and takes a code.
class FrmModPay : public DesignedMaintenance {
    Q_OBJECT
public:
    FrmModPay();

private:
    void fieldsCleared() override;

    PayFields pay_;
};
