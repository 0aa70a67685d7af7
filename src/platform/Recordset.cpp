#include "platform/Recordset.h"

#include "platform/ChangeLog.h"
#include "platform/Connection.h"
#include "platform/DbError.h"
#include "platform/Membership.h"
#include "platform/NumberGrammar.h"
#include "platform/SqlIdentifier.h"
#include "platform/Statement.h"
#include "platform/TableDeclaration.h"
#include "platform/TableExtents.h"

#include "platform/Engine.h"
#include "platform/Platform.h"

#include <QDate>
#include <QDateTime>

#include <map>
#include <optional>

namespace {

[[noreturn]] void ThrowNoCurrentRow()
{
    throw DbError(DbError::NoCurrentRow, QStringLiteral("当前记录不存在或已被删除"));
}

[[noreturn]] void ThrowRowChanged()
{
    throw DbError(DbError::RowChanged, QStringLiteral("该记录已被其他用户修改或删除"));
}

// The engines' number for a statement naming what is not there.
constexpr int NoSuchObject = 1;

struct Column {
    QString name;
    bool numeric = false;
    bool dated = false; // a date or date-time by its declaration
};

// Whether a column holds numbers: of kind Number in its table's declaration,
// or, in a table nothing declared, created with a numeric type.
bool IsNumericColumn(const std::optional<TableSpec> &declared, const QString &column, const QString &createdType)
{
    if (declared) {
        const int position = declared->columnPosition(column);
        return position >= 0 && declared->columns[std::size_t(position)].kind == ColumnKind::Number;
    }
    const QString type = createdType.toUpper();
    return type == u"REAL" || type == u"INTEGER" || type == u"NUMERIC";
}

bool IsDatedColumn(const std::optional<TableSpec> &declared, const QString &column)
{
    if (!declared)
        return false;
    const int position = declared->columnPosition(column);
    if (position < 0)
        return false;
    const ColumnKind kind = declared->columns[std::size_t(position)].kind;
    return kind == ColumnKind::Date || kind == ColumnKind::DateTime;
}

// The rows present now are those with a rowid up to the largest one; later
// additions of others get larger rowids and stay out. The stamp is taken
// before counting: a commit landing in between moves it, so the count is
// taken again next time.
Connection::TableExtent TableExtentOf(Connection &connection, const QString &table)
{
    const TableStamp stamp = StampOf(connection, table);
    if (const std::optional<Connection::TableExtent> known = connection.knownExtent(table, stamp))
        return *known;
    const Connection::TableExtent found = CountTable(connection, table);
    connection.rememberExtent(table, stamp, found);
    return found;
}

} // namespace

RecordSource RecordSource::Table(const QString &table)
{
    return RecordSource{table, {}, {}, {}};
}

RecordSource RecordSource::Query(const QString &table, const QStringList &columns, const QString &where,
                                 const QVariantList &parameters)
{
    return RecordSource{table, columns, where, parameters};
}

struct Recordset::State {
    Connection *connection = nullptr;
    RecordSource source;
    // The table's declaration: what the change log needs of it. A table
    // nothing declared is no table of the book, and its writes go unlogged.
    std::optional<TableSpec> declared;
    LockKind lock = LockKind::ReadOnly;
    std::uint64_t generation = 0; // the connection's opening the statements belong to
    std::vector<Column> columns;
    mutable Membership members;
    mutable std::vector<qint64> allRowids; // rowids() as last handed out
    mutable bool allRowidsValid = false;

    qint64 index = 0; // position of the current row; == members.count() at end
    qint64 rowid = 0; // the current row's, once settled on it
    bool onDeletedRow = false;
    mutable bool cached = false;
    // A write of the current row was refused because the row changed under
    // it: `current` still holds what the caller last read, and a change
    // started before the caller reads the row again is compared with that,
    // so a screen showing the old values can never be stored over the new.
    mutable bool stale = false;
    mutable QVariantList current;

    EditMode mode = EditMode::None;
    QVariantList asRead; // the values a pending change started from
    QVariantList pending;
    std::vector<bool> dirty;
    qint64 indexBeforeAdd = 0;

    // A store whose commit went unanswered (the connection to the server
    // broke off at COMMIT) may be in the book or not. The next store of the
    // same pending row, or the next delete of the same row, looks first,
    // holding the book's write lock, so that the unanswered commit is over
    // either way: nothing is stored twice.
    struct Unanswered {
        EditMode mode = EditMode::None; // what was stored: an addition, a change, or (None) a delete
        qint64 rowid = 0;
        QVariantList written; // the row as the store left it
    };
    std::optional<Unanswered> unanswered;

    // Every statement prepared on the connection, dropped together when the
    // connection turns out to have been closed or reopened since.
    struct Statements {
        std::unique_ptr<Statement> selectRow;
        std::unique_ptr<Statement> deleteRow;
        std::unique_ptr<Statement> rowidsUp;
        std::unique_ptr<Statement> rowidsDown;
        std::unique_ptr<Statement> countRange;
        std::map<QString, std::unique_ptr<Statement>> inserts; // by the set of columns written
        std::map<QString, std::unique_ptr<Statement>> updates; // by the set of columns written
        std::map<int, std::unique_ptr<Statement>> logInserts;  // by the number of log rows (0: any)
    };
    mutable Statements statements;

    Connection &db() const
    {
        if (!connection)
            throw DbError(DbError::NotAllowed, QStringLiteral("记录集未打开"));
        if (connection->generation() != generation) {
            statements = Statements{};
            throw DbError(DbError::NotAllowed, QStringLiteral("数据库连接已重新打开，记录集须重新打开"));
        }
        return *connection;
    }

    Statement &prepared(std::unique_ptr<Statement> &statement, const QString &sql) const
    {
        Connection &book = db();
        if (!statement)
            statement = std::make_unique<Statement>(book, sql);
        return *statement;
    }

    std::vector<qint64> readRowids(qint64 low, qint64 high, qint64 offset, qint64 limit, bool fromHighEnd) const
    {
        const QString sql = QStringLiteral("SELECT rowid FROM %1 WHERE rowid>? AND rowid<=? ORDER BY rowid %2 LIMIT ? OFFSET ?")
                                .arg(Quote(source.table), fromHighEnd ? QStringLiteral("DESC") : QStringLiteral("ASC"));
        Statement &statement = prepared(fromHighEnd ? statements.rowidsDown : statements.rowidsUp, sql);
        std::vector<qint64> rowids;
        statement.bindAll({low, high, limit, offset});
        try {
            while (statement.step())
                rowids.push_back(statement.int64(0));
        } catch (...) {
            statement.reset();
            throw;
        }
        statement.reset();
        return rowids;
    }

    qint64 countRowids(qint64 low, qint64 high) const
    {
        Statement &statement = prepared(
            statements.countRange,
            QStringLiteral("SELECT count(*) FROM %1 WHERE rowid>? AND rowid<=?").arg(Quote(source.table)));
        statement.bindAll({low, high});
        qint64 count = 0;
        try {
            statement.step();
            count = statement.int64(0);
        } catch (...) {
            statement.reset();
            throw;
        }
        statement.reset();
        return count;
    }

    QString columnList() const
    {
        QStringList names;
        for (const Column &c : columns)
            names << Quote(c.name);
        return names.join(u',');
    }

    bool atEnd() const { return mode != EditMode::Adding && index >= members.count(); }

    void requireCurrent() const
    {
        if (mode == EditMode::Adding)
            return;
        if (onDeletedRow || index >= members.count())
            ThrowNoCurrentRow();
    }

    void requireWritable() const
    {
        if (lock == LockKind::ReadOnly)
            throw DbError(DbError::NotAllowed, QStringLiteral("记录集是只读的"));
        if (IsChangeLogTable(source.table))
            throw DbError(DbError::NotAllowed, QStringLiteral("修改记录只能查看，不能改动"));
    }

    QStringList columnNames() const
    {
        QStringList names;
        for (const Column &c : columns)
            names << c.name;
        return names;
    }

    // The insert of a write's log rows, bound, to run as the last statement
    // of the write's own transaction; none where there is nothing to log.
    Statement *logInsert(RowChange::Kind kind, const QVariantList &before, const QVariantList &after)
    {
        if (!declared)
            return nullptr;
        const ChangeLogRows rows =
            LogRowsOf(*declared, {kind, columnNames(), before, after}, connection->actor(), Now());
        if (rows.columns.empty())
            return nullptr;
        const LogRowsForm form = connection->logRowsForm();
        const int count = int(rows.columns.size());
        std::unique_ptr<Statement> &insert = statements.logInserts[form == LogRowsForm::Lists ? 0 : count];
        if (!insert)
            prepared(insert, ChangeLogInsertSql(form, count));
        insert->bindAll(rows.parameters(form));
        return insert.get();
    }

    const QVariantList &currentValues() const
    {
        if (mode != EditMode::None)
            return pending;
        requireCurrent();
        if (!cached || stale) {
            current = read(rowid);
            if (current.isEmpty())
                ThrowNoCurrentRow();
            cached = true;
            stale = false;
        }
        return current;
    }

    // What a change of the current row starts from: the values as the
    // caller last read them.
    const QVariantList &valuesAsShown() const
    {
        if (stale)
            return current;
        return currentValues();
    }

    QVariantList read(qint64 rowid) const
    {
        Statement &selectRow = prepared(
            statements.selectRow, QStringLiteral("SELECT %1 FROM %2 WHERE rowid=?").arg(columnList(), Quote(source.table)));
        QVariantList values;
        selectRow.bind(1, rowid);
        try {
            if (selectRow.step()) {
                values.reserve(int(columns.size()));
                for (int i = 0; i < int(columns.size()); ++i)
                    values << selectRow.value(i);
            }
        } catch (...) {
            selectRow.reset();
            throw;
        }
        selectRow.reset();
        return values;
    }

    void dropPending()
    {
        if (mode == EditMode::Adding)
            index = indexBeforeAdd;
        mode = EditMode::None;
        asRead.clear();
        pending.clear();
        dirty.clear();
    }

    // Makes the row at `newIndex` current and reads it. A row another
    // connection deleted since open leaves the membership when it is
    // reached, and the next row takes its place.
    void setPosition(qint64 newIndex)
    {
        dropPending();
        unanswered.reset();
        index = newIndex;
        onDeletedRow = false;
        cached = false;
        stale = false;
        while (const std::optional<qint64> found = members.rowidAt(index)) {
            current = read(*found);
            if (!current.isEmpty()) {
                rowid = *found;
                cached = true;
                return;
            }
            members.removeAt(index);
            allRowidsValid = false;
        }
        index = members.count();
    }

    QVariant convert(int position, const QVariant &value) const
    {
        if (value.isNull() && value.typeId() != QMetaType::QString)
            return QVariant();
        if (columns[position].numeric) {
            if (value.typeId() == QMetaType::QString) {
                const auto number = ParseWholeNumber(value.toString());
                if (!number)
                    throw DbError(DbError::TypeMismatch, QStringLiteral("类型不匹配"));
                return *number;
            }
            bool ok = false;
            const double number = value.toDouble(&ok);
            if (!ok || value.typeId() == QMetaType::QDate || value.typeId() == QMetaType::QDateTime)
                throw DbError(DbError::TypeMismatch, QStringLiteral("类型不匹配"));
            return number;
        }
        // A server keeps dates as dates: no date is none, not an empty text.
        if (columns[position].dated && connection->location().onServer() && value.toString().isEmpty())
            return QVariant();
        if (value.typeId() == QMetaType::QDate)
            return value.toDate().toString(Qt::ISODate);
        if (value.typeId() == QMetaType::QDateTime)
            return value.toDateTime().toString(QStringLiteral("yyyy-MM-dd HH:mm:ss"));
        return value.toString();
    }

    Statement &insertStatement()
    {
        QStringList names;
        QStringList marks;
        for (std::size_t i = 0; i < columns.size(); ++i) {
            if (dirty[i]) {
                names << Quote(columns[i].name);
                marks << QStringLiteral("?");
            }
        }
        const QString key = names.join(u',');
        return prepared(statements.inserts[key],
                        names.isEmpty() ? QStringLiteral("INSERT INTO %1 DEFAULT VALUES").arg(Quote(source.table))
                                        : QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)")
                                              .arg(Quote(source.table), key, marks.join(u',')));
    }

    QVariantList dirtyValues() const
    {
        QVariantList values;
        for (std::size_t i = 0; i < columns.size(); ++i)
            if (dirty[i])
                values << pending[int(i)];
        return values;
    }

    // Commits, the write's log insert (if any) going with the COMMIT: a
    // connection lost before both were answered may have lost the answer of
    // a commit the book made, which the next store of the row looks for.
    void commitNoting(WriteTransaction &transaction, Statement *log, qint64 row, const QVariantList &written)
    {
        try {
            if (log)
                transaction.commitAfter(*log);
            else
                transaction.commit();
        } catch (const DbError &error) {
            if (error.connectionLost())
                unanswered = Unanswered{mode, row, written};
            throw;
        }
    }

    // The row the unanswered store wrote, as it is now (empty when there is
    // none), read once that store is surely over.
    QVariantList rowAfterUnanswered()
    {
        WriteTransaction transaction(*connection);
        QVariantList now = read(unanswered->rowid);
        transaction.commit();
        return now;
    }

    // Whether the pending row, or the delete of the current one, was stored
    // by an unanswered commit. A stored addition becomes a change of the
    // row it added and a stored change a change from what it wrote, either
    // holding only the entries made since; a delete is done.
    void settleUnanswered()
    {
        if (!unanswered || unanswered->mode != mode || (mode != EditMode::Adding && unanswered->rowid != rowid))
            return;
        const qint64 row = unanswered->rowid;
        const QVariantList written = unanswered->written;
        const QVariantList now = rowAfterUnanswered();
        unanswered.reset();
        if (mode == EditMode::Adding && !now.isEmpty()) {
            members.append(row);
            allRowidsValid = false;
            index = members.count() - 1;
            rowid = row;
            onDeletedRow = false;
            continueFrom(now);
        } else if (mode == EditMode::Editing && now == written) {
            continueFrom(now);
        } else if (mode == EditMode::None && now.isEmpty()) {
            finishDelete();
        }
    }

    void continueFrom(const QVariantList &stored)
    {
        mode = EditMode::Editing;
        asRead = stored;
        current = stored;
        cached = true;
        stale = false;
        for (std::size_t i = 0; i < dirty.size(); ++i)
            dirty[i] = dirty[i] && pending[int(i)] != stored[int(i)];
    }

    void storeAddition()
    {
        Statement &insert = insertStatement();
        WriteTransaction transaction(*connection);
        insert.bindAll(dirtyValues());
        insert.execute();
        const qint64 added = db().lastInsertedKey();
        commitNoting(transaction, logInsert(RowChange::Kind::Addition, {}, pending), added, pending);
        mode = EditMode::None;
        pending.clear();
        dirty.clear();
        members.append(added);
        allRowidsValid = false;
        index = members.count() - 1;
        rowid = added;
        onDeletedRow = false;
        cached = false;
        stale = false;
    }

    // The row is written only while it still holds every value this
    // recordset read: another connection's change, delete, or a rowid
    // reused for another row fails the condition, and nothing is written.
    QString sameRowCondition() const
    {
        QStringList conditions{QStringLiteral("rowid=?")};
        const QString same = connection->engine().sameValueOperator();
        for (const Column &c : columns)
            conditions << Quote(c.name) + same + u'?';
        return conditions.join(QStringLiteral(" AND "));
    }

    Statement &updateStatement()
    {
        QStringList assignments;
        for (std::size_t i = 0; i < columns.size(); ++i)
            if (dirty[i])
                assignments << Quote(columns[i].name) + QStringLiteral("=?");
        const QString key = assignments.join(u',');
        return prepared(statements.updates[key],
                        QStringLiteral("UPDATE %1 SET %2 WHERE %3").arg(Quote(source.table), key, sameRowCondition()));
    }

    Statement &deleteStatement()
    {
        return prepared(statements.deleteRow,
                        QStringLiteral("DELETE FROM %1 WHERE %2").arg(Quote(source.table), sameRowCondition()));
    }

    // Runs a change (to the pending values) or delete (none pending) of the
    // current row read as `values`, logged in the same transaction; refuses
    // with DbError::RowChanged unless exactly that row was written.
    void writeSameRow(Statement &statement, QVariantList leading, const QVariantList &values)
    {
        leading << rowid;
        leading << values;
        WriteTransaction transaction(*connection);
        statement.bindAll(leading);
        if (statement.execute() != 1) {
            stale = true;
            ThrowRowChanged();
        }
        Statement *log = logInsert(pending.isEmpty() ? RowChange::Kind::Deletion : RowChange::Kind::Change, values,
                                   pending);
        commitNoting(transaction, log, rowid, pending);
    }

    void storeChange()
    {
        if (std::find(dirty.begin(), dirty.end(), true) != dirty.end())
            writeSameRow(updateStatement(), dirtyValues(), asRead);
        mode = EditMode::None;
        asRead.clear();
        pending.clear();
        dirty.clear();
        cached = false;
        stale = false;
    }

    void deleteCurrentRow()
    {
        settleUnanswered();
        if (onDeletedRow)
            return;
        if (!cached) {
            current = read(rowid);
            if (current.isEmpty())
                ThrowRowChanged();
            cached = true;
        }
        writeSameRow(deleteStatement(), {}, current);
        finishDelete();
    }

    void finishDelete()
    {
        members.removeAt(index);
        allRowidsValid = false;
        onDeletedRow = true;
        cached = false;
        stale = false;
    }
};

Recordset::Recordset() : d(std::make_unique<State>()) {}

Recordset::~Recordset() = default;

void Recordset::open(const RecordSource &source, Connection &connection, LockKind lock)
{
    if (isOpen())
        throw DbError(DbError::NotAllowed, QStringLiteral("记录集已经打开"));
    auto state = std::make_unique<State>();
    state->connection = &connection;
    state->source = source;
    state->lock = lock;

    state->generation = connection.generation();
    state->declared = DeclaredTable(source.table);

    const std::optional<TableSpec> &declared = state->declared;
    std::vector<Column> tableColumns;
    for (const EngineColumn &column : connection.columns(source.table))
        tableColumns.push_back({column.name, IsNumericColumn(declared, column.name, column.createdType),
                                IsDatedColumn(declared, column.name)});
    if (tableColumns.empty())
        throw DbError(NoSuchObject, QStringLiteral("no such table: %1").arg(source.table), NoSuchObject);
    if (source.columns.isEmpty()) {
        state->columns = tableColumns;
    } else {
        for (const QString &name : source.columns) {
            auto found = std::find_if(tableColumns.begin(), tableColumns.end(),
                                      [&](const Column &c) { return c.name.compare(name, Qt::CaseInsensitive) == 0; });
            if (found == tableColumns.end())
                throw DbError(NoSuchObject, QStringLiteral("no such column: %1").arg(name), NoSuchObject);
            state->columns.push_back(*found);
        }
    }

    State *s = state.get();
    if (source.where.isEmpty()) {
        const Connection::TableExtent extent = TableExtentOf(connection, source.table);
        state->members = Membership(
            extent.lowestRowid - 1, extent.highestRowid, extent.count,
            [s](qint64 from, qint64 to, qint64 offset, qint64 limit, bool fromHighEnd) {
                return s->readRowids(from, to, offset, limit, fromHighEnd);
            },
            [s](qint64 from, qint64 to) { return s->countRowids(from, to); });
    } else {
        Statement rows(connection, connection.selectedRowidsSql(source.table, source.where));
        rows.bindAll(source.parameters);
        std::vector<qint64> rowids;
        while (rows.step())
            rowids.push_back(rows.int64(0));
        state->members = Membership(rowids);
    }
    state->setPosition(0);
    d = std::move(state);
}

void Recordset::openTable(const QString &table, Connection &connection, LockKind lock)
{
    open(RecordSource::Table(table), connection, lock);
}

bool Recordset::isOpen() const
{
    return d->connection != nullptr;
}

void Recordset::close()
{
    d = std::make_unique<State>();
}

int Recordset::recordCount() const
{
    return int(d->members.count());
}

void Recordset::moveFirst()
{
    d->setPosition(0);
}

void Recordset::moveNext()
{
    if (d->mode == EditMode::Adding)
        d->dropPending();
    if (d->onDeletedRow) {
        d->setPosition(d->index); // the row after the deleted one moved up into its place
        return;
    }
    if (d->index >= d->members.count())
        ThrowNoCurrentRow();
    d->setPosition(d->index + 1);
}

void Recordset::move(int position)
{
    if (position < 0 || position > recordCount())
        ThrowNoCurrentRow();
    d->setPosition(position);
}

bool Recordset::eof() const
{
    return d->atEnd();
}

int Recordset::position() const
{
    if (d->mode == EditMode::Adding || d->onDeletedRow || d->index >= d->members.count())
        return -1;
    return int(d->index);
}

int Recordset::fieldCount() const
{
    return int(d->columns.size());
}

QString Recordset::fieldName(int position) const
{
    if (position < 0 || position >= fieldCount())
        throw DbError(DbError::NoSuchField, QStringLiteral("找不到字段 %1").arg(position));
    return d->columns[position].name;
}

int Recordset::fieldPosition(const QString &name) const
{
    for (int i = 0; i < fieldCount(); ++i)
        if (d->columns[i].name.compare(name, Qt::CaseInsensitive) == 0)
            return i;
    throw DbError(DbError::NoSuchField, QStringLiteral("找不到字段 %1").arg(name));
}

QVariant Recordset::field(int position) const
{
    fieldName(position);
    return d->currentValues()[position];
}

QVariant Recordset::field(const QString &name) const
{
    return field(fieldPosition(name));
}

void Recordset::setField(int position, const QVariant &value)
{
    fieldName(position);
    d->requireWritable();
    const QVariant converted = d->convert(position, value);
    if (d->mode == EditMode::None) {
        d->asRead = d->valuesAsShown();
        d->pending = d->asRead;
        d->dirty.assign(d->columns.size(), false);
        d->mode = EditMode::Editing;
    }
    d->pending[position] = converted;
    d->dirty[position] = true;
}

void Recordset::setField(const QString &name, const QVariant &value)
{
    setField(fieldPosition(name), value);
}

void Recordset::addNew()
{
    if (!isOpen())
        throw DbError(DbError::NotAllowed, QStringLiteral("记录集未打开"));
    d->requireWritable();
    d->dropPending();
    d->unanswered.reset();
    d->indexBeforeAdd = d->index;
    d->mode = EditMode::Adding;
    d->pending = QVariantList(int(d->columns.size()));
    d->dirty.assign(d->columns.size(), false);
}

void Recordset::update()
{
    switch (d->mode) {
    case EditMode::None:
        return;
    case EditMode::Adding:
        d->settleUnanswered();
        if (d->mode == EditMode::Adding)
            d->storeAddition();
        else
            d->storeChange();
        return;
    case EditMode::Editing:
        d->settleUnanswered();
        d->storeChange();
        return;
    }
}

void Recordset::cancelUpdate()
{
    d->dropPending();
    d->unanswered.reset();
}

Recordset::EditMode Recordset::editMode() const
{
    return d->mode;
}

QVariantList Recordset::valuesAsRead() const
{
    if (d->mode == EditMode::Editing)
        return d->asRead;
    if (d->mode == EditMode::None && d->cached && !d->onDeletedRow && !d->atEnd())
        return d->current;
    return {};
}

void Recordset::deleteCurrent()
{
    d->requireWritable();
    d->dropPending();
    d->requireCurrent();
    d->deleteCurrentRow();
}

const std::vector<qint64> &Recordset::rowids() const
{
    if (!d->allRowidsValid) {
        d->allRowids = d->members.all();
        d->allRowidsValid = true;
    }
    return d->allRowids;
}

QVariantList Recordset::readRow(qint64 rowid) const
{
    if (!isOpen())
        throw DbError(DbError::NotAllowed, QStringLiteral("记录集未打开"));
    return d->read(rowid);
}

Connection &Recordset::connection() const
{
    if (!isOpen())
        throw DbError(DbError::NotAllowed, QStringLiteral("记录集未打开"));
    return *d->connection;
}
