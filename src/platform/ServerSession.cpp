#include "platform/ServerSession.h"

#include "platform/DbError.h"
#include "platform/ServerSql.h"

#include <QDate>
#include <QDateTime>
#include <QLocale>
#include <algorithm>
#include <atomic>
#include <charconv>
#include <optional>

namespace {

// Type numbers of the server's built-in types that come back as numbers.
enum TypeOid : Oid { BoolOid = 16, ByteaOid = 17, Int8Oid = 20, Int2Oid = 21, Int4Oid = 23, OidOid = 26,
                     Float4Oid = 700, Float8Oid = 701, NumericOid = 1700 };

// The number a busy book fails with on either engine.
constexpr int BusyNumber = 5;

std::atomic<std::uint64_t> Statements = 0;

int LostConnectionCode()
{
    return ServerStateCode("08006");
}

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
    // Whatever the server said last ("terminating connection due to
    // administrator command"), a connection gone is told as one.
    if (PQstatus(conn) == CONNECTION_BAD) {
        const char *said = result ? PQresultErrorField(result, PG_DIAG_MESSAGE_PRIMARY) : nullptr;
        if (said)
            throw DbError(LostConnectionCode(), QString::fromUtf8(said).trimmed(), LostConnectionCode());
        throw LostConnection(conn);
    }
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

// A text[] literal: every element quoted, so an empty text stays one (and
// never reads as NULL).
QByteArray TextArrayOf(const QStringList &texts)
{
    QByteArray literal("{");
    for (const QString &text : texts) {
        if (literal.size() > 1)
            literal += ',';
        literal += '"';
        for (const char c : text.toUtf8()) {
            if (c == '"' || c == '\\')
                literal += '\\';
            literal += c;
        }
        literal += '"';
    }
    literal += '}';
    return literal;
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
    case QMetaType::QStringList:
        return TextArrayOf(value.toStringList());
    default:
        return value.toString().toUtf8();
    }
}

// The first result of each statement sent in a pipeline, in order (a
// skipped one's is PGRES_PIPELINE_ABORTED), read up to the pipeline's sync;
// fewer where the connection broke off before they came.
std::vector<ServerResult> PipelineAnswers(PGconn *conn)
{
    std::vector<ServerResult> answers;
    bool statementEnded = true;
    for (;;) {
        PGresult *result = PQgetResult(conn);
        if (!result) {
            // Two ends in a row: nothing more is coming (the connection broke off).
            if (statementEnded || PQstatus(conn) == CONNECTION_BAD)
                return answers;
            statementEnded = true;
            continue;
        }
        if (PQresultStatus(result) == PGRES_PIPELINE_SYNC) {
            PQclear(result);
            return answers;
        }
        if (statementEnded)
            answers.emplace_back(result);
        else
            PQclear(result);
        statementEnded = false;
    }
}

class ServerStatement final : public EngineStatement {
public:
    ServerStatement(std::shared_ptr<ServerSession> session, const QString &sql, bool traced = true)
        : session_(std::move(session)), sql_(sql), traced_(traced)
    {
        const ServerSql translated = ToServerSql(sql);
        serverText_ = translated.text.toUtf8();
        name_ = "k" + QByteArray::number(++Statements);
        values_.resize(std::size_t(translated.parameterCount));
        binary_.assign(std::size_t(translated.parameterCount), 0);
    }

    ~ServerStatement() override
    {
        stopRiding();
        if (session_->conn && !unprepared())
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

    // The statement and COMMIT in one pipeline; see ExecuteAndCommitOnServer.
    qint64 executeAndCommit()
    {
        Parameters parameters;
        PGconn *conn = startRun(parameters);
        const ServerResult changedRows = runPipelined(conn, parameters, PGRES_COMMAND_OK, true);
        const qint64 changed = QByteArray(PQcmdTuples(changedRows.result)).toLongLong();
        reset();
        return changed;
    }

    void reset() override
    {
        result_ = ServerResult();
        ran_ = false;
        row_ = -1;
        for (std::optional<QByteArray> &value : values_)
            value.reset();
    }

    int columnCount() const override { return result_.result ? PQnfields(result_.result) : 0; }

    QString columnName(int column) const override
    {
        return result_.result ? QString::fromUtf8(PQfname(result_.result, column)) : QString();
    }

    bool sendWithNextRead() override
    {
        if (!session_->conn)
            return false;
        stopRiding();
        session_->riders.push_back(this);
        return true;
    }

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

    CellValue cell(int column) const override
    {
        CellValue cell;
        if (row_ < 0 || PQgetisnull(result_.result, row_, column))
            return cell;
        const char *text = PQgetvalue(result_.result, row_, column);
        switch (PQftype(result_.result, column)) {
        case Int8Oid:
        case Int4Oid:
        case Int2Oid:
        case Float4Oid:
        case Float8Oid:
        case NumericOid:
            cell.type = CellValue::Type::Number;
            // The server's digits, read in no locale's way.
            std::from_chars(text, text + PQgetlength(result_.result, row_, column), cell.number);
            break;
        case ByteaOid:
            break;
        default:
            cell.type = CellValue::Type::Text;
            cell.text = text;
            cell.size = PQgetlength(result_.result, row_, column);
            break;
        }
        return cell;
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
    // Not prepared on the session's connection: never run yet, or last run
    // on a connection since replaced.
    bool unprepared() const { return !prepared_ || epoch_ != session_->epoch; }

    // The bound values as libpq takes them; valid while nothing is bound anew.
    struct Parameters {
        std::vector<const char *> pointers;
        std::vector<int> lengths;
    };

    // The connection to run on, the run traced.
    PGconn *startRun(Parameters &parameters)
    {
        PGconn *conn = session_->ready();
        if (traced_ && session_->trace)
            session_->trace(sql_);
        bindParameters(parameters);
        return conn;
    }

    void bindParameters(Parameters &parameters) const
    {
        parameters.pointers.resize(values_.size());
        parameters.lengths.resize(values_.size());
        for (std::size_t i = 0; i < values_.size(); ++i) {
            parameters.pointers[i] = values_[i] ? values_[i]->constData() : nullptr;
            parameters.lengths[i] = values_[i] ? int(values_[i]->size()) : 0;
        }
    }

    void stopRiding()
    {
        std::erase(session_->riders, this);
    }

    void run(ExecStatusType expected)
    {
        stopRiding(); // run at once, not along with another
        Parameters parameters;
        PGconn *conn = startRun(parameters);
        const bool ridersWait = expected == PGRES_TUPLES_OK && !session_->riders.empty();
        if (unprepared() || !session_->dueFirst.isEmpty() || session_->sideReadDue() || ridersWait)
            result_ = runPipelined(conn, parameters, expected, false);
        else
            result_ = CheckedResult(conn,
                                    PQexecPrepared(conn, name_.constData(), int(values_.size()),
                                                   parameters.pointers.data(), parameters.lengths.data(),
                                                   binary_.data(), 0),
                                    expected);
        ran_ = true;
        row_ = -1;
    }

    // One round trip: the session's due request and side read, the
    // statement prepared where it is not yet, run, and with `commit` COMMIT
    // after it. A statement is prepared at its first run rather than when
    // made: a statement run once then costs one round trip, not two. The first
    // failure is thrown as the server told it (a failed statement skipped
    // what followed it).
    ServerResult runPipelined(PGconn *conn, const Parameters &parameters, ExecStatusType expected, bool commit)
    {
        const bool preparing = unprepared();
        if (preparing)
            session_->deallocateUnused();
        if (!PQenterPipelineMode(conn))
            throw LostConnection(conn);
        const QByteArray due = std::exchange(session_->dueFirst, {});
        ServerSession::SideRead *side = session_->sideReadDue() ? &*session_->sideRead : nullptr;
        std::vector<ServerStatement *> riders;
        if (expected == PGRES_TUPLES_OK && !commit)
            for (EngineStatement *rider : std::exchange(session_->riders, {}))
                riders.push_back(static_cast<ServerStatement *>(rider));
        const char *sideParameter = side ? side->parameter.constData() : nullptr;
        const bool sent =
            (due.isEmpty() || PQsendQueryParams(conn, due.constData(), 0, nullptr, nullptr, nullptr, nullptr, 0))
            && (!side || PQsendQueryPrepared(conn, side->statement, 1, &sideParameter, nullptr, nullptr, 0))
            && sendRun(conn, parameters, preparing)
            && std::all_of(riders.begin(), riders.end(), [conn](ServerStatement *rider) { return rider->sendAlong(conn); })
            && (!commit || PQsendQueryParams(conn, "COMMIT", 0, nullptr, nullptr, nullptr, nullptr, 0))
            && PQpipelineSync(conn);
        std::vector<ServerResult> answers = sent ? PipelineAnswers(conn) : std::vector<ServerResult>();
        PQexitPipelineMode(conn);
        std::size_t next = 0;
        const auto answer = [&](ExecStatusType wanted) {
            if (next >= answers.size())
                throw LostConnection(conn);
            return CheckedResult(conn, std::exchange(answers[next++].result, nullptr), wanted);
        };
        if (!due.isEmpty())
            answer(PGRES_COMMAND_OK);
        if (side) {
            side->answer = answer(PGRES_TUPLES_OK);
            side->answered = true;
        }
        if (preparing)
            takePrepared(answer);
        ServerResult result = answer(expected);
        for (ServerStatement *rider : riders)
            rider->takeAnswers(answer);
        if (commit)
            answer(PGRES_COMMAND_OK);
        return result;
    }

    // The run sent into the pipeline, prepared first where `preparing`.
    bool sendRun(PGconn *conn, const Parameters &parameters, bool preparing) const
    {
        return (!preparing || PQsendPrepare(conn, name_.constData(), serverText_.constData(), 0, nullptr))
               && PQsendQueryPrepared(conn, name_.constData(), int(values_.size()), parameters.pointers.data(),
                                      parameters.lengths.data(), binary_.data(), 0);
    }

    template <typename Answer>
    void takePrepared(const Answer &answer)
    {
        answer(PGRES_COMMAND_OK);
        prepared_ = true;
        epoch_ = session_->epoch;
    }

    // Sent along with another statement: prepared first where it is not yet.
    bool sendAlong(PGconn *conn)
    {
        Parameters parameters;
        bindParameters(parameters);
        if (traced_ && session_->trace)
            session_->trace(sql_);
        sentPreparing_ = unprepared();
        return sendRun(conn, parameters, sentPreparing_);
    }

    // Its answers, in the order sendAlong sent the requests.
    template <typename Answer>
    void takeAnswers(const Answer &answer)
    {
        if (sentPreparing_)
            takePrepared(answer);
        result_ = answer(PGRES_TUPLES_OK);
        ran_ = true;
        row_ = -1;
    }

    std::shared_ptr<ServerSession> session_;
    QString sql_;
    bool traced_;
    QByteArray serverText_;
    QByteArray name_;
    bool prepared_ = false;
    std::uint64_t epoch_ = 0;
    std::vector<std::optional<QByteArray>> values_;
    std::vector<int> binary_;
    ServerResult result_;
    bool ran_ = false;
    int row_ = -1;
    bool sentPreparing_ = false; // sent along with another, prepared in the same pipeline
};

} // namespace

const char ColumnListStatement[] = "kcolumns";

QByteArray PrepareColumnList()
{
    return QByteArrayLiteral("PREPARE ") + ColumnListStatement
           + "(text) AS SELECT a.attname, upper(format_type(a.atttypid, a.atttypmod)) FROM pg_attribute a "
             "WHERE a.attrelid = to_regclass($1) AND a.attnum > 0 AND NOT a.attisdropped AND a.attname <> 'rowid' "
             "ORDER BY a.attnum";
}

ServerResult CheckedResult(PGconn *conn, PGresult *raw, ExecStatusType expected)
{
    ServerResult result(raw);
    const ExecStatusType status = raw ? PQresultStatus(raw) : PGRES_FATAL_ERROR;
    if (status != expected && !(expected == PGRES_COMMAND_OK && status == PGRES_TUPLES_OK))
        ThrowResultError(conn, raw);
    return result;
}

PGconn *ServerSession::open() const
{
    if (!conn)
        throw DbError(DbError::NotAllowed, QStringLiteral("数据库连接已关闭"));
    return conn;
}

PGconn *ServerSession::ready()
{
    PGconn *current = open();
    // Takes in what came meanwhile: a server that went away left its
    // goodbye, then a closed socket, which shows the connection as broken
    // at the read after the goodbye's.
    for (int read = 0; read < 2 && PQstatus(current) == CONNECTION_OK; ++read)
        PQconsumeInput(current);
    if (PQstatus(current) == CONNECTION_BAD && reconnect)
        reconnect();
    return open();
}

DbError LostConnection(PGconn *conn)
{
    QString text = QString::fromUtf8(PQerrorMessage(conn)).trimmed();
    if (text.isEmpty())
        text = QStringLiteral("no connection to the server");
    return DbError(LostConnectionCode(), text, LostConnectionCode());
}

void ServerSession::deallocateUnused()
{
    if (unused.size() < UnusedBatch || PQtransactionStatus(conn) == PQTRANS_INERROR)
        return;
    QByteArray sql;
    for (const QByteArray &name : unused)
        sql += "DEALLOCATE " + name + ';';
    unused.clear();
    PQclear(PQexec(conn, sql.constData()));
}

std::unique_ptr<EngineStatement> PrepareOnServer(std::shared_ptr<ServerSession> session, const QString &sql,
                                                 bool traced)
{
    return std::make_unique<ServerStatement>(std::move(session), sql, traced);
}

qint64 ExecuteAndCommitOnServer(EngineStatement &statement)
{
    return static_cast<ServerStatement &>(statement).executeAndCommit();
}
