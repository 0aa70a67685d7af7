#include "administration/FrmDeptManage.h"

#include "administration/NameListTab.h"
#include "platform/DbError.h"
#include "platform/Platform.h"
#include "shell/FailureMessage.h"
#include "shell/ModMain.h"

#include <QCloseEvent>
#include <QJsonArray>
#include <QTabWidget>

// The two tabs are described in forms/FrmDeptManage.json; both ask their
// delete question under the department title.
FrmDeptManage::FrmDeptManage() : FormWindow(QStringLiteral("FrmDeptManage"))
{
    SSTDeptManage = form().get<QTabWidget>(QStringLiteral("SSTDeptManage"));
    const QJsonArray lists = description().value(QLatin1String("lists")).toArray();
    DeptTab = new NameListTab(lists[0].toObject(), ModMain::Rs().DeptList);
    TitleTab = new NameListTab(lists[1].toObject(), ModMain::Rs().TitleList);
    for (NameListTab *tab : {DeptTab, TitleTab}) {
        SSTDeptManage->addTab(tab, tab->caption());
        connect(tab, &NameListTab::closeRequested, this, &FrmDeptManage::unload);
    }
    SSTDeptManage->setCurrentIndex(0);
}

bool FrmDeptManage::opened()
{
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
