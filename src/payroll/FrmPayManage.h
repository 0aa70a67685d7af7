#pragma once

#include "payroll/PayFields.h"
#include "screens/EntryScreen.h"

// 工资管理: enters one pay record per confirmation into 员工工资, keeping the
// net pay up to date while the items are typed.
class FrmPayManage : public EntryScreen {
    Q_OBJECT
public:
    FrmPayManage();
    Frame frame() const override;

private:
    bool CheckFields() override;

    PayFields fields_;
};
