#pragma once

#include "screens/MaintenanceScreen.h"

#include <QList>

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
    void ShowRecord() override;
    void ClearFields() override;
    void UnlockFields() override;
    void LockFields() override;
    void SaveFields() override;
    bool CheckFields() override;
    void BindPickLists() override;

    // The fields the operator enters, in the order they are locked.
    QList<QWidget *> enteredFields() const;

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

    // The controls of columns 1 to 10, by position (column 0 is the picker).
    QList<QWidget *> byPosition_;
};
