#include "platform/DbError.h"

DbError::DbError(std::int32_t number, const QString &text)
    : std::runtime_error(text.toStdString()), number_(number), text_(text)
{
}
