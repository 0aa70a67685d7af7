#pragma once

#include "screens/DesignedMaintenance.h"

// 员工评价: the work evaluations, one row of 员工评价 per evaluation of an
// employee on a date, in one frame without tabs (FrmWorkComment.json).
// Every opening starts at the table's first row.
class FrmWorkComment : public DesignedMaintenance {
    Q_OBJECT
public:
    FrmWorkComment();

private:
    bool CheckFields() override;
};
