#pragma once

#include "screens/QueryScreen.h"

class QDateEdit;
class QLineEdit;

// 查询员工信息: employee rows by code, name and the day they joined the
// company. An unticked query keeps what was typed.
class FrmQueryRecord : public QueryScreen {
    Q_OBJECT
public:
    FrmQueryRecord();
    Frame frame() const override;

private:
    QCheckBox *ChkCode;
    QLineEdit *TxtCode;
    QCheckBox *ChkName;
    QLineEdit *TxtName;
    QCheckBox *ChKDate;
    QDateEdit *DTPFromDate;
    QDateEdit *DTPToDate;
};
