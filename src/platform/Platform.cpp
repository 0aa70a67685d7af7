/*
 * Routes the program's end, the clock and the application folder through one replaceable set of
 * functions, falling back to Qt or the C library for those not set.
 */
#include "platform/Platform.h"

#include <QCoreApplication>
#include <cstdlib>
#include <utility>

namespace {

PlatformStandIns &StandIns()
{
    static PlatformStandIns standIns;
    return standIns;
}

std::function<void()> &CleanEndTask()
{
    static std::function<void()> task;
    return task;
}

} // namespace

void SetCleanEndTask(std::function<void()> task)
{
    CleanEndTask() = std::move(task);
}

void RunCleanEndTask()
{
    // The slot is emptied before the task runs, so a task that itself ends the program is not
    // started twice.
    const std::function<void()> task = std::exchange(CleanEndTask(), nullptr);
    if (task)
        task();
}

void EndProgram(int status)
{
    if (status == 0)
        RunCleanEndTask();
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
