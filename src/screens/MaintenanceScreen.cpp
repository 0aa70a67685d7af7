#include "screens/MaintenanceScreen.h"

#include "platform/DbError.h"
#include "platform/Platform.h"
#include "screens/OtherDeskChange.h"
#include "screens/RecordGrid.h"
#include "shell/FailureMessage.h"
#include "shell/ModMain.h"
#include "toolkit/MessageBox.h"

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
    setWindowTitle(settings_.title);
    setFont(QFont(QStringLiteral("宋体"), 9));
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

void MaintenanceScreen::useFields(FieldTable fields)
{
    fields_ = std::move(fields);
}

void MaintenanceScreen::ShowRecord()
{
    fields_.show(recordset());
}

void MaintenanceScreen::ClearFields()
{
    fields_.clear();
}

void MaintenanceScreen::UnlockFields()
{
    fields_.setLocked(false);
}

void MaintenanceScreen::LockFields()
{
    fields_.setLocked(true);
}

void MaintenanceScreen::SaveFields()
{
    fields_.save(recordset());
}

QPushButton *MaintenanceScreen::newButton(const MaintenanceSettings::Button &button, int leftTwips)
{
    auto *pushButton = new QPushButton(button.caption, this);
    pushButton->setObjectName(button.name);
    pushButton->setGeometry(Twips(leftTwips), Twips(settings_.buttons.topTwips), Twips(ButtonWidth),
                            Twips(ButtonHeight));
    return pushButton;
}

QTabWidget *MaintenanceScreen::newTabStrip(const QString &name, const QStringList &pageCaptions)
{
    auto *tabStrip = new QTabWidget(this);
    tabStrip->setObjectName(name);
    tabStrip->setGeometry(Twips(120), Twips(240), Twips(7005), Twips(5175));
    for (const QString &caption : pageCaptions)
        tabStrip->addTab(new QWidget, caption);
    return tabStrip;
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
    bool openedNow = false;
    try {
        openedNow = openRecordset();
    } catch (const DbError &error) {
        ReportFailure(error);
        return false;
    }
    try {
        // A kept recordset continues on its row, as it is stored now (another
        // desk may have changed it since, or deleted it: then the row after
        // it); one left past its end starts again at the first. One opened
        // now has just read its row.
        if (!openedNow && rs.position() >= 0)
            rs.move(rs.position());
        if (rs.recordCount() <= 0) {
            clearFieldsAndCount();
        } else {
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

bool MaintenanceScreen::openRecordset()
{
    Recordset &rs = recordset();
    std::optional<qint64> leftOn;
    if (rs.isOpen() && settings_.atLoad != MaintenanceSettings::AtLoad::OpenIfClosed) {
        if (settings_.atLoad == MaintenanceSettings::AtLoad::ReopenOnSameRow && rs.position() >= 0)
            leftOn = rs.rowids()[std::size_t(rs.position())];
        rs.close();
    }
    if (rs.isOpen())
        return false;
    rs.openTable(settings_.table, ModMain::DBConn(), settings_.lock);
    if (!leftOn)
        return true;
    // A row deleted since is gone: the window then starts at the first row.
    const std::vector<qint64> &rows = rs.rowids();
    const auto found = std::lower_bound(rows.begin(), rows.end(), *leftOn); // rowid order
    if (found != rows.end() && *found == *leftOn)
        rs.move(int(found - rows.begin()));
    return true;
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

void MaintenanceScreen::showNoRow()
{
    fields_.clearAll();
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
    editedFrom_ = fields_.entries();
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
        if (error.number() == DbError::RowChanged && !adding_)
            saveOverOtherDesk();
        else
            saveFailed(error);
        return;
    }
    saveSucceeded();
}

std::optional<QVariantList> MaintenanceScreen::storedRow()
{
    Recordset &rs = recordset();
    QVariantList values;
    try {
        for (int i = 0; i < rs.fieldCount(); ++i)
            values << rs.field(i); // the first read takes the row as it is stored now
    } catch (const DbError &error) {
        if (error.number() != DbError::NoCurrentRow)
            throw;
        return std::nullopt;
    }
    return values;
}

void MaintenanceScreen::showRowAfterDeleted()
{
    // The deleted row leaves the recordset when it is reached again, and the
    // row after it takes its place.
    Recordset &rs = recordset();
    try {
        if (rs.position() >= 0)
            rs.move(rs.position());
        if (rs.recordCount() == 0) {
            showNoRow();
            return;
        }
        if (rs.eof())
            rs.moveFirst();
        showRecordAndCount();
    } catch (const DbError &error) {
        ReportFailure(error);
    }
}

void MaintenanceScreen::browseAgain()
{
    frontTab(0);
    SetBrowseButtons();
    LockFields();
    adding_ = false;
}

QStringList MaintenanceScreen::columnNames() const
{
    QStringList names;
    for (int i = 0; i < recordset().fieldCount(); ++i)
        names << recordset().fieldName(i);
    return names;
}

void MaintenanceScreen::saveOverOtherDesk()
{
    // Only the operator's own changes go over the row as it is stored now;
    // what the other desk changed and the operator left alone stays. The
    // fields show that merged row while the operator is told, and nothing
    // of the other desk's is stored over before the operator saw it and
    // chose to: a further change meanwhile is shown and asked about again.
    Recordset &rs = recordset();
    const QVariantList typed = fields_.entries();
    const QList<int> own = fields_.changedSince(editedFrom_); // a box filled from an entry counts with it
    for (;;) {
        const QVariantList asRead = rs.valuesAsRead();
        rs.cancelUpdate();
        std::optional<QVariantList> stored;
        try {
            stored = storedRow();
        } catch (const DbError &error) {
            ReportFailure(error); // still editing, the entries kept: a further save tries again
            return;
        }
        if (!stored) {
            ShowMessage(OtherDeskChange::Deleted, OtherDeskChange::DeletedTitle);
            showRowAfterDeleted();
            browseAgain();
            return;
        }
        showRecordAndCount();
        // From here the operator edits the stored row: a later refusal
        // tells their own changes from it, not from the row first read.
        editedFrom_ = fields_.entries();
        fields_.reenter(typed, own);
        const OtherDeskChange::Changes changes =
            OtherDeskChange::Compare(columnNames(), asRead, *stored, fields_.byColumn(editedFrom_, rs),
                                     fields_.byColumn(fields_.entries(), rs), fields_.enteredColumns(rs));
        if (!changes.overwritten.isEmpty()) {
            if (ShowMessage(OtherDeskChange::StoreOverQuestion(changes), OtherDeskChange::ChangedTitle,
                            MessageIcon::Information, MessageButtons::YesNo)
                != MessageAnswer::Yes) {
                showRecordAndCount();
                browseAgain();
                return;
            }
        } else if (!changes.kept.isEmpty() || !changes.workedOut.isEmpty()) {
            ShowMessage(OtherDeskChange::KeptNote(changes), OtherDeskChange::ChangedTitle);
        }
        try {
            SaveFields();
            rs.update();
        } catch (const DbError &error) {
            if (error.number() == DbError::RowChanged)
                continue;
            saveFailed(error);
            return;
        }
        saveSucceeded();
        return;
    }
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
    browseAgain();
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
    showNoRow();
    browseAgain();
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
    } catch (const DbError &error) {
        if (error.number() == DbError::RowChanged)
            deleteRefusedAsChanged();
        else
            ReportFailure(error);
        return;
    }
    try {
        moveStep();
        // The deleted row must not stay in the fields as if it could still
        // be changed: with no row left the window shows an empty table.
        if (rs.recordCount() == 0)
            showNoRow();
    } catch (const DbError &error) {
        ReportFailure(error);
    }
}

void MaintenanceScreen::deleteRefusedAsChanged()
{
    // Nothing was deleted: what the operator decided on is no longer what is
    // stored, so they see the row as it is now and may delete it then.
    Recordset &rs = recordset();
    const QVariantList asRead = rs.valuesAsRead();
    std::optional<QVariantList> stored;
    try {
        stored = storedRow();
    } catch (const DbError &error) {
        ReportFailure(error);
        return;
    }
    if (!stored) {
        ShowMessage(OtherDeskChange::DeletedBeforeDelete, OtherDeskChange::DeletedTitle);
        showRowAfterDeleted();
        return;
    }
    ShowMessage(OtherDeskChange::NotDeleted(OtherDeskChange::ChangedColumns(columnNames(), asRead, *stored)),
                OtherDeskChange::ChangedTitle);
    showRecordAndCount();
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
    refreshList(true);
}

void MaintenanceScreen::Tmr_Timer()
{
    // A hidden list reads nothing; brought to the front after a tick it shows
    // at once the rows the tick would have shown.
    refreshList(false);
}

void MaintenanceScreen::refreshList(bool evenHidden)
{
    // Ticks go on under a message box: one failing refresh is told once, not
    // once more every six seconds while its box waits.
    if (reportingRefreshFailure_)
        return;
    try {
        const Connection &book = recordset().connection();
        if (evenHidden)
            listGrid_->refreshTable(book, settings_.table);
        else
            listGrid_->refreshTableWhenShown(book, settings_.table);
    } catch (const DbError &error) {
        reportingRefreshFailure_ = true;
        ReportFailure(error);
        reportingRefreshFailure_ = false;
    }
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
