#pragma once

#include "platform/Engine.h"

class DbError;

#include <QByteArray>
#include <cstdint>
#include <functional>
#include <libpq-fe.h>
#include <memory>
#include <optional>
#include <utility>
#include <vector>

// How long a write waits for the book's write lock or a row another desk
// holds, as the file engine waits for its lock.
constexpr int ServerLockTimeoutMs = 5000;

// A libpq result, cleared when it goes.
struct ServerResult {
    PGresult *result = nullptr;
    explicit ServerResult(PGresult *r = nullptr) : result(r) {}
    ~ServerResult() { PQclear(result); }
    ServerResult(const ServerResult &) = delete;
    ServerResult &operator=(const ServerResult &) = delete;
    ServerResult(ServerResult &&other) noexcept : result(other.result) { other.result = nullptr; }
    ServerResult &operator=(ServerResult &&other) noexcept
    {
        std::swap(result, other.result);
        return *this;
    }
};

// The name under which every connection to the server holds the read of a
// table's column list prepared: made ready as the connection starts and
// again as a reader is kept, it costs a grid's count no parsing or planning
// on the server. Its one parameter is the quoted table name; its rows give
// each column's name and type, in order.
extern const char ColumnListStatement[];
// The request that prepares it.
QByteArray PrepareColumnList();

// A result that is not what `expected` says becomes a DbError: refusals and
// type mismatches with the windows' numbers, a busy book as on a file book,
// and whatever broke the connection off as DbError::connectionLost().
ServerResult CheckedResult(PGconn *conn, PGresult *raw, ExecStatusType expected);

// The connection broke off: the server's text, as connectionLost().
DbError LostConnection(PGconn *conn);

// What a connection's statements share with it: a statement may outlive
// its connection (a recordset closed after the book), and then finds the
// session closed instead of a freed handle.
struct ServerSession {
    PGconn *conn = nullptr;
    // Moves with every new connection to the server: what was prepared on
    // an earlier one went with it and is prepared again at its next run.
    std::uint64_t epoch = 0;
    // Makes the connection anew after the server broke it off, or throws
    // why it cannot now; set by the connection while it lives.
    std::function<void()> reconnect;
    EngineConnection::Trace trace;
    // Prepared statements no longer used, deallocated together at the next
    // prepare rather than one round trip each.
    std::vector<QByteArray> unused;
    // A request the next statement sends ahead of itself, in its round
    // trip: a picture's BEGIN, due at the picture's first read.
    QByteArray dueFirst;
    // A read the next statement sends along, in its round trip, its answer
    // kept for the one who asked for it: a grid's column list, read with its
    // count rather than a round trip before it.
    struct SideRead {
        const char *statement; // held prepared on every connection
        QByteArray parameter;
        ServerResult answer;
        bool answered = false;
    };
    std::optional<SideRead> sideRead;
    bool sideReadDue() const { return sideRead && !sideRead->answered; }
    // Reads bound and waiting to go along with the next read, each then
    // holding its rows (a grid's first screen sent with its count).
    std::vector<EngineStatement *> riders;

    // The connection, or DbError::NotAllowed once it is closed.
    PGconn *open() const;
    // The connection for the next request: one that the server broke off
    // since the last request (a restart, a stop) is made anew first.
    PGconn *ready();

    void deallocateUnused();

    static constexpr std::size_t UnusedBatch = 32;
};

// One named prepared statement on the session (`traced`: its runs reach the
// session's trace).
std::unique_ptr<EngineStatement> PrepareOnServer(std::shared_ptr<ServerSession> session, const QString &sql,
                                                 bool traced = true);

// Runs `statement`, one of PrepareOnServer's that returns no rows, and then
// COMMIT, sent together in one pipeline: one round trip for both. A failure
// of the statement skips the COMMIT and leaves the transaction to be rolled
// back; a connection lost before the COMMIT's answer is told as lost, since
// the server may have committed.
qint64 ExecuteAndCommitOnServer(EngineStatement &statement);
