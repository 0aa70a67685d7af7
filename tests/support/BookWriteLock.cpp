#include "BookWriteLock.h"

#include "shell/ModMain.h"

#include <sqlite3.h>

namespace {
constexpr int ProgramBusyTimeoutMs = 5000;
}

BookWriteLock::BookWriteLock(const QString &path)
{
    other_.open(path);
    other_.execute(QStringLiteral("BEGIN IMMEDIATE"));
    sqlite3_busy_timeout(ModMain::DBConn().handle(), 1);
}

BookWriteLock::~BookWriteLock()
{
    release();
}

void BookWriteLock::release()
{
    if (!other_.isOpen())
        return;
    other_.close();
    if (ModMain::DBConn().isOpen())
        sqlite3_busy_timeout(ModMain::DBConn().handle(), ProgramBusyTimeoutMs);
}
