/*
 * Passes each call on to the statement that the connection's engine prepared, so callers need not
 * know which engine runs it. Values are bound first; then step moves through the rows to read, or
 * execute runs a statement without any.
 */
#include "platform/Statement.h"

#include "platform/Connection.h"
#include "platform/Engine.h"

Statement::Statement(const Connection &connection, const QString &sql) : engine_(connection.engine().prepare(sql)) {}

// Defined here, where EngineStatement is a complete type, as the unique_ptr needs it to delete
// one.
Statement::~Statement() = default;

void Statement::bind(int position, const QVariant &value)
{
    engine_->bind(position, value);
}

// The list counts from 0 and placeholders from 1, so values[0] goes to position 1.
void Statement::bindAll(const QVariantList &values)
{
    for (int i = 0; i < values.size(); ++i)
        bind(i + 1, values[i]);
}

bool Statement::step()
{
    return engine_->step();
}

qint64 Statement::execute()
{
    return engine_->execute();
}

void Statement::reset()
{
    engine_->reset();
}

int Statement::columnCount() const
{
    return engine_->columnCount();
}

QString Statement::columnName(int column) const
{
    return engine_->columnName(column);
}

bool Statement::sendWithNextRead()
{
    return engine_->sendWithNextRead();
}

QVariant Statement::value(int column) const
{
    return engine_->value(column);
}

qint64 Statement::int64(int column) const
{
    return engine_->int64(column);
}

CellValue Statement::cell(int column) const
{
    return engine_->cell(column);
}
