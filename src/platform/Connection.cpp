#include "platform/Connection.h"

#include "platform/DbError.h"
#include "platform/Statement.h"

#include <sqlite3.h>

namespace {
constexpr int BusyTimeoutMs = 5000;
// Rows ANALYZE samples per index when it refreshes statistics at close: a
// few milliseconds on the largest table, and the plans come out the same.
constexpr int AnalysisLimit = 1000;
std::uint64_t Openings = 0;
}

Connection::~Connection()
{
    close();
}

void Connection::open(const QString &path, Mode mode)
{
    close();
    int flags = (mode == Mode::ReadOnly ? SQLITE_OPEN_READONLY : SQLITE_OPEN_READWRITE) | SQLITE_OPEN_NOMUTEX;
    if (mode == Mode::CreateNew)
        flags |= SQLITE_OPEN_CREATE;
    sqlite3 *db = nullptr;
    const int rc = sqlite3_open_v2(path.toUtf8().constData(), &db, flags, nullptr);
    if (rc != SQLITE_OK) {
        const QString text = db ? QString::fromUtf8(sqlite3_errmsg(db)) : QString::fromUtf8(sqlite3_errstr(rc));
        const int number = db ? sqlite3_extended_errcode(db) : rc;
        sqlite3_close(db);
        throw DbError(number, text, number);
    }
    db_ = db;
    generation_ = ++Openings;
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
        close();
        throw;
    }
}

void Connection::openReadOnlyBeside(const Connection &other)
{
    open(QString::fromUtf8(sqlite3_db_filename(other.handle(), "main")), Mode::ReadOnly);
}

void Connection::close()
{
    if (db_) {
        if (!sqlite3_db_readonly(db_, "main")) {
            // Never wait for a busy book here; the statistics can wait.
            sqlite3_busy_timeout(db_, 0);
            const QByteArray optimize =
                QStringLiteral("PRAGMA analysis_limit=%1; PRAGMA optimize;").arg(AnalysisLimit).toUtf8();
            sqlite3_exec(db_, optimize.constData(), nullptr, nullptr, nullptr);
        }
        sqlite3_close_v2(db_);
        generation_ = 0;
        db_ = nullptr;
    }
}

void Connection::execute(const QString &sql)
{
    Statement statement(handle(), sql);
    statement.execute();
}

sqlite3 *Connection::handle() const
{
    if (!db_)
        throw DbError(DbError::NotAllowed, QStringLiteral("数据库连接未打开"));
    return db_;
}

Connection::ChangeStamp Connection::changeStamp() const
{
    Statement dataVersion(handle(), QStringLiteral("PRAGMA data_version"));
    Statement schemaVersion(handle(), QStringLiteral("PRAGMA schema_version"));
    dataVersion.step();
    schemaVersion.step();
    ChangeStamp stamp;
    stamp.otherConnections = dataVersion.int64(0);
    stamp.thisConnection = sqlite3_total_changes64(handle());
    stamp.schema = schemaVersion.int64(0);
    return stamp;
}

WriteTransaction::WriteTransaction(Connection &connection) : connection_(connection)
{
    // IMMEDIATE takes the write lock now, so a busy file waits here instead
    // of failing halfway through the write.
    connection_.execute(QStringLiteral("BEGIN IMMEDIATE"));
}

WriteTransaction::~WriteTransaction()
{
    if (!done_ && connection_.isOpen())
        sqlite3_exec(connection_.handle(), "ROLLBACK", nullptr, nullptr, nullptr);
}

void WriteTransaction::commit()
{
    connection_.execute(QStringLiteral("COMMIT"));
    done_ = true;
}
