#include "platform/Engine.h"

#include "platform/DbError.h"
#include "platform/ServerSchema.h"
#include "platform/ServerSql.h"
#include "platform/SqlIdentifier.h"

#include <QDate>
#include <QDateTime>
#include <QLocale>
#include <libpq-fe.h>
#include <algorithm>
#include <deque>
#include <map>
#include <mutex>
#include <optional>
#include <vector>

namespace {

// How long a write waits for the book's write lock or a row another desk
// holds, as the file engine waits for its lock.
constexpr int LockTimeoutMs = 5000;
// Two-part key of the book's one write lock; the second part is the schema,
// so books kept side by side in one database do not wait for each other.
constexpr int WriteLockClass = 1263817;

// Type numbers of the server's built-in types that come back as numbers.
enum TypeOid : Oid { BoolOid = 16, ByteaOid = 17, Int8Oid = 20, Int2Oid = 21, Int4Oid = 23, OidOid = 26,
                     Float4Oid = 700, Float8Oid = 701, NumericOid = 1700 };

// The number a busy book fails with on either engine.
constexpr int BusyNumber = 5;

std::uint64_t Statements = 0;
qint64 Runs = 0;

struct Result {
    PGresult *result = nullptr;
    explicit Result(PGresult *r = nullptr) : result(r) {}
    ~Result() { PQclear(result); }
    Result(const Result &) = delete;
    Result &operator=(const Result &) = delete;
    Result(Result &&other) noexcept : result(other.result) { other.result = nullptr; }
    Result &operator=(Result &&other) noexcept
    {
        std::swap(result, other.result);
        return *this;
    }
};

bool IsBusyState(const QByteArray &state)
{
    // lock_not_available, serialization_failure, deadlock_detected
    return state == "55P03" || state == "40001" || state == "40P01";
}

bool IsTypeMismatchState(const QByteArray &state)
{
    // invalid_text_representation, invalid_datetime_format,
    // datetime_field_overflow, numeric_value_out_of_range
    return state == "22P02" || state == "22007" || state == "22008" || state == "22003";
}

[[noreturn]] void ThrowResultError(PGconn *conn, const PGresult *result)
{
    const char *stateField = result ? PQresultErrorField(result, PG_DIAG_SQLSTATE) : nullptr;
    const QByteArray state = stateField ? QByteArray(stateField) : QByteArray("08006");
    const char *primary = result ? PQresultErrorField(result, PG_DIAG_MESSAGE_PRIMARY) : nullptr;
    const QString text = QString::fromUtf8(primary ? primary : PQerrorMessage(conn)).trimmed();
    const int code = ServerStateCode(state.constData());
    if (state.startsWith("23"))
        throw DbError(DbError::ValueRefused, text, code);
    if (IsTypeMismatchState(state))
        throw DbError(DbError::TypeMismatch, text, code);
    // A busy book reads as it does on a file book: the operator's message
    // and the number the windows test are the same; the state stays beside.
    if (IsBusyState(state))
        throw DbError(BusyNumber, QStringLiteral("database is locked"), code, true);
    throw DbError(code, text, code);
}

// A result that is not what `expected` says becomes a DbError.
Result Checked(PGconn *conn, PGresult *raw, ExecStatusType expected)
{
    Result result(raw);
    const ExecStatusType status = raw ? PQresultStatus(raw) : PGRES_FATAL_ERROR;
    if (status != expected && !(expected == PGRES_COMMAND_OK && status == PGRES_TUPLES_OK))
        ThrowResultError(conn, raw);
    return result;
}

QByteArray TextOf(const QVariant &value)
{
    switch (value.typeId()) {
    case QMetaType::Double:
    case QMetaType::Float:
        return QByteArray::number(value.toDouble(), 'g', QLocale::FloatingPointShortest);
    case QMetaType::Bool:
        return value.toBool() ? QByteArrayLiteral("1") : QByteArrayLiteral("0");
    case QMetaType::QDate:
        return value.toDate().toString(Qt::ISODate).toUtf8();
    case QMetaType::QDateTime:
        return value.toDateTime().toString(QStringLiteral("yyyy-MM-dd HH:mm:ss")).toUtf8();
    default:
        return value.toString().toUtf8();
    }
}

// What a connection's statements share with it: a statement may outlive
// its connection (a recordset closed after the book), and then finds the
// session closed instead of a freed handle.
struct Session {
    PGconn *conn = nullptr;
    EngineConnection::Trace trace;
    // Prepared statements no longer used, deallocated together at the next
    // prepare rather than one round trip each.
    std::vector<QByteArray> unused;

    PGconn *open() const
    {
        if (!conn)
            throw DbError(DbError::NotAllowed, QStringLiteral("数据库连接已关闭"));
        return conn;
    }

    void deallocateUnused()
    {
        if (unused.size() < UnusedBatch || PQtransactionStatus(conn) == PQTRANS_INERROR)
            return;
        QByteArray sql;
        for (const QByteArray &name : unused)
            sql += "DEALLOCATE " + name + ';';
        unused.clear();
        PQclear(PQexec(conn, sql.constData()));
    }

    static constexpr std::size_t UnusedBatch = 32;
};

class ServerStatement final : public EngineStatement {
public:
    ServerStatement(std::shared_ptr<Session> session, const QString &sql, bool traced = true)
        : session_(std::move(session)), sql_(sql), traced_(traced)
    {
        PGconn *conn = session_->open();
        session_->deallocateUnused();
        const ServerSql translated = ToServerSql(sql);
        name_ = "k" + QByteArray::number(++Statements);
        Checked(conn, PQprepare(conn, name_.constData(), translated.text.toUtf8().constData(), 0, nullptr),
                PGRES_COMMAND_OK);
        values_.resize(std::size_t(translated.parameterCount));
        binary_.assign(std::size_t(translated.parameterCount), 0);
    }

    ~ServerStatement() override
    {
        if (session_->conn)
            session_->unused.push_back(name_);
    }

    void bind(int position, const QVariant &value) override
    {
        if (position < 1 || position > int(values_.size()))
            throw DbError(DbError::NotAllowed, QStringLiteral("参数位置 %1 不存在").arg(position));
        const std::size_t at = std::size_t(position - 1);
        binary_[at] = value.typeId() == QMetaType::QByteArray ? 1 : 0;
        if (value.isNull() && value.typeId() != QMetaType::QString)
            values_[at].reset();
        else
            values_[at] = binary_[at] ? value.toByteArray() : TextOf(value);
    }

    bool step() override
    {
        if (!ran_)
            run(PGRES_TUPLES_OK);
        if (row_ + 1 >= PQntuples(result_.result))
            return false;
        ++row_;
        return true;
    }

    qint64 execute() override
    {
        run(PGRES_COMMAND_OK);
        const qint64 changed = QByteArray(PQcmdTuples(result_.result)).toLongLong();
        reset();
        return changed;
    }

    void reset() override
    {
        result_ = Result();
        ran_ = false;
        row_ = -1;
        for (std::optional<QByteArray> &value : values_)
            value.reset();
    }

    int columnCount() const override { return result_.result ? PQnfields(result_.result) : 0; }

    QVariant value(int column) const override
    {
        if (row_ < 0 || PQgetisnull(result_.result, row_, column))
            return QVariant();
        const char *text = PQgetvalue(result_.result, row_, column);
        switch (PQftype(result_.result, column)) {
        case Int8Oid:
        case Int4Oid:
        case Int2Oid:
        case OidOid:
            return QVariant(QByteArray(text).toLongLong());
        case BoolOid:
            return QVariant(qint64(text[0] == 't' ? 1 : 0));
        case Float4Oid:
        case Float8Oid:
        case NumericOid:
            return QVariant(QByteArray(text).toDouble());
        case ByteaOid: {
            size_t length = 0;
            unsigned char *bytes = PQunescapeBytea(reinterpret_cast<const unsigned char *>(text), &length);
            QByteArray out(reinterpret_cast<const char *>(bytes), qsizetype(length));
            PQfreemem(bytes);
            return QVariant(out);
        }
        default:
            return QVariant(QString::fromUtf8(text, PQgetlength(result_.result, row_, column)));
        }
    }

    qint64 int64(int column) const override
    {
        if (row_ < 0 || PQgetisnull(result_.result, row_, column))
            return 0;
        const char *text = PQgetvalue(result_.result, row_, column);
        const Oid type = PQftype(result_.result, column);
        if (type == Float4Oid || type == Float8Oid || type == NumericOid)
            return qint64(QByteArray(text).toDouble());
        return QByteArray(text).toLongLong();
    }

private:
    void run(ExecStatusType expected)
    {
        PGconn *conn = session_->open();
        if (traced_ && session_->trace)
            session_->trace(sql_);
        std::vector<const char *> pointers(values_.size());
        std::vector<int> lengths(values_.size());
        for (std::size_t i = 0; i < values_.size(); ++i) {
            pointers[i] = values_[i] ? values_[i]->constData() : nullptr;
            lengths[i] = values_[i] ? int(values_[i]->size()) : 0;
        }
        result_ = Checked(conn,
                          PQexecPrepared(conn, name_.constData(), int(values_.size()), pointers.data(),
                                         lengths.data(), binary_.data(), 0),
                          expected);
        ran_ = true;
        row_ = -1;
    }

    std::shared_ptr<Session> session_;
    QString sql_;
    bool traced_;
    QByteArray name_;
    std::vector<std::optional<QByteArray>> values_;
    std::vector<int> binary_;
    Result result_;
    bool ran_ = false;
    int row_ = -1;
};

struct TableNotes {
    qint64 own = 0;
    qint64 ownDeletions = 0;
    qint64 others = 0;
};

// Readers beside the program's connection (a grid's, a bound list's) open at
// every query and every bind, and a new connection starts a server process:
// milliseconds each time. A reader closed while idle is kept for the next
// reader of the same book, handed out again without the prepared statements
// and change notes of its last use.
class IdleReaders {
public:
    struct Reader {
        QString conninfo;
        PGconn *conn = nullptr;
        QString schema;
    };

    static std::optional<Reader> take(const QString &conninfo)
    {
        for (;;) {
            std::optional<Reader> reader = instance().remove(conninfo);
            if (!reader)
                return reader;
            // Also tells a reader whose server went away meanwhile.
            const QByteArray clear = "DEALLOCATE ALL; SET lock_timeout = " + QByteArray::number(LockTimeoutMs);
            const Result cleared(PQexec(reader->conn, clear.constData()));
            if (PQresultStatus(cleared.result) == PGRES_COMMAND_OK) {
                PQconsumeInput(reader->conn);
                while (PGnotify *note = PQnotifies(reader->conn))
                    PQfreemem(note);
                return reader;
            }
            PQfinish(reader->conn);
        }
    }

    static void keep(const Reader &reader)
    {
        IdleReaders &readers = instance();
        const std::lock_guard<std::mutex> lock(readers.mutex_);
        readers.readers_.push_back(reader);
        if (readers.readers_.size() > Kept) {
            PQfinish(readers.readers_.front().conn);
            readers.readers_.pop_front();
        }
    }

    ~IdleReaders()
    {
        for (const Reader &reader : readers_)
            PQfinish(reader.conn);
    }

private:
    static constexpr std::size_t Kept = 4;

    static IdleReaders &instance()
    {
        static IdleReaders readers;
        return readers;
    }

    std::optional<Reader> remove(const QString &conninfo)
    {
        const std::lock_guard<std::mutex> lock(mutex_);
        for (auto reader = readers_.rbegin(); reader != readers_.rend(); ++reader) {
            if (reader->conninfo == conninfo) {
                Reader found = *reader;
                readers_.erase(std::next(reader).base());
                return found;
            }
        }
        return std::nullopt;
    }

    std::mutex mutex_;
    std::deque<Reader> readers_;
};

class ServerConnection final : public EngineConnection {
public:
    ServerConnection(const QString &conninfo, Mode mode) : location_(BookLocation::Server(conninfo))
    {
        RefusePasswordIn(conninfo);
        readOnly_ = mode == Mode::ReadOnly;
        if (const std::optional<IdleReaders::Reader> reader = readOnly_ ? IdleReaders::take(conninfo) : std::nullopt) {
            conn_ = reader->conn;
            schema_ = reader->schema;
        } else {
            connect(conninfo);
        }
        pid_ = PQbackendPID(conn_);
        session_->conn = conn_;
        run_ = ++Runs;
    }

    ~ServerConnection() override
    {
        session_->conn = nullptr;
        // A reader's picture is a read-only transaction: ending it loses nothing.
        if (readOnly_ && inPicture_ && PQstatus(conn_) == CONNECTION_OK)
            PQclear(PQexec(conn_, "COMMIT"));
        if (readOnly_ && PQstatus(conn_) == CONNECTION_OK && PQtransactionStatus(conn_) == PQTRANS_IDLE)
            IdleReaders::keep({location_.server, conn_, schema_});
        else
            PQfinish(conn_);
    }

    const BookLocation &location() const override { return location_; }
    bool readOnly() const override { return readOnly_; }

    QString selectedRowidsSql(const QString &quotedTable, const QString &where) const override
    {
        return QStringLiteral("SELECT rowid FROM %1 WHERE %2 ORDER BY rowid").arg(quotedTable, where);
    }

    bool selectsInRowidOrder() const override { return true; }

    QString sameValueOperator() const override { return QStringLiteral(" IS NOT DISTINCT FROM "); }

    std::unique_ptr<EngineStatement> prepare(const QString &sql) override
    {
        return std::make_unique<ServerStatement>(session_, sql);
    }

    void execute(const QString &sql) override
    {
        Checked(conn_, PQexec(conn_, sql.toUtf8().constData()), PGRES_COMMAND_OK);
    }

    qint64 lastInsertedKey() override { return Single(QStringLiteral("SELECT lastval()")).toLongLong(); }

    std::vector<EngineColumn> tableColumns(const QString &table) override
    {
        ServerStatement columns(session_, QStringLiteral(
            "SELECT a.attname, upper(format_type(a.atttypid, a.atttypmod)) FROM pg_attribute a "
            "WHERE a.attrelid = to_regclass(?) AND a.attnum > 0 AND NOT a.attisdropped AND a.attname <> 'rowid' "
            "ORDER BY a.attnum"), false);
        columns.bind(1, Quote(table));
        std::vector<EngineColumn> found;
        while (columns.step())
            found.push_back({columns.value(0).toString(), CreatedType(columns.value(1).toString())});
        return found;
    }

    QStringList tableNames() override
    {
        ServerStatement names(session_, QStringLiteral(
            "SELECT c.relname FROM pg_class c WHERE c.relnamespace = current_schema()::regnamespace "
            "AND c.relkind IN ('r', 'p') ORDER BY c.oid"), false);
        QStringList tables;
        while (names.step())
            tables << names.value(0).toString();
        return tables;
    }

    QStringList createStatements(const std::vector<TableSpec> &tables) override
    {
        return ServerCreateStatements(tables);
    }

    void beginWrite() override
    {
        execute(QStringLiteral("BEGIN"));
        try {
            execute(QStringLiteral("SELECT pg_advisory_xact_lock(%1, hashtext(current_schema()))").arg(WriteLockClass));
        } catch (...) {
            rollback();
            throw;
        }
    }

    void setLockWait(int milliseconds) override
    {
        execute(QStringLiteral("SET lock_timeout = %1").arg(std::max(milliseconds, 1)));
    }

    void commit() override { execute(QStringLiteral("COMMIT")); }

    void rollback() override
    {
        if (PQstatus(conn_) == CONNECTION_OK && PQtransactionStatus(conn_) != PQTRANS_IDLE)
            PQclear(PQexec(conn_, "ROLLBACK"));
    }

    // A repeatable-read snapshot never stops writers on the server.
    bool holdsPictures() override { return true; }

    void beginPicture() override
    {
        endPicture();
        // The first read takes the snapshot; both go in one round trip.
        inPicture_ = true; // so that a failed read still ends the transaction
        execute(QStringLiteral("BEGIN ISOLATION LEVEL REPEATABLE READ READ ONLY; SELECT 1"));
        // Counted after the snapshot is taken: every note that came had its
        // commit before the snapshot (the server sends none inside a
        // transaction); a commit between BEGIN and the snapshot shows in the
        // picture and moves the count at the next one, never the reverse.
        readNotes();
    }

    void endPicture() override
    {
        if (inPicture_) {
            inPicture_ = false;
            execute(QStringLiteral("COMMIT"));
        }
    }

    qint64 commitsSeen() override
    {
        catchUpNotes();
        return notesSeen_;
    }

    EngineTableCounts tableCounts(const QString &table) override
    {
        catchUpNotes();
        EngineTableCounts counts;
        counts.run = run_;
        const auto found = notes_.find(table);
        if (found != notes_.end()) {
            counts.otherConnections = found->second.others;
            counts.writes = found->second.own;
            counts.deletions = found->second.ownDeletions;
        }
        return counts;
    }

    void setTrace(Trace trace) override { session_->trace = std::move(trace); }

    void upkeepBeforeClose() override {}

private:
    // A connection string is shown in messages and kept in the settings
    // file; a password belongs in libpq's password or service file.
    static void RefusePasswordIn(const QString &conninfo)
    {
        char *error = nullptr;
        PQconninfoOption *options = PQconninfoParse(conninfo.toUtf8().constData(), &error);
        if (!options) {
            const QString text = QString::fromUtf8(error ? error : "invalid connection string").trimmed();
            PQfreemem(error);
            throw DbError(ServerStateCode("08001"), text, ServerStateCode("08001"));
        }
        bool password = false;
        for (const PQconninfoOption *option = options; option->keyword; ++option)
            password = password || (qstrcmp(option->keyword, "password") == 0 && option->val && *option->val);
        PQconninfoFree(options);
        if (password)
            throw DbError(DbError::NotAllowed,
                          QStringLiteral("连接串中不得写口令：请把口令写在 PostgreSQL 的口令文件（~/.pgpass）"
                                         "或服务文件（~/.pg_service.conf）里。"));
    }

    // A new connection, its settings and change notes set up.
    void connect(const QString &conninfo)
    {
        conn_ = PQconnectdb(conninfo.toUtf8().constData());
        if (PQstatus(conn_) != CONNECTION_OK) {
            const QString text = QString::fromUtf8(PQerrorMessage(conn_)).trimmed();
            PQfinish(conn_);
            throw ConnectFailure(text);
        }
        // The server's notices ("drop cascades to ...") are not the operator's.
        PQsetNoticeProcessor(conn_, [](void *, const char *) {}, nullptr);
        try {
            PQsetClientEncoding(conn_, "UTF8");
            execute(QStringLiteral("SET DateStyle = ISO, YMD; SET extra_float_digits = 1; SET lock_timeout = %1")
                        .arg(LockTimeoutMs));
            if (readOnly_)
                execute(QStringLiteral("SET default_transaction_read_only = on"));
            schema_ = Single(QStringLiteral("SELECT current_schema()"));
            if (schema_.isEmpty())
                throw DbError(ServerStateCode("3F000"), QStringLiteral("no schema has been selected"),
                              ServerStateCode("3F000"));
            execute(QStringLiteral("LISTEN %1").arg(Quote(ServerChangeChannel(schema_))));
        } catch (...) {
            PQfinish(conn_);
            throw;
        }
    }

    static DbError ConnectFailure(const QString &text)
    {
        // libpq says why in words only; the common causes get their state.
        const char *state = "08001";
        if (text.contains(QLatin1String("authentication")) || text.contains(QLatin1String("password"))
            || text.contains(QLatin1String("pg_hba.conf")) || text.contains(QLatin1String("role")))
            state = "28000";
        else if (text.contains(QLatin1String("database")) && text.contains(QLatin1String("does not exist")))
            state = "3D000";
        return DbError(ServerStateCode(state), text, ServerStateCode(state));
    }

    static QString CreatedType(const QString &serverType)
    {
        if (serverType == u"DOUBLE PRECISION" || serverType == u"REAL" || serverType == u"NUMERIC")
            return QStringLiteral("REAL");
        if (serverType == u"BIGINT" || serverType == u"INTEGER" || serverType == u"SMALLINT")
            return QStringLiteral("INTEGER");
        return serverType;
    }

    QString Single(const QString &sql)
    {
        const Result result = Checked(conn_, PQexec(conn_, sql.toUtf8().constData()), PGRES_TUPLES_OK);
        return PQntuples(result.result) > 0 ? QString::fromUtf8(PQgetvalue(result.result, 0, 0)) : QString();
    }

    // Takes in the notes of every commit that ended before this call. Another
    // connection's commit signals this connection's server process, which
    // sends the note on its own time; it has surely sent it before it answers
    // the next request, so outside a transaction (where notes come at all)
    // an empty request is made first.
    void catchUpNotes()
    {
        if (PQtransactionStatus(conn_) == PQTRANS_IDLE)
            PQclear(PQexec(conn_, ""));
        readNotes();
    }

    // Takes in the change notes the server sent: one per statement that
    // wrote a table of the book, delivered when its transaction committed.
    void readNotes()
    {
        PQconsumeInput(conn_);
        while (PGnotify *note = PQnotifies(conn_)) {
            const QString payload = QString::fromUtf8(note->extra);
            const qsizetype colon = payload.lastIndexOf(u':');
            TableNotes &table = notes_[payload.left(colon)];
            if (note->be_pid == pid_) {
                ++table.own;
                if (payload.mid(colon + 1) == u"D")
                    ++table.ownDeletions;
            } else {
                ++table.others;
            }
            ++notesSeen_;
            PQfreemem(note);
        }
    }

    BookLocation location_;
    PGconn *conn_ = nullptr;
    bool readOnly_ = false;
    bool inPicture_ = false;
    QString schema_;
    int pid_ = 0;
    qint64 run_ = 0;
    qint64 notesSeen_ = 0;
    std::map<QString, TableNotes> notes_;
    std::shared_ptr<Session> session_ = std::make_shared<Session>();
};

} // namespace

std::unique_ptr<EngineConnection> OpenServerEngine(const QString &conninfo, EngineConnection::Mode mode)
{
    return std::make_unique<ServerConnection>(conninfo, mode);
}
