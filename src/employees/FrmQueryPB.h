#pragma once

#include "shell/TaskWindow.h"

class LockableComboBox;
class QLabel;
class QPushButton;
class RecordGrid;

// 查询员工信息 by shift: the employees whose 排班 equals the shift in the
// box, queried as the window opens and at every press of 查询.
class FrmQueryPB : public TaskWindow {
    Q_OBJECT
public:
    FrmQueryPB();
    Frame frame() const override;
    bool load() override;

private:
    void runQuery();

    void CmdQuery_Click();
    void CmdRetrun_Click();

    QLabel *Label1;
    LockableComboBox *comPb;
    QPushButton *CmdQuery;
    QPushButton *CmdRetrun;
    // Owns the result: the rows as they were at the query, read through a
    // connection of its own, until the next query replaces them.
    RecordGrid *DG;
};
