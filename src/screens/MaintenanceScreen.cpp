#include "screens/MaintenanceScreen.h"

#include "platform/DbError.h"
#include "platform/MessageBox.h"
#include "platform/Platform.h"
#include "screens/RecordGrid.h"
#include "shell/FailureMessage.h"
#include "shell/ModMain.h"

#include <QCloseEvent>
#include <QLabel>
#include <QPushButton>
#include <QTabWidget>
#include <QTimer>
#include <QVBoxLayout>
#include <algorithm>

namespace {

const QString NoRecords = QStringLiteral("当前没有任何记录");
constexpr int ButtonWidth = 1215;
constexpr int ButtonHeight = 375;
constexpr int RefreshIntervalMs = 6000;

} // namespace

MaintenanceSettings::ButtonRow MaintenanceSettings::ButtonRow::Standard(int topTwips)
{
    ButtonRow row;
    row.add = Button{QStringLiteral("CmdAdd"), QStringLiteral("添加(&A)"), 120};
    row.edit = {QStringLiteral("CmdEdit"), QStringLiteral("编辑(&E)"), 1560};
    row.del = {QStringLiteral("CmdDel"), QStringLiteral("删除(&D)"), 3000};
    row.move = {QStringLiteral("CmdMove"), QStringLiteral("移动(&M)"), 4440};
    row.save = {QStringLiteral("CmdSave"), QStringLiteral("保存(&S)"), 0};
    row.back = {QStringLiteral("CmdRetrun"), QStringLiteral("返回(&R)"), 5880};
    row.topTwips = topTwips;
    return row;
}

MaintenanceScreen::MaintenanceScreen(MaintenanceSettings settings, QWidget *parent)
    : TaskWindow(parent), settings_(std::move(settings))
{
    const MaintenanceSettings::ButtonRow &row = settings_.buttons;
    if (row.add) {
        CmdAdd = newButton(*row.add, row.add->leftTwips);
        connect(CmdAdd, &QPushButton::clicked, this, &MaintenanceScreen::CmdAdd_Click);
    }
    CmdEdit = newButton(row.edit, row.edit.leftTwips);
    CmdDel = newButton(row.del, row.del.leftTwips);
    CmdMove = newButton(row.move, row.move.leftTwips);
    CmdSave = newButton(row.save, row.move.leftTwips);
    CmdRetrun = newButton(row.back, row.back.leftTwips);
    connect(CmdEdit, &QPushButton::clicked, this, &MaintenanceScreen::CmdEdit_Click);
    connect(CmdDel, &QPushButton::clicked, this, &MaintenanceScreen::CmdDel_Click);
    connect(CmdMove, &QPushButton::clicked, this, &MaintenanceScreen::CmdMove_Click);
    connect(CmdSave, &QPushButton::clicked, this, &MaintenanceScreen::CmdSave_Click);
    connect(CmdRetrun, &QPushButton::clicked, this, &MaintenanceScreen::CmdRetrun_Click);
    SetBrowseButtons();
}

QPushButton *MaintenanceScreen::newButton(const MaintenanceSettings::Button &button, int leftTwips)
{
    auto *pushButton = new QPushButton(button.caption, this);
    pushButton->setObjectName(button.name);
    pushButton->setGeometry(Twips(leftTwips), Twips(settings_.buttons.topTwips), Twips(ButtonWidth),
                            Twips(ButtonHeight));
    return pushButton;
}

void MaintenanceScreen::addListTab(QTabWidget *tabStrip, const QString &caption, const QString &gridName)
{
    tabStrip_ = tabStrip;
    auto *page = new QWidget;
    auto *layout = new QVBoxLayout(page);
    layout->setContentsMargins(0, 0, 0, 0);
    listGrid_ = new RecordGrid(page);
    listGrid_->setObjectName(gridName);
    listGrid_->setTableName(settings_.table);
    layout->addWidget(listGrid_);
    tabStrip->addTab(page, caption);

    CmdRefresh = new QPushButton(QStringLiteral("Refresh"), this);
    CmdRefresh->setObjectName(QStringLiteral("CmdRefresh"));
    CmdRefresh->setVisible(false);
    connect(CmdRefresh, &QPushButton::clicked, this, &MaintenanceScreen::CmdRefresh_Click);
    Tmr = new QTimer(this);
    Tmr->setObjectName(QStringLiteral("Tmr"));
    Tmr->setInterval(RefreshIntervalMs);
    connect(Tmr, &QTimer::timeout, this, &MaintenanceScreen::Tmr_Timer);
}

void MaintenanceScreen::addCountLine(QWidget *page, int leftTwips, int topTwips)
{
    auto *before = new QLabel(QStringLiteral("当前记录共"), page);
    before->setObjectName(QStringLiteral("LblCountText"));
    before->move(Twips(leftTwips), Twips(topTwips));
    before->adjustSize();
    LblCount = new QLabel(page);
    LblCount->setObjectName(QStringLiteral("LblCount"));
    LblCount->setAlignment(Qt::AlignCenter);
    LblCount->setGeometry(before->geometry().right() + 1, before->y(), Twips(735), before->height());
    auto *after = new QLabel(QStringLiteral("条"), page);
    after->setObjectName(QStringLiteral("LblCountUnit"));
    after->move(LblCount->geometry().right() + 1, before->y());
    after->adjustSize();
}

void MaintenanceScreen::putButtonsLastInTabOrder()
{
    // The base builds the button row before the window adds its fields; Tab
    // goes through the fields first, then along the buttons.
    QWidget *previous = this;
    for (QWidget *next = nextInFocusChain(); next != this && isAncestorOf(next); next = next->nextInFocusChain())
        if (next->focusPolicy() != Qt::NoFocus)
            previous = next; // Qt reorders only after a widget that takes focus
    for (QPushButton *button : {CmdAdd, CmdEdit, CmdDel, CmdMove, CmdSave, CmdRetrun}) {
        if (!button)
            continue;
        if (previous != button)
            setTabOrder(previous, button);
        previous = button;
    }
}

bool MaintenanceScreen::load()
{
    putButtonsLastInTabOrder();
    const QPoint at = settings_.place(mainWidth(), mainHeight());
    place(at.x(), at.y());
    Recordset &rs = recordset();
    try {
        openRecordset();
    } catch (const DbError &error) {
        ReportFailure(error);
        return false;
    }
    try {
        if (rs.recordCount() <= 0) {
            clearFieldsAndCount();
        } else {
            // A kept recordset continues on its row; one left past its end
            // starts again at the first.
            if (rs.position() < 0)
                rs.moveFirst();
            showRecordAndCount();
        }
    } catch (const DbError &error) {
        ReportFailure(error);
        clearFieldsAndCount();
    }
    frontTab(0);
    SetBrowseButtons();
    LockFields();
    if (Tmr)
        Tmr->start();
    return true;
}

void MaintenanceScreen::openRecordset()
{
    Recordset &rs = recordset();
    std::optional<qint64> leftOn;
    if (rs.isOpen() && settings_.atLoad != MaintenanceSettings::AtLoad::OpenIfClosed) {
        if (settings_.atLoad == MaintenanceSettings::AtLoad::ReopenOnSameRow && rs.position() >= 0)
            leftOn = rs.rowids()[std::size_t(rs.position())];
        rs.close();
    }
    if (!rs.isOpen())
        rs.openTable(settings_.table, ModMain::DBConn(), settings_.lock);
    if (!leftOn)
        return;
    // A row deleted since is gone: the window then starts at the first row.
    const std::vector<qint64> &rows = rs.rowids();
    const auto found = std::lower_bound(rows.begin(), rows.end(), *leftOn); // rowid order
    if (found != rows.end() && *found == *leftOn)
        rs.move(int(found - rows.begin()));
}

void MaintenanceScreen::SetEditButtons()
{
    for (QPushButton *button : {CmdAdd, CmdEdit, CmdDel, CmdMove})
        if (button)
            button->setVisible(false);
    CmdSave->setVisible(true);
    CmdRetrun->setEnabled(false);
}

void MaintenanceScreen::SetBrowseButtons()
{
    for (QPushButton *button : {CmdAdd, CmdEdit, CmdDel, CmdMove})
        if (button)
            button->setVisible(true);
    CmdSave->setVisible(false);
    CmdRetrun->setEnabled(true);
}

void MaintenanceScreen::showRecordAndCount()
{
    ShowRecord();
    if (LblCount)
        LblCount->setText(QString::number(recordset().recordCount()));
}

void MaintenanceScreen::clearFieldsAndCount()
{
    ClearFields();
    if (LblCount)
        LblCount->setText(QString::number(recordset().recordCount()));
}

void MaintenanceScreen::frontTab(int index)
{
    if (tabStrip_)
        tabStrip_->setCurrentIndex(index);
}

void MaintenanceScreen::refuseEntries(const QString &text)
{
    ShowMessage(text, QStringLiteral("验证失败"));
    frontTab(1);
}

void MaintenanceScreen::moveStep()
{
    Recordset &rs = recordset();
    if (rs.recordCount() == 0) {
        ShowMessage(NoRecords, QStringLiteral("移动记录"));
        return;
    }
    if (!rs.eof())
        rs.moveNext();
    if (rs.eof())
        rs.moveFirst();
    showRecordAndCount();
}

void MaintenanceScreen::CmdAdd_Click()
{
    try {
        recordset().addNew();
    } catch (const DbError &error) {
        ReportFailure(error);
        return;
    }
    adding_ = true;
    clearFieldsAndCount();
    UnlockFields();
    SetEditButtons();
    try {
        BindPickLists();
    } catch (const DbError &error) {
        // The row can still be entered; the lists come again at the next Add.
        ReportFailure(error);
    }
}

void MaintenanceScreen::CmdEdit_Click()
{
    SetEditButtons();
    UnlockFields();
}

void MaintenanceScreen::CmdSave_Click()
{
    Recordset &rs = recordset();
    if (!adding_ && rs.editMode() == Recordset::EditMode::None && rs.position() < 0) {
        saveWithoutRow();
        return;
    }
    if (!CheckFields())
        return;
    try {
        // A refused addition that was cancelled must not write its corrected
        // entries into the row that became current again.
        if (adding_ && rs.editMode() != Recordset::EditMode::Adding)
            rs.addNew();
        SaveFields();
        rs.update();
    } catch (const DbError &error) {
        saveFailed(error);
        return;
    }
    saveSucceeded();
}

void MaintenanceScreen::saveSucceeded()
{
    try {
        moveStep();
    } catch (const DbError &error) {
        // The row is stored; only showing the next one failed.
        ReportFailure(error);
    }
    ShowMessage(settings_.savedText, QStringLiteral("保存成功"));
    frontTab(0);
    SetBrowseButtons();
    LockFields();
    adding_ = false;
}

void MaintenanceScreen::saveFailed(const DbError &error)
{
    if (settings_.saveFailure.handle(error, recordset()) == SaveFailurePolicy::Next::Close)
        unload();
}

void MaintenanceScreen::saveWithoutRow()
{
    // Edit with no row to change (an empty table, or the last row deleted):
    // there is nothing to write the entries into.
    ShowMessage(NoRecords, QStringLiteral("保存记录"));
    clearFieldsAndCount();
    frontTab(0);
    SetBrowseButtons();
    LockFields();
}

void MaintenanceScreen::CmdDel_Click()
{
    if (ShowMessage(QStringLiteral("确定要删除吗？"), QStringLiteral("删除信息"), MessageIcon::Information,
                    MessageButtons::YesNo)
        != MessageAnswer::Yes)
        return;
    Recordset &rs = recordset();
    if (rs.recordCount() == 0) {
        ShowMessage(NoRecords, QStringLiteral("删除记录"));
        clearFieldsAndCount();
        return;
    }
    try {
        rs.deleteCurrent();
        moveStep();
    } catch (const DbError &error) {
        ReportFailure(error);
    }
}

void MaintenanceScreen::CmdMove_Click()
{
    try {
        moveStep();
    } catch (const DbError &error) {
        ReportFailure(error);
    }
}

void MaintenanceScreen::CmdRetrun_Click()
{
    unload();
}

void MaintenanceScreen::CmdRefresh_Click()
{
    // Ticks go on under a message box: one failing refresh is told once, not
    // once more every six seconds while its box waits.
    if (reportingRefreshFailure_)
        return;
    try {
        listGrid_->refreshTable(recordset().connection(), settings_.table);
    } catch (const DbError &error) {
        reportingRefreshFailure_ = true;
        ReportFailure(error);
        reportingRefreshFailure_ = false;
    }
}

void MaintenanceScreen::Tmr_Timer()
{
    // A hidden list reads nothing; it catches up when shown.
    if (listGrid_->isVisible())
        CmdRefresh_Click();
}

void MaintenanceScreen::closeEvent(QCloseEvent *event)
{
    if (Tmr)
        Tmr->stop();
    // Whatever was being added or changed is dropped, never stored.
    Recordset &rs = recordset();
    if (rs.editMode() != Recordset::EditMode::None)
        rs.cancelUpdate();
    event->accept();
}
