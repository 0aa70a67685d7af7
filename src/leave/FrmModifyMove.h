#pragma once

#include "screens/DesignedMaintenance.h"

// 修改请假信息: steps through the leave records of 请假信息, corrects or
// deletes them (FrmModifyMove.json). Opened by both 修改请假 and 删除请假.
// Its code picker has no list and no lookup: it shows the stored code and
// takes a typed one, which changes nothing else.
class FrmModifyMove : public DesignedMaintenance {
    Q_OBJECT
public:
    FrmModifyMove();
};
