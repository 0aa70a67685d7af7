#include "administration/FrmDeptManage.h"

#include "administration/NameListTab.h"
#include "platform/DbError.h"
#include "platform/Platform.h"
#include "shell/FailureMessage.h"
#include "shell/ModMain.h"

#include <QCloseEvent>
#include <QTabWidget>

namespace {

NameListTabSetup DepartmentTab()
{
    return NameListTabSetup{
        QStringLiteral("部门编辑"),
        QStringLiteral("部门管理"),
        "Picture1",
        {"LblDeptName", QStringLiteral("部门名称：")},
        "TxtDeptName",
        {"CmdAdd", QStringLiteral("添加(&A)")},
        {"CmdEdit", QStringLiteral("编辑(&E)")},
        {"CmdDelete", QStringLiteral("删除(&D)")},
        {"CmdMove", QStringLiteral("移动(&M)")},
        {"CmdSave", QStringLiteral("保存(&S)")},
        {"CmdReTurn", QStringLiteral("返回(&R)")},
        QStringLiteral("部门不能为空"),
        QStringLiteral("至少有一个部门"),
        QStringLiteral("删除部门"),
    };
}

NameListTabSetup JobTitleTab()
{
    return NameListTabSetup{
        QStringLiteral("职务编辑"),
        QStringLiteral("员工职务"),
        "Picture2",
        {"LblTitleName", QStringLiteral("职务名称：")},
        "TxtTitleName",
        {"CmdAdds", QStringLiteral("添加(&N)")},
        {"CmdEdits", QStringLiteral("编辑(&T)")},
        {"CmdDel", QStringLiteral("删除(&K)")},
        {"CmdMoves", QStringLiteral("移动(&Z)")},
        {"CmdSaves", QStringLiteral("保存(&V)")},
        {"CmdCancel", QStringLiteral("取消(&C)")},
        QStringLiteral("职务不能为空"),
        QStringLiteral("至少有一个职务"),
        // The delete question has the department title on both tabs.
        QStringLiteral("删除部门"),
    };
}

} // namespace

FrmDeptManage::FrmDeptManage()
{
    setWindowTitle(QStringLiteral("部门管理"));

    SSTDeptManage = new QTabWidget(this);
    SSTDeptManage->setObjectName(QStringLiteral("SSTDeptManage"));
    SSTDeptManage->setGeometry(Twips(120), Twips(120), Twips(4845), Twips(3375));
    const NameListTabSetup department = DepartmentTab();
    const NameListTabSetup jobTitle = JobTitleTab();
    DeptTab = new NameListTab(department, ModMain::Rs().DeptList);
    TitleTab = new NameListTab(jobTitle, ModMain::Rs().TitleList);
    SSTDeptManage->addTab(DeptTab, department.caption);
    SSTDeptManage->addTab(TitleTab, jobTitle.caption);
    SSTDeptManage->setCurrentIndex(0);

    for (NameListTab *tab : {DeptTab, TitleTab})
        connect(tab, &NameListTab::closeRequested, this, &FrmDeptManage::unload);
}

TaskWindow::Frame FrmDeptManage::frame() const
{
    return Frame{5055, 3645, false};
}

bool FrmDeptManage::load()
{
    place(mainWidth() / 4, mainHeight() / 6);
    try {
        TitleTab->openList();
        DeptTab->openList();
    } catch (const DbError &error) {
        ReportFailure(error);
        return false;
    }
    return true;
}

void FrmDeptManage::closeEvent(QCloseEvent *event)
{
    // The lists stay open for the next opening; only pending edits go.
    DeptTab->dropPendingChange();
    TitleTab->dropPendingChange();
    event->accept();
}
