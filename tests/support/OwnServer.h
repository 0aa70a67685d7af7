#pragma once

#include "platform/Connection.h"

#include <QByteArray>
#include <QObject>
#include <QString>
#include <memory>
#include <thread>

// A PostgreSQL server of the test's own, in a folder of its own, which the
// test may stop and start again with its books while the run's shared server
// serves every other test. While it lives, TestDatabase makes its books on
// it (it stands in KELVANE_TEST_SERVER). A commit that asks for it (SET
// synchronous_commit = on) waits for a standby that never comes.
class OwnServer {
public:
    OwnServer();
    ~OwnServer();
    OwnServer(const OwnServer &) = delete;
    OwnServer &operator=(const OwnServer &) = delete;

    // Empty while all went well; else what failed, with the script's words.
    const QString &failure() const { return failure_; }
    // Stops the server as its administrator does (fast): every connection
    // to it is broken off. Its books stay.
    void stop();
    void start();
    void restart();
    // The server's own database, as its administrator reaches it.
    const QString &conninfo() const { return conninfo_; }

private:
    void run(const char *command);

    QString folder_;
    QString conninfo_;
    QByteArray shared_; // KELVANE_TEST_SERVER before this server stood in
    QString failure_;
};

// Breaks off, from a connection of its own, the first connection whose
// COMMIT waits for the standby: the server has committed that write, and
// its program gets no answer. Gives up after ten seconds.
class LostCommitAnswer {
public:
    explicit LostCommitAnswer(const OwnServer &server);
    ~LostCommitAnswer();
    LostCommitAnswer(const LostCommitAnswer &) = delete;
    LostCommitAnswer &operator=(const LostCommitAnswer &) = delete;

private:
    Connection admin_;
    std::thread breaker_;
};

// A test class whose every test runs on a server of its own (skipped on a
// book file); each test ends with the server as sound as it began.
class OwnServerTest : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void cleanupTestCase();
    void cleanup();

protected:
    std::unique_ptr<OwnServer> server_;
};
