#include "BenchRun.h"

#include <QApplication>
#include <cstdio>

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
