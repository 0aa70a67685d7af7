#pragma once

#include <libpq-fe.h>
#include <optional>
#include <string>
#include <vector>

// The plain libpq C API, the yardstick of the server figures: its own
// connection to the same book (the same conninfo and search path), results
// read as the server sends them (text), statements prepared once.
class RawServer {
public:
    explicit RawServer(const std::string &conninfo);
    ~RawServer();
    RawServer(const RawServer &) = delete;
    RawServer &operator=(const RawServer &) = delete;

    // Runs one or more statements; aborts the run on failure.
    void execute(const std::string &sql);
    // The first column of the first row of a one-off query, as text.
    std::string single(const std::string &sql);
    // A one-off statement with text values ($1, $2 ...), sent and answered
    // in one round trip (no statement kept); every value of the result read.
    void once(const std::string &sql, const std::vector<std::string> &values = {});
    // The same, the result handed over for the caller to read and clear.
    PGresult *query(const std::string &sql, const std::vector<std::string> &values = {});
    PGconn *handle() const { return conn_; }

private:
    PGconn *conn_ = nullptr;
};

class RawServerStatement {
public:
    RawServerStatement(const RawServer &server, const std::string &sql);
    ~RawServerStatement();
    RawServerStatement(const RawServerStatement &) = delete;
    RawServerStatement &operator=(const RawServerStatement &) = delete;

    void bind(int position, const std::string &text); // counts from 1
    void bind(int position, long long value);
    void bind(int position, double value);
    void bindNull(int position);
    // Runs with the values bound; the rows it returned, or the rows it changed.
    // Aborts the run on failure.
    long long run();
    PGresult *result() const { return result_; }

private:
    PGconn *conn_;
    std::string name_;
    std::vector<std::optional<std::string>> values_;
    PGresult *result_ = nullptr;
};

// Round trips made through RawServer and RawServerStatement so far.
long long RawRoundTrips();

// Reads every value of every row of a result (its length and first byte),
// so nothing is optimised away.
unsigned long long TouchResult(const PGresult *result);

[[noreturn]] void FailServer(PGconn *conn, const std::string &what);
