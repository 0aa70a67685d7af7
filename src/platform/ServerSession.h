#pragma once

#include "platform/Engine.h"

#include <QByteArray>
#include <libpq-fe.h>
#include <memory>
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

// A result that is not what `expected` says becomes a DbError: refusals and
// type mismatches with the windows' numbers, a busy book as on a file book.
ServerResult CheckedResult(PGconn *conn, PGresult *raw, ExecStatusType expected);

// What a connection's statements share with it: a statement may outlive
// its connection (a recordset closed after the book), and then finds the
// session closed instead of a freed handle.
struct ServerSession {
    PGconn *conn = nullptr;
    EngineConnection::Trace trace;
    // Prepared statements no longer used, deallocated together at the next
    // prepare rather than one round trip each.
    std::vector<QByteArray> unused;

    // The connection, or DbError::NotAllowed once it is closed.
    PGconn *open() const;

    void deallocateUnused();

    static constexpr std::size_t UnusedBatch = 32;
};

// One named prepared statement on the session (`traced`: its runs reach the
// session's trace).
std::unique_ptr<EngineStatement> PrepareOnServer(std::shared_ptr<ServerSession> session, const QString &sql,
                                                 bool traced = true);
