#pragma once

#include "screens/QueryScreen.h"

class QComboBox;
class QDateEdit;
class QLineEdit;

// 修改记录: the change log, newest first, by table, user, employee code and
// a range of days. It only reads; administrators alone see its command.
class FrmChangeLog : public QueryScreen {
    Q_OBJECT
public:
    FrmChangeLog();
    Frame frame() const override;

private:
    QCheckBox *ChkTable;
    QComboBox *CmbTable;
    QCheckBox *ChkUser;
    QLineEdit *TxtUser;
    QCheckBox *ChkCode;
    QLineEdit *TxtCode;
    QCheckBox *ChkDate;
    QDateEdit *DTPFromDate;
    QDateEdit *DTPToDate;
};
