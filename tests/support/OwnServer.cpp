/*
 * Runs a PostgreSQL server for a test class through the script TEST_SERVER_SCRIPT names, and
 * points KELVANE_TEST_SERVER at it until destroyed. Script failures gather as text in failure_,
 * which OwnServerTest checks after the start and after each test. LostCommitAnswer relies on the
 * standby setting made here: its thread looks for a backend held up in its commit and terminates
 * it.
 */
#include "OwnServer.h"
#include "TestDatabase.h"

#include "platform/DbError.h"

#include <QCoreApplication>
#include <QFile>
#include <QProcess>
#include <QTest>

OwnServer::OwnServer()
{
    static int servers = 0;
    // The process id and the counter keep folders apart: the second server of process 812 gets a
    // name ending in 812-2.
    folder_ = QStringLiteral("/tmp/kelvane-own-server-%1-%2").arg(QCoreApplication::applicationPid()).arg(++servers);
    // Read before the variable is overwritten below, so that the destructor can put it back.
    shared_ = qgetenv("KELVANE_TEST_SERVER");
    run("start");
    QFile conninfo(folder_ + QStringLiteral("/conninfo"));
    if (failure_.isEmpty() && conninfo.open(QIODevice::ReadOnly))
        conninfo_ = QString::fromUtf8(conninfo.readAll()).trimmed();
    if (conninfo_.isEmpty() && failure_.isEmpty())
        failure_ = QStringLiteral("the server wrote no connection string");
    qputenv("KELVANE_TEST_SERVER", conninfo_.toUtf8());
    if (!failure_.isEmpty())
        return;
    try {
        Connection admin;
        admin.open(BookLocation::Server(conninfo_));
        // With no standby of this name, a synchronous commit stays waiting; the reload applies the
        // setting without a restart.
        admin.execute(QStringLiteral("ALTER SYSTEM SET synchronous_standby_names = 'never'"));
        admin.execute(QStringLiteral("SELECT pg_reload_conf()"));
    } catch (const DbError &error) {
        failure_ = error.text();
    }
}

OwnServer::~OwnServer()
{
    qputenv("KELVANE_TEST_SERVER", shared_);
    run("stop");
}

void OwnServer::stop()
{
    run("pause");
}

void OwnServer::start()
{
    run("resume");
}

void OwnServer::restart()
{
    stop();
    start();
}

LostCommitAnswer::LostCommitAnswer(const OwnServer &server)
{
    // Opened before the thread starts, so a failure to connect is thrown to the test. From then on
    // only the thread uses this connection.
    admin_.open(BookLocation::Server(server.conninfo()));
    breaker_ = std::thread([this] {
        try {
            // Looks up to 400 times, 25 ms apart, hence about ten seconds. The block is one
            // transaction, where activity statistics may come from a cached snapshot, so each
            // round clears it first.
            admin_.execute(QStringLiteral(
                "DO $$DECLARE waiting int; BEGIN FOR i IN 1..400 LOOP PERFORM pg_stat_clear_snapshot(); "
                "SELECT pid INTO waiting FROM pg_stat_activity WHERE wait_event = 'SyncRep'; "
                "IF waiting IS NOT NULL THEN PERFORM pg_terminate_backend(waiting); RETURN; END IF; "
                "PERFORM pg_sleep(0.025); END LOOP; END$$"));
        } catch (const DbError &) {
            // The test then finds its commit answered.
        }
    });
}

LostCommitAnswer::~LostCommitAnswer()
{
    // May wait out the whole search when no commit is caught; destroying a thread not yet joined
    // would end the program.
    breaker_.join();
}

void OwnServer::run(const char *command)
{
    QProcess script;
    script.setProcessChannelMode(QProcess::MergedChannels);
    script.start(QStringLiteral("bash"), {QStringLiteral(TEST_SERVER_SCRIPT), QLatin1String(command), folder_});
    const bool ended = script.waitForFinished(120000);
    // Appended, so a failed pause stays on record even when the resume after it succeeds.
    if (!ended || script.exitStatus() != QProcess::NormalExit || script.exitCode() != 0)
        failure_ += QStringLiteral("test-server.sh %1 failed: %2\n")
                        .arg(QLatin1String(command), QString::fromUtf8(script.readAll()));
}

void OwnServerTest::initTestCase()
{
    if (!TestDatabase::onServer())
        QSKIP("a behaviour of server books");
    server_ = std::make_unique<OwnServer>();
    QVERIFY2(server_->failure().isEmpty(), qPrintable(server_->failure()));
}

void OwnServerTest::cleanupTestCase()
{
    server_.reset();
}

void OwnServerTest::cleanup()
{
    if (server_)
        QVERIFY2(server_->failure().isEmpty(), qPrintable(server_->failure()));
}
