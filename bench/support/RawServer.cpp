/*
 * Runs SQL over libpq, with values and results as text, and ends the process with code 2 when a
 * checked request fails. RawServer sends one-off requests; RawServerStatement prepares one
 * statement on the same connection, keeps its bound values between runs and holds the latest
 * result. The connection must outlive its statements, because their destructor still sends a
 * request on it. A count shared by all connections goes up with each execute, single, query and
 * run, but not with preparing, describing or deallocating.
 */
#include "RawServer.h"

#include "ServerRecorder.h"

#include <cstdio>
#include <cstdlib>

void FailServer(PGconn *conn, const std::string &what)
{
    std::fprintf(stderr, "libpq failed (%s): %s\n", what.c_str(), conn ? PQerrorMessage(conn) : "no connection");
    std::exit(2);
}

namespace {

// Hands the result back for the caller to clear. libpq reports a null result as a fatal error, so
// a lost connection fails here too.
PGresult *Checked(PGconn *conn, PGresult *result, const std::string &what)
{
    const ExecStatusType status = PQresultStatus(result);
    if (status != PGRES_COMMAND_OK && status != PGRES_TUPLES_OK) {
        PQclear(result);
        FailServer(conn, what);
    }
    return result;
}

// Counts across all connections, so the names raw1, raw2 and so on do not clash on a shared one.
int Statements = 0;
long long RoundTrips = 0;

} // namespace

RawServer::RawServer(const std::string &conninfo)
{
    // Keeps this connection out of the recorder's list, so its calls are not taken for the
    // program's.
    conn_ = ServerRecorder::ConnectUnrecorded(conninfo);
    if (PQstatus(conn_) != CONNECTION_OK)
        FailServer(conn_, "connect");
    PQsetClientEncoding(conn_, "UTF8");
    // The server's notices ("drop cascades to ...") are not figures.
    PQsetNoticeProcessor(conn_, [](void *, const char *) {}, nullptr);
    execute("SET DateStyle = ISO, YMD; SET extra_float_digits = 1");
}

RawServer::~RawServer()
{
    PQfinish(conn_);
}

long long RawRoundTrips()
{
    return RoundTrips;
}

void RawServer::execute(const std::string &sql)
{
    ++RoundTrips;
    PQclear(Checked(conn_, PQexec(conn_, sql.c_str()), sql));
}

std::string RawServer::single(const std::string &sql)
{
    ++RoundTrips;
    PGresult *result = Checked(conn_, PQexec(conn_, sql.c_str()), sql);
    // A result without rows and a NULL value both give an empty string.
    std::string value = PQntuples(result) > 0 ? PQgetvalue(result, 0, 0) : "";
    PQclear(result);
    return value;
}

void RawServer::once(const std::string &sql, const std::vector<std::string> &values)
{
    PGresult *result = query(sql, values);
    static volatile unsigned long long sink;
    // A write to a volatile must be kept, and with it the reads that made up the sum.
    sink = sink + TouchResult(result);
    PQclear(result);
}

PGresult *RawServer::query(const std::string &sql, const std::vector<std::string> &values)
{
    std::vector<const char *> pointers;
    for (const std::string &value : values)
        pointers.push_back(value.c_str());
    ++RoundTrips;
    // Null types leave the server to infer them; null formats and the final 0 mean text both ways.
    PGresult *result =
        PQexecParams(conn_, sql.c_str(), int(pointers.size()), nullptr, pointers.data(), nullptr, nullptr, 0);
    return Checked(conn_, result, sql);
}

RawServerStatement::RawServerStatement(const RawServer &server, const std::string &sql)
    : conn_(server.handle()), name_("raw" + std::to_string(++Statements))
{
    PGresult *prepared = Checked(conn_, PQprepare(conn_, name_.c_str(), sql.c_str(), 0, nullptr), sql);
    PQclear(prepared);
    // The server tells how many parameters the statement has, and each slot starts out as NULL.
    PGresult *described = Checked(conn_, PQdescribePrepared(conn_, name_.c_str()), sql);
    values_.resize(std::size_t(PQnparams(described)));
    PQclear(described);
}

RawServerStatement::~RawServerStatement()
{
    PQclear(result_);
    PQclear(PQexec(conn_, ("DEALLOCATE " + name_).c_str()));
}

void RawServerStatement::bind(int position, const std::string &text)
{
    // Position 0 or one past the last parameter makes at() throw.
    values_.at(std::size_t(position - 1)) = text;
}

void RawServerStatement::bindNull(int position)
{
    values_.at(std::size_t(position - 1)).reset();
}

void RawServerStatement::bind(int position, long long value)
{
    bind(position, std::to_string(value));
}

void RawServerStatement::bind(int position, double value)
{
    char text[32];
    // 17 significant digits bring any finite double back unchanged: 0.1 goes out as
    // 0.10000000000000001.
    std::snprintf(text, sizeof text, "%.17g", value);
    bind(position, std::string(text));
}

long long RawServerStatement::run()
{
    std::vector<const char *> pointers;
    for (const std::optional<std::string> &value : values_)
        pointers.push_back(value ? value->c_str() : nullptr);
    // Frees the previous result, so a pointer got earlier from result() is no longer valid.
    PQclear(result_);
    ++RoundTrips;
    result_ = Checked(conn_,
                      PQexecPrepared(conn_, name_.c_str(), int(pointers.size()), pointers.data(), nullptr, nullptr, 0),
                      name_);
    if (PQresultStatus(result_) == PGRES_TUPLES_OK)
        return PQntuples(result_);
    // An UPDATE of seven rows gives "7"; a command without a row count gives an empty string,
    // which reads as 0.
    return std::atoll(PQcmdTuples(result_));
}

unsigned long long TouchResult(const PGresult *result)
{
    unsigned long long sum = 0;
    const int rows = PQntuples(result);
    const int columns = PQnfields(result);
    for (int row = 0; row < rows; ++row)
        for (int column = 0; column < columns; ++column)
            sum += (unsigned long long)PQgetlength(result, row, column)
                   + (unsigned char)PQgetvalue(result, row, column)[0];
    return sum;
}
