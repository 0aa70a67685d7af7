#pragma once

#include "screens/EntryScreen.h"

class CodePicker;
class QDateEdit;
class QLineEdit;
class QPlainTextEdit;

// 员工请假信息: records one leave absence per confirmation in 请假信息.
class FrmMoveInfo : public EntryScreen {
    Q_OBJECT
public:
    FrmMoveInfo();
    Frame frame() const override;

private:
    bool CheckFields() override;

    CodePicker *CmbCode;
    QLineEdit *TxtName;
    QLineEdit *TxtBranch;
    QLineEdit *TxtForTitle;
    QDateEdit *DTPmovedate;
    QDateEdit *DTPfolddate;
    QPlainTextEdit *TxtRemark;
};
