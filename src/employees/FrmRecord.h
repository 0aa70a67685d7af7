#pragma once

#include "screens/MaintenanceScreen.h"

class BoundListModel;
class LockableComboBox;
class QDateEdit;
class QLineEdit;
class QPlainTextEdit;
class QTabWidget;

// 员工档案: the employee records, one row of 员工档案 per employee, on three
// tabs: the basic data, the former employment and shift, and the list.
class FrmRecord : public MaintenanceScreen {
    Q_OBJECT
public:
    FrmRecord();
    Frame frame() const override;

private:
    bool CheckFields() override;
    void BindPickLists() override;

    void buildBasicTab(QWidget *page);
    void buildWorkTab(QWidget *page);

    QTabWidget *SSTRecord;
    QLineEdit *TxtCode;
    QLineEdit *TxtName;
    LockableComboBox *CmbSex;
    QLineEdit *TxtPlace;
    QDateEdit *DTPBrithday;
    QLineEdit *TxtEdu;
    QLineEdit *TxtSubject;
    QLineEdit *TxtIDCard;
    LockableComboBox *CmbMarrageState;
    QLineEdit *TxtPolity;
    QLineEdit *TxtTel;
    QLineEdit *TxtPostCode;
    QLineEdit *TxtEmail;
    QLineEdit *TxtAddress;
    QDateEdit *DTPInCompanyDate;
    QDateEdit *DTPRiceDate;
    LockableComboBox *TxtBranch;
    QDateEdit *DTPInBranchDate;
    LockableComboBox *TxtTiltle;
    QDateEdit *DTPTitleDate;
    QLineEdit *TxtForID;
    QLineEdit *TxtForTitle;
    QLineEdit *TxtForUnit;
    QDateEdit *DTPForInToWork;
    QPlainTextEdit *TxtWork;
    QPlainTextEdit *TxtBeiZhu;
    LockableComboBox *comPb;

    BoundListModel *branchItems_;
    BoundListModel *titleItems_;
};
