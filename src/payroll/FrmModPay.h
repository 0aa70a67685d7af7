#pragma once

#include "payroll/PayFields.h"
#include "screens/MaintenanceScreen.h"

// 修改工资信息: steps through the pay records of 员工工资, corrects or deletes
// them; every saved record gets the net pay worked out from its items.
class FrmModPay : public MaintenanceScreen {
    Q_OBJECT
public:
    FrmModPay();
    Frame frame() const override;

private:
    PayFields fields_;
};
