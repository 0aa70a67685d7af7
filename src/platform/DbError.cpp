/*
 * Carries a failure's details; a lost connection is told by the engine code for state 08006 alone.
 */
#include "platform/DbError.h"

#include "platform/ServerSql.h"

DbError::DbError(std::int32_t number, const QString &text, int engineCode, bool busy)
    : std::runtime_error(text.toStdString()), number_(number), text_(text), engineCode_(engineCode), busy_(busy)
{
}

bool DbError::connectionLost() const
{
    return engineCode_ == ServerStateCode("08006");
}
