#pragma once

#include "screens/MaintenanceScreen.h"

class CodePicker;
class LockableComboBox;
class QDateEdit;
class QDateTimeEdit;
class QLineEdit;
class QPlainTextEdit;
class QTabWidget;

// 考勤统计: the attendance statistics, one row of 考勤信息 per employee and
// month with one leave episode, on three tabs: the basic attendance, the
// other counts, and the list.
class FrmCheck : public MaintenanceScreen {
    Q_OBJECT
public:
    FrmCheck();
    Frame frame() const override;

private:
    bool CheckFields() override;
    void BindPickLists() override;

    void buildBasicTab(QWidget *page);
    void buildOtherTab(QWidget *page);

    QTabWidget *SSTCheck;
    CodePicker *CmbCode;
    QLineEdit *TxtName;
    QLineEdit *CmbSex;
    QLineEdit *TxtTiltle;
    QLineEdit *TxtBranch;
    LockableComboBox *CmbAllDate;
    LockableComboBox *CmbPDate;
    QLineEdit *TxtYear;
    LockableComboBox *CmbMonth;
    QDateEdit *DTPForDate;
    QDateEdit *DTPEndDate;
    QDateTimeEdit *DTPForTime;
    QDateTimeEdit *DTPEndTime;
    LockableComboBox *CmbLeaveType;
    QLineEdit *TxtShenPi;
    QPlainTextEdit *TxtLeaveReason;
    QLineEdit *TxtOtherDay;
    QPlainTextEdit *TxtOtherReason;
    QLineEdit *TxtLate;
    QLineEdit *TxtOverTime;
    QLineEdit *TxtHlrdayDate;
    QLineEdit *TxtVacetion;
    QLineEdit *TxtKuangon;
    QPlainTextEdit *TxtRemark;
};
