#pragma once

#include "screens/MaintenanceScreen.h"

class CodePicker;
class QDateEdit;
class QLineEdit;
class QPlainTextEdit;

// 修改请假信息: steps through the leave records of 请假信息, corrects or
// deletes them. Opened by both 修改请假 and 删除请假.
class FrmModifyMove : public MaintenanceScreen {
    Q_OBJECT
public:
    FrmModifyMove();
    Frame frame() const override;

private:
    CodePicker *CmbCode;
    QLineEdit *TxtName;
    QDateEdit *DTPmovedate;
    QDateEdit *DTPfolddate;
    QPlainTextEdit *TxtRemark;
};
