#include "screens/CodePicker.h"

#include "platform/DbError.h"
#include "platform/SqlIdentifier.h"
#include "platform/Statement.h"
#include "platform/TableChanges.h"
#include "screens/BoundListModel.h"
#include "screens/Fields.h"
#include "screens/RowSource.h"
#include "shell/FailureMessage.h"
#include "shell/ModMain.h"

#include <QEvent>
#include <QLineEdit>
#include <QHeaderView>
#include <QTableView>

namespace {

const QString Code = QStringLiteral("员工编号");

// The popup list. A list view lays out every row before it first shows
// (250 ms at 1,200,000 codes, even with uniform item sizes); a table view's
// rows of one fixed height are placed by arithmetic.
QTableView *NewListView()
{
    auto *view = new QTableView;
    view->horizontalHeader()->hide();
    view->horizontalHeader()->setStretchLastSection(true);
    view->verticalHeader()->hide();
    view->verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    view->verticalHeader()->setDefaultSectionSize(view->fontMetrics().height() + 4);
    view->setShowGrid(false);
    view->setSelectionBehavior(QAbstractItemView::SelectRows);
    view->setWordWrap(false);
    return view;
}

} // namespace

// The codes of the row source's table, read from the list's own picture of
// the book; the row source's membership is the same rows in the same order
// (both are brought up to date at every bind). Searching it (the popup's keyboard search,
// the combo box's own look for a typed text) asks the engine's index for the
// first matching row instead of reading the list row by row, and finds its
// place in the list from its rowid.
class CodeListModel : public BoundListModel {
public:
    using BoundListModel::BoundListModel;

    void searchIn(const Recordset &list, const QString &table)
    {
        list_ = &list;
        table_ = table;
    }

    QModelIndexList match(const QModelIndex &start, int role, const QVariant &value, int hits,
                          Qt::MatchFlags flags) const override
    {
        const Qt::MatchFlags how = flags & Qt::MatchTypeMask;
        const bool exact = how == Qt::MatchExactly || how == Qt::MatchFixedString;
        if (!list_ || (role != Qt::DisplayRole && role != Qt::EditRole) || (!exact && how != Qt::MatchStartsWith))
            return BoundListModel::match(start, role, value, hits, flags);
        const QString text = value.toString();
        try {
            const int row = exact ? firstRow(QStringLiteral("%1 = ?1 ORDER BY rowid"), text)
                                  : firstRow(QStringLiteral("%1 >= ?1 AND %1 < ?2 ORDER BY %1, rowid"), text);
            return row < 0 ? QModelIndexList() : QModelIndexList{index(row)};
        } catch (const DbError &error) {
            ReportReadFailureLater(const_cast<CodeListModel *>(this), error);
            return {};
        }
    }

private:
    // The list row of the first row the condition finds, or -1.
    int firstRow(const QString &condition, const QString &text) const
    {
        Statement query(list_->connection(), QStringLiteral("SELECT rowid FROM %1 WHERE %2 LIMIT 1")
                                                          .arg(Quote(table_), condition.arg(Quote(Code))));
        query.bind(1, text);
        if (condition.contains(QStringLiteral("?2")))
            query.bind(2, text + QChar(0xFFFF));
        if (!query.step())
            return -1;
        // The list is in rowid order: its row is found without reading the
        // list's rowids.
        return rowOf(query.int64(0));
    }

    const Recordset *list_ = nullptr;
    QString table_;
};

CodePicker::CodePicker(CodePickerSettings settings, QWidget *parent)
    : LockableComboBox(parent), settings_(std::move(settings)), model_(new CodeListModel(this))
{
    setObjectName(QStringLiteral("CmbCode"));
    // A completer would read every code at each keystroke; what is typed is
    // what is stored.
    setCompleter(nullptr);
    // Sizing to the contents would read every item of a long list.
    setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
    setCurrentIndex(-1);
    if (!settings_.typedCode) {
        lineEdit()->setReadOnly(true);
        lineEdit()->installEventFilter(this);
    }
    for (const CodePickerSettings::Copy &copy : settings_.copies)
        SetReadOnly(copy.box, true);
    connect(this, &QComboBox::activated, this, &CodePicker::CmbCode_Activated);
    connect(lineEdit(), &QLineEdit::textEdited, this, &CodePicker::CmbCode_TextEdited);
}

bool CodePicker::eventFilter(QObject *watched, QEvent *event)
{
    // The list opens at the release: opened at the press, it would take the
    // release of the same click and close at once.
    const bool press = event->type() == QEvent::MouseButtonPress || event->type() == QEvent::MouseButtonDblClick;
    if (watched == lineEdit() && isEnabled() && (press || event->type() == QEvent::MouseButtonRelease)) {
        if (!press)
            showPopup();
        return true;
    }
    return LockableComboBox::eventFilter(watched, event);
}

void CodePicker::showPopup()
{
    // The table view takes the list at the popup's first opening: its row
    // heading keeps an entry for every row, which a window only opened
    // would fill for nothing (7 ms and 10 MB at 1,200,000 codes). The combo
    // box's own hidden list view lays nothing out while hidden.
    if (!tableViewSet_) {
        setView(NewListView());
        tableViewSet_ = true;
    }
    LockableComboBox::showPopup();
}

void CodePicker::openList()
{
    Recordset &list = *settings_.list;
    Connection &book = ModMain::DBConn();
    if (settings_.source == CodePickerSettings::Source::KeptForTheRun) {
        OpenRowSource(list, settings_.listTable, book, settings_.listLock);
        return;
    }
    list.close();
    list.openTable(settings_.listTable, book, settings_.listLock);
}

void CodePicker::BindCodeList()
{
    // Taken before the row source is opened or found unchanged: its count
    // holds for the list as long as the stamp stays the same.
    const TableStamp before = StampOf(ModMain::DBConn(), settings_.listTable);
    openList();
    model_->knowCount(settings_.list->recordCount(), before);
    if (settings_.bindOnlyIfRows && settings_.list->recordCount() <= 0) {
        showCode(QString());
        return;
    }
    model_->searchIn(*settings_.list, settings_.listTable);
    BindPicker(this, model_, ModMain::DBConn(), settings_.listTable, Code);
}

CodePickerSettings CodePickerSettings::Employees(LockKind listLock, Recordset &list, Recordset &lookup,
                                                 QList<Copy> copies)
{
    CodePickerSettings picker;
    picker.listTable = QStringLiteral("员工档案");
    picker.listLock = listLock;
    picker.source = Source::KeptForTheRun;
    picker.list = &list;
    picker.lookup = &lookup;
    picker.lookupTable = picker.listTable;
    picker.copies = std::move(copies);
    return picker;
}

void CodePicker::showCode(const QVariant &code)
{
    setCurrentIndex(-1);
    setEditText(code.isNull() ? QString() : code.toString());
}

void CodePicker::LookUpCode()
{
    if (settings_.lookupTable.isEmpty())
        return;
    Recordset &found = *settings_.lookup;
    try {
        if (found.isOpen())
            found.close();
        // The first lookup reads every column and learns the names of those
        // copied; later lookups read only those.
        const bool learnt = !copiedColumns_.isEmpty();
        found.open(RecordSource::Query(settings_.lookupTable, copiedColumns_, Quote(Code) + QStringLiteral(" = ?"),
                                       {code()}),
                   ModMain::DBConn(), LockKind::Optimistic);
        if (!learnt)
            for (const CodePickerSettings::Copy &copy : settings_.copies)
                copiedColumns_ << found.fieldName(copy.position);
        if (found.recordCount() <= 0) {
            if (!code().isEmpty())
                for (const CodePickerSettings::Copy &copy : settings_.copies)
                    ClearValue(copy.box);
            return;
        }
        for (int i = 0; i < settings_.copies.size(); ++i)
            ShowValue(settings_.copies[i].box, found.field(learnt ? i : settings_.copies[i].position));
    } catch (const DbError &error) {
        ReportFailure(error);
    }
}

void CodePicker::CmbCode_Activated()
{
    LookUpCode();
}

void CodePicker::CmbCode_TextEdited()
{
    LookUpCode();
}
