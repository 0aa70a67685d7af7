#pragma once

#include "screens/DesignedMaintenance.h"

// 员工档案: the employee records, one row of 员工档案 per employee, on three
// tabs: the basic data, the former employment and shift, and the list
// (FrmRecord.json). 排班 is reached by its name, and stored just before
// 其它备注; the department and title pickers list 部门管理 and 员工职务.
class FrmRecord : public DesignedMaintenance {
    Q_OBJECT
public:
    FrmRecord();

private:
    bool CheckFields() override;
};
