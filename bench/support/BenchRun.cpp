#include "BenchRun.h"

#include "platform/Platform.h"
#include "shell/Frmmdimain.h"
#include "shell/ModMain.h"
#include "toolkit/MessageBox.h"

#include <QApplication>
#include <cstdio>

void Settle()
{
    QApplication::processEvents();
}

void FailOnAnyBox()
{
    SetMessageResponder([](const MessageRequest &request) -> MessageAnswer {
        Fail(QStringLiteral("unexpected box: %1").arg(request.text));
    });
}

void StartProgramOn(const QString &applicationFolder)
{
    SetPlatformStandIns(PlatformStandIns{{}, {}, [applicationFolder] { return applicationFolder; }});
    ModMain::DBConn().open(ModMain::DatabasePath());
    ModMain::MainWindow()->show();
    Settle();
}

void QuietPopupWarnings(QtMsgType type, const QMessageLogContext &, const QString &message)
{
    if (type == QtWarningMsg && message.startsWith(QStringLiteral("This plugin does not support")))
        return;
    std::fprintf(stderr, "%s\n", message.toUtf8().constData());
}
