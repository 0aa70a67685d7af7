#pragma once

#include "screens/EntryScreen.h"

class CodePicker;
class QDateEdit;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;

// 员工请假信息: records one leave absence per confirmation in 请假信息.
class FrmMoveInfo : public EntryScreen {
    Q_OBJECT
public:
    FrmMoveInfo();
    Frame frame() const override;

private:
    bool CheckFields() override;

    void cmdOK_Click();
    void cmdcancel_Click();

    CodePicker *CmbCode;
    QLineEdit *TxtName;
    QLineEdit *TxtBranch;
    QLineEdit *TxtForTitle;
    QDateEdit *DTPmovedate;
    QDateEdit *DTPfolddate;
    QPlainTextEdit *TxtRemark;
    QPushButton *cmdOK;
    QPushButton *cmdcancel;
};
