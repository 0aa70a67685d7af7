#pragma once

#include "shell/TaskWindow.h"

class NameListTab;
class QTabWidget;

// Keeps the two lists that employee records pick from: departments and job
// titles, one tab each, both tabs of the one NameListTab family.
class FrmDeptManage : public TaskWindow {
    Q_OBJECT
public:
    FrmDeptManage();

    Frame frame() const override;
    bool load() override;

protected:
    void closeEvent(QCloseEvent *event) override;

private:
    QTabWidget *SSTDeptManage;
    NameListTab *DeptTab;
    NameListTab *TitleTab;
};
