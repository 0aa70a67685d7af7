#include "BenchRun.h"

#include <QApplication>
#include <cerrno>
#include <cstdio>
#include <cstdlib>

void Fail(const QString &why)
{
    std::fprintf(stderr, "%s: %s\n", program_invocation_short_name, why.toUtf8().constData());
    std::exit(2);
}

void Settle()
{
    QApplication::processEvents();
}

void QuietPopupWarnings(QtMsgType type, const QMessageLogContext &, const QString &message)
{
    if (type == QtWarningMsg && message.startsWith(QStringLiteral("This plugin does not support")))
        return;
    std::fprintf(stderr, "%s\n", message.toUtf8().constData());
}
