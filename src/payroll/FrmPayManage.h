#pragma once

#include "payroll/PayFields.h"
#include "screens/EntryScreen.h"

class QPushButton;

// 工资管理: enters one pay record per confirmation into 员工工资, keeping the
// net pay up to date while the items are typed.
class FrmPayManage : public EntryScreen {
    Q_OBJECT
public:
    FrmPayManage();
    Frame frame() const override;

private:
    CodePicker *codePicker() const override;
    bool CheckFields() override;
    void SaveFields() override;
    void ClearFields() override;

    void CmdOK_Click();
    void CmdRetrun_Click();

    PayFields fields_;
    QPushButton *CmdOK;
    QPushButton *CmdRetrun;
};
