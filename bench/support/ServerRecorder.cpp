/*
 * Defines functions under libpq's own names, so that the program's calls arrive here, are noted,
 * and go on to the real functions. Program follows the open connections and their prepared
 * statements at all times; Taken gathers the calls made between Start and Stop, with the time
 * spent waiting. Start also readies a mirror connection for each program connection, on which
 * Replay later repeats the taken calls in order. All of this is global state without locks, so
 * recorded calls must not overlap between threads.
 */
#include "ServerRecorder.h"

#include "RawServer.h"

#include <dlfcn.h>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <algorithm>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <utility>
#include <vector>

namespace {

template <typename Function>
Function Real(const char *name)
{
    // RTLD_NEXT looks past this module to the next definition of the name, which is libpq's. A
    // plain call by name would come back to the wrapper and recurse without end.
    void *found = dlsym(RTLD_NEXT, name);
    if (!found) {
        std::fprintf(stderr, "ServerRecorder: libpq has no %s\n", name);
        std::exit(2);
    }
    return reinterpret_cast<Function>(found);
}

using ConnectFunction = PGconn *(*)(const char *);
using FinishFunction = void (*)(PGconn *);
using ExecFunction = PGresult *(*)(PGconn *, const char *);
using PrepareFunction = PGresult *(*)(PGconn *, const char *, const char *, int, const Oid *);
using ExecPreparedFunction = PGresult *(*)(PGconn *, const char *, int, const char *const *, const int *,
                                           const int *, int);

// The static makes the lookup happen once, at the first call; the functions below do the same.
ConnectFunction RealConnect() { static const auto f = Real<ConnectFunction>("PQconnectdb"); return f; }
FinishFunction RealFinish() { static const auto f = Real<FinishFunction>("PQfinish"); return f; }
ExecFunction RealExec() { static const auto f = Real<ExecFunction>("PQexec"); return f; }
PrepareFunction RealPrepare() { static const auto f = Real<PrepareFunction>("PQprepare"); return f; }
ExecPreparedFunction RealExecPrepared()
{
    static const auto f = Real<ExecPreparedFunction>("PQexecPrepared");
    return f;
}
// A pipeline's parts: sent without waiting, answered together after the sync.
using SendPrepareFunction = int (*)(PGconn *, const char *, const char *, int, const Oid *);
using SendQueryPreparedFunction = int (*)(PGconn *, const char *, int, const char *const *, const int *, const int *,
                                          int);
using SendQueryParamsFunction = int (*)(PGconn *, const char *, int, const Oid *, const char *const *, const int *,
                                        const int *, int);
using SyncFunction = int (*)(PGconn *);
using SendFunction = int (*)(PGconn *, const char *);
using GetResultFunction = PGresult *(*)(PGconn *);
SendPrepareFunction RealSendPrepare() { static const auto f = Real<SendPrepareFunction>("PQsendPrepare"); return f; }
SendQueryPreparedFunction RealSendQueryPrepared()
{
    static const auto f = Real<SendQueryPreparedFunction>("PQsendQueryPrepared");
    return f;
}
SendQueryParamsFunction RealSendQueryParams()
{
    static const auto f = Real<SendQueryParamsFunction>("PQsendQueryParams");
    return f;
}
SendFunction RealSend() { static const auto f = Real<SendFunction>("PQsendQuery"); return f; }
SyncFunction RealSync() { static const auto f = Real<SyncFunction>("PQpipelineSync"); return f; }
GetResultFunction RealGetResult() { static const auto f = Real<GetResultFunction>("PQgetResult"); return f; }

// Holds copies of the strings and values, because the program's own buffers may be gone by the
// time of the replay.
struct Call {
    // A pipeline is its Send calls, then a Sync: one round trip.
    // An Answered later is sent and not waited for (a reader made ready as
    // it is kept); its answers are read before the connection's next call.
    enum Kind {
        Connect,
        Finish,
        Exec,
        Prepare,
        ExecPrepared,
        SendPrepare,
        SendQueryPrepared,
        SendQuery,
        Sync,
        AnsweredLater
    } kind;
    // Serves as a key to find the mirror. The connection may be closed by then, so the pointer
    // must not be followed.
    PGconn *conn;
    std::string text; // conninfo, SQL, or the prepared statement's name
    std::string sql;  // of a Prepare
    // An empty optional is a NULL, which differs from an empty string.
    std::vector<std::optional<std::string>> values;
    // One entry per value: 1 for binary, 0 for text.
    std::vector<int> formats;
    double ms = 0; // how long the program waited in it
};

// A connection of the program, as far as the mirrors need to know it.
struct ProgramConnection {
    std::string conninfo;
    // Kept so that a mirror opened later can be given the same statements.
    std::map<std::string, std::string> prepared; // name -> SQL
};

// A second connection that stands in for one of the program's. It owns its connection, so erasing
// or replacing an entry of Mirrors closes it. The names in prepared tell Start which statements it
// still lacks.
struct Mirror {
    PGconn *conn = nullptr;
    std::set<std::string> prepared;
    bool answersDue = false; // of an Answered later
    ~Mirror() { RealFinish()(conn); }
};

// Kept up to date even while nothing is being taken, since connections opened and statements
// prepared before Start are needed by the calls after it.
std::map<PGconn *, ProgramConnection> Program;
// The key is the program's connection, not the mirror's own.
std::map<PGconn *, std::unique_ptr<Mirror>> Mirrors;
std::vector<Call> Taken;
bool Taking = false;
// Set while ConnectUnrecorded connects, so the new connection stays out of Program; later calls on
// it are then passed on without being noted.
bool Unrecorded = false;
// Inside one of libpq's waiting calls, which makes its own calls to the
// pipeline's parts through the same names: those are not the program's.
bool InsideCall = false;
// Replay sets this to zero as it begins. Refused requests and calls without a mirror raise it.
int Failures = 0;
std::chrono::steady_clock::duration InCalls{};

// Adds the time of a taken call to InCalls.
// Adds the time of a taken call to InCalls and to the call taken last.
template <typename Function>
auto Timed(bool taken, Function &&function)
{
    const auto inside = [&] {
        InsideCall = true;
        // The result is held in a variable so that the flag can be lowered before returning.
        auto result = function();
        InsideCall = false;
        return result;
    };
    if (!taken)
        return inside();
    const auto start = std::chrono::steady_clock::now();
    auto result = inside();
    const auto spent = std::chrono::steady_clock::now() - start;
    InCalls += spent;
    // The wrappers add their call to Taken before they come here, so the last entry is the one
    // being timed.
    if (!Taken.empty())
        Taken.back().ms = std::chrono::duration<double, std::milli>(spent).count();
    return result;
}

// A mirror needs the names alone, while a program connection keeps the SQL too. These two
// overloads let FollowPrepared work on either container.
void Add(std::set<std::string> &prepared, const std::string &name, const std::string &)
{
    prepared.insert(name);
}

void Add(std::map<std::string, std::string> &prepared, const std::string &name, const std::string &sql)
{
    prepared[name] = sql;
}

bool StartsWith(const std::string &text, std::size_t at, const char *prefix)
{
    // When the text is shorter than the prefix, compare looks at what there is and reports a
    // difference, so no length check is needed.
    return text.compare(at, std::char_traits<char>::length(prefix), prefix) == 0;
}

// What a request of statements separated by ";" does to the statements its
// connection holds prepared: "DEALLOCATE name" and "DEALLOCATE ALL" take
// them away, "PREPARE name(types) AS sql" adds one.
template <typename Names>
void FollowPrepared(const std::string &request, Names &prepared)
{
    // "DEALLOCATE s1; PREPARE s2(int) AS SELECT 1" first removes s1, then steps past the semicolon
    // and the space and adds s2 with "SELECT 1". The words are matched in upper case with single
    // spaces, so requests must be written that way to be followed.
    for (std::size_t at = 0; at < request.size();) {
        at = request.find_first_not_of(' ', at);
        if (at == std::string::npos)
            break;
        // Without a further semicolon find gives npos, and the minimum turns that into the end of
        // the request.
        const std::size_t end = std::min(request.find(';', at), request.size());
        const std::string statement = request.substr(at, end - at);
        if (statement == "DEALLOCATE ALL") {
            prepared.clear();
        } else if (StartsWith(statement, 0, "DEALLOCATE ")) {
            prepared.erase(statement.substr(std::strlen("DEALLOCATE ")));
        } else if (StartsWith(statement, 0, "PREPARE ")) {
            const std::size_t nameStart = std::strlen("PREPARE ");
            // The name ends at a bracket or a space, so "s2(int) AS" and "s2 AS" both give s2.
            const std::size_t nameEnd = statement.find_first_of("( ", nameStart);
            const std::size_t as = statement.find(" AS ", nameEnd);
            if (nameEnd != std::string::npos && as != std::string::npos)
                Add(prepared, statement.substr(nameStart, nameEnd - nameStart), statement.substr(as + 4));
        }
        at = end + 1;
    }
}

std::unique_ptr<Mirror> OpenMirror(const std::string &conninfo)
{
    auto mirror = std::make_unique<Mirror>();
    // Connects through the real function, so the mirror does not enter Program as one of the
    // program's connections.
    mirror->conn = RealConnect()(conninfo.c_str());
    if (PQstatus(mirror->conn) != CONNECTION_OK)
        FailServer(mirror->conn, "connect a mirror");
    PQsetClientEncoding(mirror->conn, "UTF8");
    PQsetNoticeProcessor(mirror->conn, [](void *, const char *) {}, nullptr);
    // As the program's connections wait for a lock, never for ever.
    PQclear(RealExec()(mirror->conn, "SET lock_timeout = 5000"));
    return mirror;
}

// Takes over the result: checks it, reads its values and clears it. A refusal is counted and the
// replay goes on, unlike RawServer, which ends the process.
void Settle(PGconn *conn, PGresult *result, const std::string &what)
{
    const ExecStatusType status = PQresultStatus(result);
    // An empty request is the program's own (it waits for the server's notes with one).
    if (status != PGRES_COMMAND_OK && status != PGRES_TUPLES_OK && status != PGRES_EMPTY_QUERY) {
        // All failures are counted, but the first three alone are printed, so one early refusal
        // does not flood the output with those that follow from it.
        if (++Failures <= 3)
            std::fprintf(stderr, "ServerRecorder: a mirror refused %s (%s): %s\n", what.c_str(), PQresStatus(status),
                         result ? PQresultErrorMessage(result) : PQerrorMessage(conn));
    }
    static volatile unsigned long long sink;
    // Reading each value makes the replay do the work of a reader, not just of a sender.
    sink = sink + TouchResult(result);
    PQclear(result);
}

// The values of a call, as the program bound them.
void TakeValues(Call &call, int nParams, const char *const *paramValues, const int *paramLengths,
                const int *paramFormats)
{
    for (int i = 0; i < nParams; ++i) {
        // A null format array means that all values are text.
        const bool binary = paramFormats && paramFormats[i];
        call.formats.push_back(binary ? 1 : 0);
        if (!paramValues[i])
            call.values.emplace_back();
        else if (binary)
            call.values.emplace_back(std::string(paramValues[i], std::size_t(paramLengths[i])));
        else
            call.values.emplace_back(std::string(paramValues[i]));
    }
}

// The parallel arrays that libpq expects. The pointers lead into the Call they were made from,
// which must outlive them.
struct BoundValues {
    std::vector<const char *> values;
    std::vector<int> lengths;
};

BoundValues ValuesOf(const Call &call)
{
    BoundValues bound;
    for (const std::optional<std::string> &value : call.values) {
        // data() is also closed by a zero, so the same pointer serves text values, for which libpq
        // ignores the length.
        bound.values.push_back(value ? value->data() : nullptr);
        bound.lengths.push_back(value ? int(value->size()) : 0);
    }
    return bound;
}

// Calls that do not wait for the server.
bool IsSend(Call::Kind kind)
{
    // Calls leaves these out of its count: a pipeline is counted by its Sync.
    return kind == Call::SendPrepare || kind == Call::SendQueryPrepared || kind == Call::SendQuery
           || kind == Call::AnsweredLater;
}

// A mirror's pipeline sent, its answers read to the sync.
void SyncMirror(PGconn *conn)
{
    RealSync()(conn);
    for (;;) {
        PGresult *result = RealGetResult()(conn);
        // In a pipeline a null marks the end of one statement's results, not of all of them, so
        // the loop goes on until the sync result arrives.
        if (!result)
            continue;
        if (PQresultStatus(result) == PGRES_PIPELINE_SYNC) {
            PQclear(result);
            break;
        }
        Settle(conn, result, "a pipeline's statement");
    }
    // Pipeline mode can be left once its results are read, and PQexec is refused while it is on.
    PQexitPipelineMode(conn);
}

Mirror *MirrorOf(PGconn *conn)
{
    const auto found = Mirrors.find(conn);
    return found == Mirrors.end() ? nullptr : found->second.get();
}

} // namespace

extern "C" {

PGconn *PQconnectdb(const char *conninfo)
{
    // Timed here and not through Timed, because the entry needs the new connection as its key and
    // so cannot be added beforehand.
    const auto start = std::chrono::steady_clock::now();
    PGconn *conn = RealConnect()(conninfo);
    const auto spent = std::chrono::steady_clock::now() - start;
    if (!Unrecorded && conn) {
        // Assigning replaces whatever was kept for an earlier connection at the same address.
        Program[conn] = ProgramConnection{conninfo, {}};
        if (Taking) {
            InCalls += spent;
            Taken.push_back({Call::Connect, conn, conninfo, {}, {}, {}});
            Taken.back().ms = std::chrono::duration<double, std::milli>(spent).count();
        }
    }
    return conn;
}

void PQfinish(PGconn *conn)
{
    // The erase comes first in the condition so that it happens even when nothing is being taken.
    // It also comes before the real close, after which the address may be used again.
    if (Program.erase(conn) && Taking)
        Taken.push_back({Call::Finish, conn, {}, {}, {}, {}});
    RealFinish()(conn);
}

PGresult *PQexec(PGconn *conn, const char *query)
{
    const auto program = Program.find(conn);
    const bool taken = Taking && program != Program.end();
    if (program != Program.end()) {
        // Done whether or not calls are being taken, so that a DEALLOCATE before Start is not
        // missed.
        FollowPrepared(query, program->second.prepared);
        if (Taking)
            Taken.push_back({Call::Exec, conn, query, {}, {}, {}});
    }
    return Timed(taken, [&] { return RealExec()(conn, query); });
}

PGresult *PQprepare(PGconn *conn, const char *stmtName, const char *query, int nParams, const Oid *paramTypes)
{
    const auto program = Program.find(conn);
    const bool taken = Taking && program != Program.end();
    if (program != Program.end()) {
        // The newest SQL under a name wins; the empty name is the unnamed statement.
        program->second.prepared[stmtName] = query;
        if (Taking)
            Taken.push_back({Call::Prepare, conn, stmtName, query, {}, {}});
    }
    return Timed(taken, [&] { return RealPrepare()(conn, stmtName, query, nParams, paramTypes); });
}

PGresult *PQexecPrepared(PGconn *conn, const char *stmtName, int nParams, const char *const *paramValues,
                         const int *paramLengths, const int *paramFormats, int resultFormat)
{
    // Running a statement changes nothing in Program, so there is nothing to do here unless calls
    // are being taken.
    const bool taken = Taking && Program.count(conn);
    if (taken) {
        Call call{Call::ExecPrepared, conn, stmtName, {}, {}, {}};
        TakeValues(call, nParams, paramValues, paramLengths, paramFormats);
        Taken.push_back(std::move(call));
    }
    return Timed(taken, [&] {
        return RealExecPrepared()(conn, stmtName, nParams, paramValues, paramLengths, paramFormats, resultFormat);
    });
}

int PQsendPrepare(PGconn *conn, const char *stmtName, const char *query, int nParams, const Oid *paramTypes)
{
    const auto program = Program.find(conn);
    // While PQprepare is at work the statement is already noted, so a nested call is simply passed
    // on.
    if (program != Program.end() && !InsideCall) {
        program->second.prepared[stmtName] = query;
        if (Taking)
            Taken.push_back({Call::SendPrepare, conn, stmtName, query, {}, {}});
    }
    return RealSendPrepare()(conn, stmtName, query, nParams, paramTypes);
}

int PQsendQueryPrepared(PGconn *conn, const char *stmtName, int nParams, const char *const *paramValues,
                        const int *paramLengths, const int *paramFormats, int resultFormat)
{
    // A send gets no time of its own and keeps 0 ms; the wait for its answers goes to the sync
    // that follows.
    if (Taking && !InsideCall && Program.count(conn)) {
        Call call{Call::SendQueryPrepared, conn, stmtName, {}, {}, {}};
        TakeValues(call, nParams, paramValues, paramLengths, paramFormats);
        Taken.push_back(std::move(call));
    }
    return RealSendQueryPrepared()(conn, stmtName, nParams, paramValues, paramLengths, paramFormats, resultFormat);
}

int PQsendQueryParams(PGconn *conn, const char *command, int nParams, const Oid *paramTypes,
                      const char *const *paramValues, const int *paramLengths, const int *paramFormats,
                      int resultFormat)
{
    if (Taking && !InsideCall && Program.count(conn)) {
        // The text here is the SQL itself. The statement has no name, so nothing is added to the
        // prepared ones.
        Call call{Call::SendQuery, conn, command, {}, {}, {}};
        TakeValues(call, nParams, paramValues, paramLengths, paramFormats);
        Taken.push_back(std::move(call));
    }
    return RealSendQueryParams()(conn, command, nParams, paramTypes, paramValues, paramLengths, paramFormats,
                                 resultFormat);
}

int PQsendQuery(PGconn *conn, const char *query)
{
    const auto program = Program.find(conn);
    if (program != Program.end() && !InsideCall) {
        // Such a request may prepare or deallocate statements just as PQexec does, so it is
        // followed in the same way.
        FollowPrepared(query, program->second.prepared);
        if (Taking)
            Taken.push_back({Call::AnsweredLater, conn, query, {}, {}, {}});
    }
    return RealSend()(conn, query);
}

int PQpipelineSync(PGconn *conn)
{
    // Noted before it is sent, so that it is the last entry when the answers are read.
    if (Taking && !InsideCall && Program.count(conn))
        Taken.push_back({Call::Sync, conn, {}, {}, {}, {}});
    return RealSync()(conn);
}

// The wait for a pipeline's answers, added to its sync.
PGresult *PQgetResult(PGconn *conn)
{
    // Outside a pipeline the answers belong to a request answered later, and reading them is not
    // timed.
    const bool taken = Taking && !InsideCall && PQpipelineStatus(conn) != PQ_PIPELINE_OFF && Program.count(conn);
    if (!taken)
        return RealGetResult()(conn);
    const auto start = std::chrono::steady_clock::now();
    PGresult *result = RealGetResult()(conn);
    const auto spent = std::chrono::steady_clock::now() - start;
    InCalls += spent;
    // Added, not assigned, since one sync has many results: waits of 2, 0.5 and 0.5 ms make 3 ms.
    // This relies on the program making no other recorded call before it has read them.
    if (!Taken.empty())
        Taken.back().ms += std::chrono::duration<double, std::milli>(spent).count();
    return result;
}

} // extern "C"

PGconn *ServerRecorder::ConnectUnrecorded(const std::string &conninfo)
{
    Unrecorded = true;
    PGconn *conn = PQconnectdb(conninfo.c_str());
    Unrecorded = false;
    return conn;
}

void ServerRecorder::Start()
{
    // Stays off until the old calls are cleared and the mirrors are ready, so that none of the
    // preparation counts.
    Taking = false;
    Taken.clear();
    InCalls = {};
    for (auto mirror = Mirrors.begin(); mirror != Mirrors.end();)
        mirror = Program.count(mirror->first) ? std::next(mirror) : Mirrors.erase(mirror);
    for (const auto &[conn, program] : Program) {
        // The lookup creates an empty entry for a connection without a mirror, and the next step
        // fills it. Mirrors from an earlier round are used again.
        std::unique_ptr<Mirror> &mirror = Mirrors[conn];
        if (!mirror)
            mirror = OpenMirror(program.conninfo);
        for (const auto &[name, sql] : program.prepared)
            if (mirror->prepared.insert(name).second)
                Settle(mirror->conn, RealPrepare()(mirror->conn, name.c_str(), sql.c_str(), 0, nullptr), name);
    }
    Taking = true;
}

double ServerRecorder::CallMilliseconds()
{
    // The sum of the waits in taken calls. Start sets it to zero, Stop leaves it as it is, and
    // replaying adds nothing to it.
    return std::chrono::duration<double, std::milli>(InCalls).count();
}

void ServerRecorder::Stop()
{
    Taking = false;
}

int ServerRecorder::Calls()
{
    // Counts round trips: one prepare and two runs sent in a pipeline with their Sync make 1, and
    // a PQexec after them makes 2. Closing a connection counts as none.
    int calls = 0;
    for (const Call &call : Taken)
        calls += call.kind == Call::Finish || IsSend(call.kind) ? 0 : 1;
    return calls;
}

void ServerRecorder::Replay()
{
    // Recording is paused and put back at the end, so a replay leaves it as it was.
    const bool taking = Taking;
    Taking = false;
    Failures = 0;
    for (const Call &call : Taken) {
        if (call.kind == Call::Connect) {
            // The new mirror is opened first; the assignment then closes any older one kept under
            // the same address.
            Mirrors[call.conn] = OpenMirror(call.text);
            continue;
        }
        if (call.kind == Call::Finish) {
            Mirrors.erase(call.conn);
            continue;
        }
        Mirror *mirror = MirrorOf(call.conn);
        // Without a mirror the call cannot be repeated. Counting it makes an incomplete replay
        // visible through ReplayFailures.
        if (!mirror) {
            ++Failures;
            continue;
        }
        // The exchange reads the flag and lowers it in one step. libpq accepts no new request
        // until the earlier answers are read to the closing null, so they are drained before
        // whatever comes next.
        if (std::exchange(mirror->answersDue, false))
            while (PGresult *answer = RealGetResult()(mirror->conn))
                Settle(mirror->conn, answer, "a request answered later");
        switch (call.kind) {
        case Call::AnsweredLater:
            // Keeps the mirror's names true to what it holds, because the next Start relies on
            // them.
            FollowPrepared(call.text, mirror->prepared);
            RealSend()(mirror->conn, call.text.c_str());
            mirror->answersDue = true;
            break;
        case Call::Exec:
            FollowPrepared(call.text, mirror->prepared);
            Settle(mirror->conn, RealExec()(mirror->conn, call.text.c_str()), call.text);
            break;
        case Call::Prepare:
            // Noted so that the next Start does not prepare the same name again.
            mirror->prepared.insert(call.text);
            Settle(mirror->conn, RealPrepare()(mirror->conn, call.text.c_str(), call.sql.c_str(), 0, nullptr), call.text);
            break;
        case Call::ExecPrepared: {
            const BoundValues bound = ValuesOf(call);
            Settle(mirror->conn, RealExecPrepared()(mirror->conn, call.text.c_str(), int(bound.values.size()),
                                                    bound.values.data(), bound.lengths.data(), call.formats.data(), 0),
                   call.text);
            break;
        }
        case Call::SendPrepare:
        case Call::SendQueryPrepared:
        case Call::SendQuery: {
            // The first send of a group turns pipeline mode on and later ones find it on;
            // SyncMirror turns it off again. Entering needs an idle connection, which the draining
            // above provides.
            if (PQpipelineStatus(mirror->conn) == PQ_PIPELINE_OFF)
                PQenterPipelineMode(mirror->conn);
            const BoundValues bound = ValuesOf(call);
            if (call.kind == Call::SendPrepare) {
                mirror->prepared.insert(call.text);
                // No answer is read here. Refusals come to light when SyncMirror settles the
                // results.
                RealSendPrepare()(mirror->conn, call.text.c_str(), call.sql.c_str(), 0, nullptr);
            } else if (call.kind == Call::SendQueryPrepared) {
                RealSendQueryPrepared()(mirror->conn, call.text.c_str(), int(bound.values.size()), bound.values.data(),
                                        bound.lengths.data(), call.formats.data(), 0);
            } else {
                RealSendQueryParams()(mirror->conn, call.text.c_str(), int(bound.values.size()), nullptr,
                                      bound.values.data(), bound.lengths.data(), call.formats.data(), 0);
            }
            break;
        }
        case Call::Sync:
            SyncMirror(mirror->conn);
            break;
        default:
            // Connect and Finish were dealt with before the switch, so there is nothing left for
            // them to do.
            break;
        }
    }
    Taking = taking;
}

std::vector<std::string> ServerRecorder::Describe()
{
    // Maps names to SQL so that a run can be shown with its statement. insert keeps the first SQL
    // found for a name that several connections share, while prepares among the taken calls
    // overwrite it.
    std::map<std::string, std::string> statements;
    for (const auto &[conn, program] : Program)
        statements.insert(program.prepared.begin(), program.prepared.end());
    for (const Call &call : Taken)
        if (call.kind == Call::Prepare || call.kind == Call::SendPrepare)
            statements[call.text] = call.sql;
    std::vector<std::string> lines;
    for (const Call &call : Taken) {
        char conn[64];
        // 1.25 ms prints as "   1.250 ms", padded to eight places so that the lines align.
        std::snprintf(conn, sizeof conn, "%8.3f ms %p ", call.ms, static_cast<void *>(call.conn));
        switch (call.kind) {
        case Call::Connect: lines.push_back(conn + std::string("connect")); break;
        case Call::Finish: lines.push_back(conn + std::string("finish")); break;
        case Call::Exec: lines.push_back(conn + std::string("exec ") + call.text); break;
        case Call::Prepare: lines.push_back(conn + std::string("prepare ") + call.text + ": " + call.sql); break;
        case Call::SendPrepare:
            lines.push_back(conn + std::string("  send prepare ") + call.text + ": " + call.sql);
            break;
        case Call::SendQuery: lines.push_back(conn + std::string("  send ") + call.text); break;
        case Call::AnsweredLater: lines.push_back(conn + std::string("send, answered later: ") + call.text); break;
        case Call::Sync: lines.push_back(conn + std::string("sync: the pipeline's answers")); break;
        case Call::ExecPrepared:
        case Call::SendQueryPrepared: {
            std::string values;
            // The values 7 and NULL print as [7, NULL].
            for (const std::optional<std::string> &value : call.values)
                values += (values.empty() ? "" : ", ") + (value ? *value : std::string("NULL"));
            const char *run = call.kind == Call::ExecPrepared ? "run " : "  send run ";
            // A name with no known SQL, such as one since deallocated, gives an empty text after
            // the colon.
            lines.push_back(conn + std::string(run) + call.text + " [" + values + "]: " + statements[call.text]);
            break;
        }
        }
    }
    return lines;
}

void ServerRecorder::CloseMirrors()
{
    Taking = false;
    // The calls go together with the mirrors, without which they could not be replayed.
    Taken.clear();
    Mirrors.clear();
}

int ServerRecorder::ReplayFailures()
{
    return Failures;
}
