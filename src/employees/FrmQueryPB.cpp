#include "employees/FrmQueryPB.h"

#include "platform/DbError.h"
#include "platform/Platform.h"
#include "screens/Fields.h"
#include "screens/GridSource.h"
#include "screens/LockableComboBox.h"
#include "screens/RecordGrid.h"
#include "shell/FailureMessage.h"
#include "shell/ModMain.h"

#include <QLabel>
#include <QPushButton>

namespace {

QPushButton *Button(QWidget *parent, const char *name, const QString &caption, int left)
{
    auto *button = new QPushButton(caption, parent);
    button->setObjectName(QLatin1String(name));
    button->setGeometry(Twips(left), 0, Twips(1215), Twips(375));
    button->setAutoDefault(false);
    return button;
}

} // namespace

FrmQueryPB::FrmQueryPB()
{
    setWindowTitle(QStringLiteral("查询员工信息"));
    setFont(QFont(QStringLiteral("宋体"), 9));

    Label1 = new QLabel(QStringLiteral("排班信息:"), this);
    Label1->setObjectName(QStringLiteral("Label1"));
    Label1->setGeometry(0, 0, Twips(1320), Twips(300));
    comPb = NewComboBox(this, QStringLiteral("comPb"),
                        {QStringLiteral("上午"), QStringLiteral("下午"), QStringLiteral("全天"), QStringLiteral("夜班")});
    comPb->setGeometry(Twips(1320), 0, Twips(1455), Twips(300));
    comPb->setCurrentIndex(comPb->findText(QStringLiteral("全天")));
    Label1->setBuddy(comPb);
    CmdQuery = Button(this, "CmdQuery", QStringLiteral("查询(&Q)"), 3000);
    CmdQuery->setDefault(true);
    CmdRetrun = Button(this, "CmdRetrun", QStringLiteral("返回(&R)"), 4320);
    DG = new RecordGrid(this);
    DG->setObjectName(QStringLiteral("DG"));
    DG->keepPictureWhileHidden();
    DG->setGeometry(Twips(120), Twips(600), Twips(6375), Twips(4695));

    connect(CmdQuery, &QPushButton::clicked, this, &FrmQueryPB::CmdQuery_Click);
    connect(CmdRetrun, &QPushButton::clicked, this, &FrmQueryPB::CmdRetrun_Click);
}

TaskWindow::Frame FrmQueryPB::frame() const
{
    return Frame{6570, 5430, true};
}

bool FrmQueryPB::load()
{
    runQuery();
    place(mainWidth() / 4, mainHeight() / 20);
    return true;
}

void FrmQueryPB::runQuery()
{
    const QString shift = comPb->currentText().trimmed();
    try {
        DG->setSource(
            GridSource::Query(ModMain::DBConn(), QStringLiteral("员工档案"), QStringLiteral("\"排班\" = ?"), {shift}));
    } catch (const DbError &error) {
        ReportFailure(error);
    }
}

void FrmQueryPB::CmdQuery_Click()
{
    runQuery();
}

void FrmQueryPB::CmdRetrun_Click()
{
    unload();
}
