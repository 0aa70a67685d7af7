#include "platform/Platform.h"

#include <QCoreApplication>
#include <cstdlib>

namespace {

PlatformStandIns &StandIns()
{
    static PlatformStandIns standIns;
    return standIns;
}

} // namespace

void EndProgram(int status)
{
    if (StandIns().endProgram) {
        StandIns().endProgram(status);
        return;
    }
    std::_Exit(status);
}

QDate Today()
{
    return Now().date();
}

QDateTime Now()
{
    if (StandIns().now)
        return StandIns().now();
    return QDateTime::currentDateTime();
}

QString ApplicationFolder()
{
    if (StandIns().applicationFolder)
        return StandIns().applicationFolder();
    return QCoreApplication::applicationDirPath();
}

void SetPlatformStandIns(PlatformStandIns standIns)
{
    StandIns() = std::move(standIns);
}
