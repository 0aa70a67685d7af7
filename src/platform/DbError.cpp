#include "platform/DbError.h"

#include <sqlite3.h>

DbError::DbError(std::int32_t number, const QString &text, int engineCode)
    : std::runtime_error(text.toStdString()), number_(number), text_(text), engineCode_(engineCode)
{
}

bool DbError::isBusy() const
{
    return (engineCode_ & 0xff) == SQLITE_BUSY;
}
