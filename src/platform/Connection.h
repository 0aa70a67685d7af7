#pragma once

#include <QString>
#include <cstdint>
#include <memory>

struct sqlite3;

// The one connection to a database file. The program opens an existing
// file only; creating one is the database tool's job.
class Connection {
public:
    // ReadOnly: a reader beside the program's connection (a grid's own
    // picture of the book); it keeps the file's journal mode as it is.
    enum class Mode { OpenExisting, CreateNew, ReadOnly };

    Connection() = default;
    ~Connection();
    Connection(const Connection &) = delete;
    Connection &operator=(const Connection &) = delete;

    // Throws DbError with the engine's number and text when the file is
    // missing, unreadable or not a database.
    void open(const QString &path, Mode mode = Mode::OpenExisting);
    // Opens the file the other connection has open, read-only.
    void openReadOnlyBeside(const Connection &other);
    // Before closing, refreshes the planner's statistics of the tables this
    // connection used where they are missing or out of date (bounded work).
    void close();
    bool isOpen() const { return db_ != nullptr; }
    // A number of its own for each opening, 0 while closed: what was
    // prepared on the handle is valid only while this stays the same.
    std::uint64_t generation() const { return generation_; }

    void execute(const QString &sql);
    sqlite3 *handle() const;

    // Moves whenever a commit may have changed the file since the last look:
    // PRAGMA data_version tells of other connections' commits, the count of
    // rows changed through this connection and its schema version of its own.
    struct ChangeStamp {
        qint64 otherConnections = -1;
        qint64 thisConnection = -1;
        qint64 schema = -1;
        bool operator==(const ChangeStamp &) const = default;
    };
    ChangeStamp changeStamp() const;

private:
    sqlite3 *db_ = nullptr;
    std::uint64_t generation_ = 0;
};

// A write is one transaction: rolled back unless commit() was reached, so a
// refused store leaves nothing half-written.
class WriteTransaction {
public:
    explicit WriteTransaction(Connection &connection);
    ~WriteTransaction();
    WriteTransaction(const WriteTransaction &) = delete;
    WriteTransaction &operator=(const WriteTransaction &) = delete;
    void commit();

private:
    Connection &connection_;
    bool done_ = false;
};
