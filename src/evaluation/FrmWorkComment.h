#pragma once

#include "screens/MaintenanceScreen.h"

class CodePicker;
class QDateEdit;
class QLineEdit;
class QPlainTextEdit;

// 员工评价: the work evaluations, one row of 员工评价 per evaluation of an
// employee on a date, in one frame without tabs. Every opening starts at the
// table's first row.
class FrmWorkComment : public MaintenanceScreen {
    Q_OBJECT
public:
    FrmWorkComment();
    Frame frame() const override;

private:
    bool CheckFields() override;
    void BindPickLists() override;

    CodePicker *CmbCode;
    QLineEdit *TxtName;
    QLineEdit *TxtBranch;
    QDateEdit *DTPDate;
    QPlainTextEdit *TxtWork;
    QPlainTextEdit *TxtWorkremark;
    QPlainTextEdit *TxtMien;
    QPlainTextEdit *TxtMienremark;
    QPlainTextEdit *TxtLevel;
    QPlainTextEdit *TxtLevelremark;
    QPlainTextEdit *TxtBeiZhu;
};
