#pragma once

#include "screens/MaintenanceScreen.h"

#include <QList>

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
    void ShowRecord() override;
    void ClearFields() override;
    void UnlockFields() override;
    void LockFields() override;
    void SaveFields() override;
    bool CheckFields() override;
    void BindPickLists() override;

    void buildBasicTab(QWidget *page);
    void buildWorkTab(QWidget *page);
    QList<QWidget *> allFields() const;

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

    // The controls of columns 0 to 25, by position; comPb is reached by
    // the column's name.
    QList<QWidget *> byPosition_;
    BoundListModel *branchItems_;
    BoundListModel *titleItems_;
};
