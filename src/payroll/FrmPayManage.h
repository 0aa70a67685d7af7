#pragma once

#include "payroll/PayFields.h"
#include "screens/DesignedEntry.h"

// 工资管理: enters one pay record per confirmation into 员工工资
// (FrmPayManage.json), keeping the net pay up to date while the items are
// typed.
class FrmPayManage : public DesignedEntry {
    Q_OBJECT
public:
    FrmPayManage();

private:
    bool CheckFields() override;
    void fieldsCleared() override;

    PayFields pay_;
};
