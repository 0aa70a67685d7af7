#pragma once

#include "shell/FormWindow.h"

class NameListTab;
class QTabWidget;

// Keeps the two lists that employee records pick from: departments and job
// titles, one tab each, both tabs of the one NameListTab family.
class FrmDeptManage : public FormWindow {
    Q_OBJECT
public:
    FrmDeptManage();

protected:
    bool opened() override;
    void closeEvent(QCloseEvent *event) override;

private:
    QTabWidget *SSTDeptManage;
    NameListTab *DeptTab;
    NameListTab *TitleTab;
};
