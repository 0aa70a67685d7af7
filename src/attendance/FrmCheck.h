#pragma once

#include "screens/DesignedMaintenance.h"

// 考勤统计: the attendance statistics, one row of 考勤信息 per employee and
// month with one leave episode, on three tabs: the basic attendance, the
// other counts, and the list (FrmCheck.json).
class FrmCheck : public DesignedMaintenance {
    Q_OBJECT
public:
    FrmCheck();

private:
    bool CheckFields() override;
};
