#include "platform/SqliteStatement.h"

#include "platform/DbError.h"
#include "platform/SqlIdentifier.h"
#include "platform/SqliteReaders.h"
#include "platform/SqliteSchema.h"
#include "platform/SqliteStatementShelf.h"

#include <QDate>
#include <QDateTime>
// The pre-update hook sees every row written, also those a DELETE without
// condition or a REPLACE removes, which the update hook misses.
#define SQLITE_ENABLE_PREUPDATE_HOOK
#include <sqlite3.h>
#include <memory>
#include <string>
#include <tuple>
#include <unordered_map>

namespace {

constexpr int BusyTimeoutMs = 5000;
// Rows ANALYZE samples per index when it refreshes statistics at close: a
// few milliseconds on the largest table, and the plans come out the same.
constexpr int AnalysisLimit = 1000;

[[noreturn]] void ThrowSqliteError(sqlite3 *db, int resultCode)
{
    const QString text = db ? QString::fromUtf8(sqlite3_errmsg(db)) : QString::fromUtf8(sqlite3_errstr(resultCode));
    const int engineCode = db ? sqlite3_extended_errcode(db) : resultCode;
    const bool busy = (engineCode & 0xff) == SQLITE_BUSY;
    if ((resultCode & 0xff) == SQLITE_CONSTRAINT)
        throw DbError(DbError::ValueRefused, text, engineCode);
    throw DbError(resultCode, text, engineCode, busy);
}

// Runs a statement of no answer through the shelf where a failure can be
// told to no one, at a handle's end: the pool keeps no handle it left in a
// transaction.
void RunKeptQuietly(sqlite3 *db, SqliteStatementShelf &shelf, const QByteArray &sql)
{
    sqlite3_stmt *statement = shelf.take(sql);
    if (!statement
        && sqlite3_prepare_v3(db, sql.constData(), int(sql.size()), SQLITE_PREPARE_PERSISTENT, &statement, nullptr)
               != SQLITE_OK)
        return;
    sqlite3_step(statement);
    shelf.put(sql, statement);
}

class SqliteStatement final : public EngineStatement {
public:
    SqliteStatement(sqlite3 *db, const QString &sql, std::shared_ptr<SqliteStatementShelf> shelf = nullptr)
        : db_(db), sql_(sql.toUtf8())
    {
        if (shelf && SqliteStatementShelf::Keeps(sql_)) {
            stmt_ = shelf->take(sql_);
            shelf_ = std::move(shelf);
            if (stmt_)
                return;
        }
        const int rc = sqlite3_prepare_v3(db_, sql_.constData(), int(sql_.size()), SQLITE_PREPARE_PERSISTENT,
                                          &stmt_, nullptr);
        if (rc != SQLITE_OK)
            ThrowSqliteError(db_, rc);
    }
    ~SqliteStatement() override
    {
        if (shelf_)
            shelf_->put(sql_, stmt_);
        else
            sqlite3_finalize(stmt_);
    }

    void bind(int position, const QVariant &value) override
    {
        int rc = SQLITE_OK;
        switch (value.typeId()) {
        case QMetaType::UnknownType:
        case QMetaType::Nullptr:
            rc = sqlite3_bind_null(stmt_, position);
            break;
        case QMetaType::Double:
        case QMetaType::Float:
            rc = sqlite3_bind_double(stmt_, position, value.toDouble());
            break;
        case QMetaType::Int:
        case QMetaType::UInt:
        case QMetaType::LongLong:
        case QMetaType::ULongLong:
        case QMetaType::Bool:
            rc = sqlite3_bind_int64(stmt_, position, value.toLongLong());
            break;
        case QMetaType::QByteArray: {
            const QByteArray bytes = value.toByteArray();
            rc = sqlite3_bind_blob(stmt_, position, bytes.constData(), int(bytes.size()), SQLITE_TRANSIENT);
            break;
        }
        default: {
            const QByteArray utf8 = TextOf(value).toUtf8();
            rc = sqlite3_bind_text(stmt_, position, utf8.constData(), int(utf8.size()), SQLITE_TRANSIENT);
        }
        }
        if (rc != SQLITE_OK)
            ThrowSqliteError(db_, rc);
    }

    bool step() override
    {
        const int rc = sqlite3_step(stmt_);
        if (rc == SQLITE_ROW)
            return true;
        if (rc == SQLITE_DONE)
            return false;
        sqlite3_reset(stmt_);
        ThrowSqliteError(db_, rc);
    }

    qint64 execute() override
    {
        try {
            while (step()) {
            }
        } catch (...) {
            reset();
            throw;
        }
        reset();
        return sqlite3_changes64(db_);
    }

    void reset() override
    {
        sqlite3_reset(stmt_);
        sqlite3_clear_bindings(stmt_);
    }

    int columnCount() const override { return sqlite3_column_count(stmt_); }

    QString columnName(int column) const override { return QString::fromUtf8(sqlite3_column_name(stmt_, column)); }

    QVariant value(int column) const override
    {
        switch (sqlite3_column_type(stmt_, column)) {
        case SQLITE_INTEGER:
            return QVariant(qint64(sqlite3_column_int64(stmt_, column)));
        case SQLITE_FLOAT:
            return QVariant(sqlite3_column_double(stmt_, column));
        case SQLITE_TEXT:
            return QVariant(QString::fromUtf8(reinterpret_cast<const char *>(sqlite3_column_text(stmt_, column)),
                                              sqlite3_column_bytes(stmt_, column)));
        case SQLITE_BLOB:
            return QVariant(QByteArray(static_cast<const char *>(sqlite3_column_blob(stmt_, column)),
                                       sqlite3_column_bytes(stmt_, column)));
        default:
            return QVariant();
        }
    }

    qint64 int64(int column) const override { return sqlite3_column_int64(stmt_, column); }

    CellValue cell(int column) const override
    {
        CellValue cell;
        switch (sqlite3_column_type(stmt_, column)) {
        case SQLITE_INTEGER:
        case SQLITE_FLOAT:
            cell.type = CellValue::Type::Number;
            cell.number = sqlite3_column_double(stmt_, column);
            break;
        case SQLITE_TEXT:
            cell.type = CellValue::Type::Text;
            cell.text = reinterpret_cast<const char *>(sqlite3_column_text(stmt_, column));
            cell.size = sqlite3_column_bytes(stmt_, column);
            break;
        default:
            break;
        }
        return cell;
    }

    // Dates and date-times go in as ISO text, which sorts and compares correctly.
    static QString TextOf(const QVariant &value)
    {
        if (value.typeId() == QMetaType::QDate)
            return value.toDate().toString(Qt::ISODate);
        if (value.typeId() == QMetaType::QDateTime)
            return value.toDateTime().toString(QStringLiteral("yyyy-MM-dd HH:mm:ss"));
        return value.toString();
    }

private:
    sqlite3 *db_;
    QByteArray sql_;
    sqlite3_stmt *stmt_ = nullptr;
    std::shared_ptr<SqliteStatementShelf> shelf_; // set when the statement goes back to it
};

struct Counts {
    qint64 writes = 0;
    qint64 deletions = 0;
};

struct Counting {
    qint64 run = 0;
    std::unordered_map<std::string, Counts> tables;
};

void CountWrite(void *counting, sqlite3 *, int operation, const char *, const char *table, sqlite3_int64 oldRowid,
                sqlite3_int64 newRowid)
{
    Counts &counts = static_cast<Counting *>(counting)->tables[table];
    ++counts.writes;
    // A row given another rowid left its place as a deleted one does.
    if (operation == SQLITE_DELETE || (operation == SQLITE_UPDATE && oldRowid != newRowid))
        ++counts.deletions;
}

// Per connection handle. The engine keeps one write hook per connection:
// finding another one there (a new handle, or someone replaced it) starts a
// new run, so no stamp taken before can equal one taken after.
Counting &CountingOn(sqlite3 *db)
{
    // Never destroyed: the program's connection closes during the exit's
    // static destruction, and its last statements (the planner statistics)
    // still reach the hook then.
    static auto *countings = new std::unordered_map<sqlite3 *, std::unique_ptr<Counting>>;
    static qint64 runs = 0;
    std::unique_ptr<Counting> &counting = (*countings)[db];
    if (!counting)
        counting = std::make_unique<Counting>();
    if (sqlite3_preupdate_hook(db, CountWrite, counting.get()) != counting.get()) {
        counting->run = ++runs;
        counting->tables.clear();
    }
    return *counting;
}

class SqliteConnection final : public EngineConnection {
public:
    SqliteConnection(const QString &path, Mode mode) : location_(BookLocation::File(path)), path_(path)
    {
        readOnly_ = mode == Mode::ReadOnly;
        if (readOnly_) {
            IdleFileReaders::Reader kept = IdleFileReaders::Take(path);
            if (kept.db) {
                db_ = kept.db; // checked when first opened; its caches come with it
                shelf_ = std::move(kept.shelf);
                file_ = kept.file;
                return;
            }
        }
        int flags = (mode == Mode::ReadOnly ? SQLITE_OPEN_READONLY : SQLITE_OPEN_READWRITE) | SQLITE_OPEN_NOMUTEX;
        if (mode == Mode::CreateNew)
            flags |= SQLITE_OPEN_CREATE;
        const int rc = sqlite3_open_v2(path.toUtf8().constData(), &db_, flags, nullptr);
        if (rc != SQLITE_OK) {
            const QString text = db_ ? QString::fromUtf8(sqlite3_errmsg(db_)) : QString::fromUtf8(sqlite3_errstr(rc));
            const int number = db_ ? sqlite3_extended_errcode(db_) : rc;
            sqlite3_close(db_);
            throw DbError(number, text, number);
        }
        shelf_ = std::make_shared<SqliteStatementShelf>(db_);
        if (readOnly_)
            file_ = IdleFileReaders::IdentityOf(path); // the file just opened, to be told from one put in its place
        sqlite3_extended_result_codes(db_, 1);
        sqlite3_busy_timeout(db_, BusyTimeoutMs);
        try {
            // Reading the schema once makes a file that is not a database fail now.
            execute(QStringLiteral("SELECT count(*) FROM sqlite_master"));
            if (mode != Mode::ReadOnly) {
                execute(QStringLiteral("PRAGMA journal_mode=WAL"));
                execute(QStringLiteral("PRAGMA synchronous=FULL"));
            }
        } catch (...) {
            shelf_->finalizeAll();
            sqlite3_close_v2(db_);
            throw;
        }
        if (!readOnly_)
            IdleFileReaders::WriterOpened(path_);
    }

    ~SqliteConnection() override
    {
        if (readOnly_) {
            if (inPicture_)
                RunKeptQuietly(db_, *shelf_, QByteArrayLiteral("COMMIT"));
            IdleFileReaders::Keep(path_, {db_, std::move(shelf_), file_});
            return;
        }
        IdleFileReaders::WriterClosing(path_);
        shelf_->finalizeAll();
        sqlite3_close_v2(db_);
    }

    const BookLocation &location() const override { return location_; }
    bool readOnly() const override { return sqlite3_db_readonly(db_, "main") == 1; }

    QString selectedRowidsSql(const QString &quotedTable, const QString &where) const override
    {
        return QStringLiteral("SELECT rowid FROM %1 WHERE %2").arg(quotedTable, where);
    }

    bool selectsInRowidOrder() const override { return false; }
    LogRowsForm logRowsForm() const override { return LogRowsForm::ValuesList; }

    QString sameValueOperator() const override { return QStringLiteral(" IS "); }

    std::unique_ptr<EngineStatement> prepare(const QString &sql) override
    {
        return std::make_unique<SqliteStatement>(db_, sql, shelf_);
    }

    void execute(const QString &sql) override { SqliteStatement(db_, sql, shelf_).execute(); }

    qint64 lastInsertedKey() override { return sqlite3_last_insert_rowid(db_); }

    std::vector<EngineColumn> tableColumns(const QString &table) override
    {
        // Committed schema versions only rise; one seen inside a write may
        // be rolled back and taken again by another change, so what a write
        // reads is not kept. The version is read first: a change landing
        // before the columns are read makes the next look read them again.
        const bool writing = sqlite3_txn_state(db_, nullptr) == SQLITE_TXN_WRITE;
        const qint64 schema = writing ? -1 : Scalar(QStringLiteral("PRAGMA schema_version"));
        if (!writing)
            if (const std::vector<EngineColumn> *kept = shelf_->columnsOf(table, schema))
                return *kept;
        // The pragma's table form takes the name as a value, so one statement
        // serves every table.
        SqliteStatement info(db_, QStringLiteral("SELECT name, type FROM pragma_table_info(?) ORDER BY cid"), shelf_);
        info.bind(1, table);
        std::vector<EngineColumn> columns;
        while (info.step())
            columns.push_back({info.value(0).toString(), info.value(1).toString().toUpper()});
        if (!writing)
            shelf_->keepColumns(table, schema, columns);
        return columns;
    }

    // Nothing to send along: a file's column list is kept with its schema's version.
    void readColumnsWithNextRead(const QString &) override {}

    QStringList tableNames() override
    {
        SqliteStatement names(db_,
                              QStringLiteral("SELECT name FROM sqlite_master WHERE type = 'table' ORDER BY rowid"));
        QStringList tables;
        while (names.step())
            tables << names.value(0).toString();
        return tables;
    }

    QStringList createStatements(const std::vector<TableSpec> &tables) override
    {
        QStringList statements;
        for (const TableSpec &table : tables)
            statements << SqliteCreateStatements(table);
        return statements;
    }

    QStringList addTableStatements(const TableSpec &table) override { return SqliteCreateStatements(table); }

    // IMMEDIATE takes the write lock now, so a busy file waits here instead
    // of failing halfway through the write.
    void beginWrite() override { execute(QStringLiteral("BEGIN IMMEDIATE")); }
    void setLockWait(int milliseconds) override { sqlite3_busy_timeout(db_, milliseconds); }
    void commit() override { execute(QStringLiteral("COMMIT")); }
    qint64 executeAndCommit(EngineStatement &last) override
    {
        const qint64 changed = last.execute();
        commit();
        return changed;
    }
    void rollback() override { sqlite3_exec(db_, "ROLLBACK", nullptr, nullptr, nullptr); }

    // Only with the log journal does a reader's picture leave writers free.
    bool holdsPictures() override
    {
        if (shelf_->foundInWal())
            return true;
        SqliteStatement mode(db_, QStringLiteral("PRAGMA journal_mode"));
        if (!mode.step() || mode.value(0).toString() != u"wal")
            return false;
        shelf_->findInWal();
        return true;
    }

    void beginPicture() override
    {
        endPicture();
        execute(QStringLiteral("BEGIN"));
        inPicture_ = true;
        commitsSeen(); // the first read of the transaction fixes the picture
    }

    void endPicture() override
    {
        if (inPicture_) {
            inPicture_ = false;
            execute(QStringLiteral("COMMIT"));
        }
    }

    qint64 commitsSeen() override { return Scalar(QStringLiteral("PRAGMA data_version")); }

    EngineTableCounts tableCounts(const QString &table) override
    {
        EngineTableCounts counts;
        counts.otherConnections = commitsSeen();
        counts.schema = Scalar(QStringLiteral("PRAGMA schema_version"));
        const Counting &counting = CountingOn(db_);
        counts.run = counting.run;
        const auto found = counting.tables.find(table.toStdString());
        if (found != counting.tables.end()) {
            counts.writes = found->second.writes;
            counts.deletions = found->second.deletions;
        }
        return counts;
    }

    void setTrace(Trace trace) override
    {
        trace_ = std::move(trace);
        if (trace_)
            sqlite3_trace_v2(db_, SQLITE_TRACE_STMT, &SqliteConnection::Traced, this);
        else
            sqlite3_trace_v2(db_, 0, nullptr, nullptr);
    }

    void upkeepBeforeClose() override
    {
        if (readOnly())
            return;
        // Never wait for a busy book here; the statistics can wait.
        sqlite3_busy_timeout(db_, 0);
        const QByteArray optimize =
            QStringLiteral("PRAGMA analysis_limit=%1; PRAGMA optimize;").arg(AnalysisLimit).toUtf8();
        sqlite3_exec(db_, optimize.constData(), nullptr, nullptr, nullptr);
    }

private:
    static int Traced(unsigned, void *connection, void *, void *sql)
    {
        static_cast<SqliteConnection *>(connection)->trace_(QString::fromUtf8(static_cast<const char *>(sql)));
        return 0;
    }

    qint64 Scalar(const QString &sql)
    {
        SqliteStatement statement(db_, sql, shelf_);
        return statement.step() ? statement.int64(0) : 0;
    }

    BookLocation location_;
    sqlite3 *db_ = nullptr;
    std::shared_ptr<SqliteStatementShelf> shelf_;
    IdleFileReaders::FileIdentity file_; // the file a reader opened
    QString path_;
    bool readOnly_ = false;
    bool inPicture_ = false;
    Trace trace_;
};

} // namespace

std::unique_ptr<EngineConnection> OpenSqliteEngine(const QString &path, EngineConnection::Mode mode)
{
    return std::make_unique<SqliteConnection>(path, mode);
}

std::unique_ptr<EngineStatement> PrepareOnFile(sqlite3 *db, const QString &sql)
{
    return std::make_unique<SqliteStatement>(db, sql);
}
