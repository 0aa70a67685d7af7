#include "platform/Engine.h"

#include "platform/DbError.h"
#include "platform/ServerReaders.h"
#include "platform/ServerSchema.h"
#include "platform/ServerSession.h"
#include "platform/ServerSql.h"
#include "platform/SqlIdentifier.h"

#include <algorithm>
#include <atomic>
#include <map>
#include <optional>

namespace {

// Two-part key of the book's one write lock; the second part is the schema,
// so books kept side by side in one database do not wait for each other.
constexpr int WriteLockClass = 1263817;

std::atomic<qint64> Runs = 0;

struct TableNotes {
    qint64 own = 0;
    qint64 ownDeletions = 0;
    qint64 others = 0;
};

class ServerConnection final : public EngineConnection {
public:
    ServerConnection(const QString &conninfo, Mode mode) : location_(BookLocation::Server(conninfo))
    {
        RefusePasswordIn(conninfo);
        readOnly_ = mode == Mode::ReadOnly;
        if (const std::optional<IdleReaders::Reader> reader = readOnly_ ? IdleReaders::Take(conninfo) : std::nullopt) {
            conn_ = reader->conn;
            schema_ = reader->schema;
        } else {
            conn_ = connect(conninfo);
        }
        pid_ = PQbackendPID(conn_);
        session_->conn = conn_;
        session_->reconnect = [this] { reconnect(); };
        run_ = ++Runs;
    }

    ~ServerConnection() override
    {
        session_->conn = nullptr;
        session_->reconnect = nullptr;
        // A reader's picture is a read-only transaction: ending it loses
        // nothing, and the kept readers end it.
        const PGTransactionStatusType state = PQtransactionStatus(conn_);
        if (readOnly_ && PQstatus(conn_) == CONNECTION_OK
            && (state == PQTRANS_IDLE || state == PQTRANS_INTRANS || state == PQTRANS_INERROR))
            IdleReaders::Keep({location_.server, conn_, schema_});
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
    bool sendsReadsTogether() const override { return true; }
    // Three arrays rather than 117 parameters for a 13-column row: the
    // server parses, binds and plans far fewer values.
    LogRowsForm logRowsForm() const override { return LogRowsForm::Lists; }

    QString sameValueOperator() const override { return QStringLiteral(" IS NOT DISTINCT FROM "); }

    std::unique_ptr<EngineStatement> prepare(const QString &sql) override
    {
        return PrepareOnServer(session_, sql);
    }

    // A picture's BEGIN still due goes ahead of the request, in its round trip.
    void execute(const QString &sql) override
    {
        PGconn *conn = session_->ready();
        QByteArray request = sql.toUtf8();
        if (const QByteArray due = std::exchange(session_->dueFirst, {}); !due.isEmpty())
            request = due + "; " + request;
        CheckedResult(conn, PQexec(conn, request.constData()), PGRES_COMMAND_OK);
    }

    qint64 lastInsertedKey() override { return Single(QStringLiteral("SELECT lastval()")).toLongLong(); }

    std::vector<EngineColumn> tableColumns(const QString &table) override
    {
        const QByteArray quoted = Quote(table).toUtf8();
        std::optional<ServerSession::SideRead> side = std::exchange(session_->sideRead, std::nullopt);
        if (side && side->answered && side->parameter == quoted)
            return Columns(side->answer);
        PGconn *conn = session_->ready();
        const char *parameter = quoted.constData();
        return Columns(CheckedResult(
            conn, PQexecPrepared(conn, ColumnListStatement, 1, &parameter, nullptr, nullptr, 0), PGRES_TUPLES_OK));
    }

    // A grid's count and its column list go in one round trip.
    void readColumnsWithNextRead(const QString &table) override
    {
        session_->sideRead = ServerSession::SideRead{ColumnListStatement, Quote(table).toUtf8(), ServerResult(), false};
    }

    QStringList tableNames() override
    {
        const auto names = PrepareOnServer(session_, QStringLiteral(
            "SELECT c.relname FROM pg_class c WHERE c.relnamespace = current_schema()::regnamespace "
            "AND c.relkind IN ('r', 'p') ORDER BY c.oid"), false);
        QStringList tables;
        while (names->step())
            tables << names->value(0).toString();
        return tables;
    }

    QStringList createStatements(const std::vector<TableSpec> &tables) override
    {
        return ServerCreateStatements(tables);
    }

    QStringList addTableStatements(const TableSpec &table) override { return ServerAddTableStatements(table); }

    void beginWrite() override
    {
        execute(QStringLiteral("BEGIN"));
        inWrite_ = true;
        try {
            execute(QStringLiteral("SELECT pg_advisory_xact_lock(%1, hashtext(current_schema()))").arg(WriteLockClass));
        } catch (...) {
            rollback();
            throw;
        }
    }

    void setLockWait(int milliseconds) override
    {
        lockWait_ = std::max(milliseconds, 1);
        execute(QStringLiteral("SET lock_timeout = %1").arg(lockWait_));
    }

    // Never on a new connection: a COMMIT there would end no write and tell
    // success. A broken one fails the commit; the rollback then ends it.
    void commit() override
    {
        execute(QStringLiteral("COMMIT"));
        inWrite_ = false;
    }

    qint64 executeAndCommit(EngineStatement &last) override
    {
        const qint64 changed = ExecuteAndCommitOnServer(last);
        inWrite_ = false;
        return changed;
    }

    void rollback() override
    {
        inWrite_ = false;
        if (PQstatus(conn_) == CONNECTION_OK && PQtransactionStatus(conn_) != PQTRANS_IDLE)
            PQclear(PQexec(conn_, "ROLLBACK"));
    }

    // A repeatable-read snapshot never stops writers on the server.
    bool holdsPictures() override { return true; }

    // The picture begins with its first read, which takes the snapshot: the
    // BEGIN goes in that read's round trip. Its count of commits is taken
    // after the snapshot (see commitsSeen).
    void beginPicture() override
    {
        endPicture();
        session_->ready(); // a new picture may be taken on a new connection
        inPicture_ = true; // so that a failed read still ends the transaction
        session_->dueFirst = QByteArrayLiteral("BEGIN ISOLATION LEVEL REPEATABLE READ READ ONLY");
    }

    void endPicture() override
    {
        if (!inPicture_)
            return;
        inPicture_ = false;
        if (session_->sideRead && session_->sideRead->answered)
            session_->sideRead.reset(); // read in this picture only
        if (!std::exchange(session_->dueFirst, {}).isEmpty())
            return; // never begun
        // A picture that went with its connection needs no ending.
        PQconsumeInput(conn_);
        if (PQstatus(conn_) == CONNECTION_OK)
            execute(QStringLiteral("COMMIT"));
    }

    // Counted after the snapshot is taken (a picture not yet begun begins
    // now): every note that came had its commit before the snapshot (the
    // server sends none inside a transaction); a commit between BEGIN and the
    // snapshot shows in the picture and moves the count at the next one,
    // never the reverse.
    qint64 commitsSeen() override
    {
        beginDuePicture();
        catchUpNotes();
        return notesSeen_;
    }

    EngineTableCounts tableCounts(const QString &table) override
    {
        beginDuePicture();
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
    PGconn *connect(const QString &conninfo)
    {
        PGconn *fresh = PQconnectdb(conninfo.toUtf8().constData());
        if (PQstatus(fresh) != CONNECTION_OK) {
            const QString text = QString::fromUtf8(PQerrorMessage(fresh)).trimmed();
            PQfinish(fresh);
            throw ConnectFailure(text);
        }
        // The server's notices ("drop cascades to ...") are not the operator's.
        PQsetNoticeProcessor(fresh, [](void *, const char *) {}, nullptr);
        try {
            PQsetClientEncoding(fresh, "UTF8");
            Run(fresh, QStringLiteral("SET DateStyle = ISO, YMD; SET extra_float_digits = 1; SET lock_timeout = %1; %2")
                           .arg(lockWait_)
                           .arg(QString::fromUtf8(PrepareColumnList())));
            if (readOnly_)
                Run(fresh, QStringLiteral("SET default_transaction_read_only = on"));
            const QString schema = SingleOn(fresh, QStringLiteral("SELECT current_schema()"));
            if (schema.isEmpty())
                throw DbError(ServerStateCode("3F000"), QStringLiteral("no schema has been selected"),
                              ServerStateCode("3F000"));
            Run(fresh, QStringLiteral("LISTEN %1").arg(Quote(ServerChangeChannel(schema))));
            schema_ = schema;
        } catch (...) {
            PQfinish(fresh);
            throw;
        }
        return fresh;
    }

    // After the server broke the connection off (a stop, a restart): a new
    // one in its place. A transaction went with the old one: a write is
    // told as failed (its rollback then lets the next request through), and
    // a picture's reads fail until a new picture is begun.
    void reconnect()
    {
        if (inWrite_ || inPicture_)
            throw LostConnection(conn_);
        PGconn *fresh = connect(location_.server);
        PQfinish(conn_);
        conn_ = fresh;
        session_->conn = fresh;
        ++session_->epoch;
        session_->unused.clear();
        pid_ = PQbackendPID(conn_);
        // Commits made meanwhile sent no note here: anything may have changed.
        run_ = ++Runs;
        ++notesSeen_;
    }

    static void Run(PGconn *conn, const QString &sql)
    {
        CheckedResult(conn, PQexec(conn, sql.toUtf8().constData()), PGRES_COMMAND_OK);
    }

    static QString SingleOn(PGconn *conn, const QString &sql)
    {
        const ServerResult result = CheckedResult(conn, PQexec(conn, sql.toUtf8().constData()), PGRES_TUPLES_OK);
        return PQntuples(result.result) > 0 ? QString::fromUtf8(PQgetvalue(result.result, 0, 0)) : QString();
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

    static std::vector<EngineColumn> Columns(const ServerResult &list)
    {
        std::vector<EngineColumn> found;
        for (int row = 0; row < PQntuples(list.result); ++row)
            found.push_back({QString::fromUtf8(PQgetvalue(list.result, row, 0)),
                             CreatedType(QString::fromUtf8(PQgetvalue(list.result, row, 1)))});
        return found;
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
        beginDuePicture();
        return SingleOn(session_->ready(), sql);
    }

    // A picture whose BEGIN is still due begins now, its snapshot taken.
    void beginDuePicture()
    {
        if (!session_->dueFirst.isEmpty())
            execute(QStringLiteral("SELECT 1"));
    }

    // Takes in the notes of every commit that ended before this call. Another
    // connection's commit signals this connection's server process, which
    // sends the note on its own time; it has surely sent it before it answers
    // the next request, so outside a transaction (where notes come at all)
    // an empty request is made first.
    void catchUpNotes()
    {
        if (!inWrite_ && !inPicture_) {
            PGconn *conn = session_->ready();
            if (PQtransactionStatus(conn) == PQTRANS_IDLE)
                PQclear(PQexec(conn, ""));
        }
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
    bool inWrite_ = false;
    bool inPicture_ = false;
    int lockWait_ = ServerLockTimeoutMs;
    QString schema_;
    int pid_ = 0;
    qint64 run_ = 0;
    qint64 notesSeen_ = 0;
    std::map<QString, TableNotes> notes_;
    std::shared_ptr<ServerSession> session_ = std::make_shared<ServerSession>();
};

} // namespace

std::unique_ptr<EngineConnection> OpenServerEngine(const QString &conninfo, EngineConnection::Mode mode)
{
    return std::make_unique<ServerConnection>(conninfo, mode);
}
