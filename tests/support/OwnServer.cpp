#include "OwnServer.h"

#include <QCoreApplication>
#include <QFile>
#include <QProcess>

OwnServer::OwnServer()
{
    static int servers = 0;
    folder_ = QStringLiteral("/tmp/kelvane-own-server-%1-%2").arg(QCoreApplication::applicationPid()).arg(++servers);
    shared_ = qgetenv("KELVANE_TEST_SERVER");
    run("start");
    QFile conninfo(folder_ + QStringLiteral("/conninfo"));
    if (failure_.isEmpty() && conninfo.open(QIODevice::ReadOnly))
        conninfo_ = QString::fromUtf8(conninfo.readAll()).trimmed();
    if (conninfo_.isEmpty() && failure_.isEmpty())
        failure_ = QStringLiteral("the server wrote no connection string");
    qputenv("KELVANE_TEST_SERVER", conninfo_.toUtf8());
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

void OwnServer::run(const char *command)
{
    QProcess script;
    script.setProcessChannelMode(QProcess::MergedChannels);
    script.start(QStringLiteral("bash"), {QStringLiteral(TEST_SERVER_SCRIPT), QLatin1String(command), folder_});
    const bool ended = script.waitForFinished(120000);
    if (!ended || script.exitStatus() != QProcess::NormalExit || script.exitCode() != 0)
        failure_ += QStringLiteral("test-server.sh %1 failed: %2\n")
                        .arg(QLatin1String(command), QString::fromUtf8(script.readAll()));
}
