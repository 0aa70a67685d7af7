#pragma once

#include "screens/DesignedEntry.h"

// 员工请假信息: records one leave absence per confirmation in 请假信息
// (FrmMoveInfo.json). Both dates start at the layout's date at every
// opening.
class FrmMoveInfo : public DesignedEntry {
    Q_OBJECT
public:
    FrmMoveInfo();

private:
    bool CheckFields() override;
};
