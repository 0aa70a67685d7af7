#pragma once

#include "TestDatabase.h"

#include "platform/DbError.h"
#include "platform/ServerSql.h"
#include "platform/SqlIdentifier.h"

#include <QStringList>

// Makes stores into a table fail with an engine failure that is no refusal,
// on either engine, until repaired: an integer overflow on a file book (a
// trigger's missing table would fail every store there, whatever its
// condition), a write into a table that does not exist on a server.
// `events` are "INSERT" and/or "UPDATE"; `condition`, a test on NEW such as
// `NEW."备注" = 'x'`, limits the failure to the rows it holds for.
inline void BreakStores(TestDatabase &db, const QString &table, const QStringList &events,
                        const QString &condition = {})
{
    const QString when = condition.isEmpty() ? QString() : QStringLiteral(" WHEN (%1)").arg(condition);
    if (TestDatabase::onServer()) {
        db.execute(QStringLiteral("CREATE OR REPLACE FUNCTION broken_store() RETURNS trigger LANGUAGE plpgsql AS "
                                  "$body$ BEGIN INSERT INTO missing VALUES (1); RETURN NEW; END $body$"));
        db.execute(QStringLiteral("CREATE TRIGGER broken BEFORE %1 ON %2 FOR EACH ROW%3 EXECUTE FUNCTION broken_store()")
                       .arg(events.join(QStringLiteral(" OR ")), Quote(table), when));
        return;
    }
    for (const QString &event : events)
        db.execute(QStringLiteral("CREATE TRIGGER %1 BEFORE %2 ON %3%4 BEGIN SELECT abs(-9223372036854775807 - 1); END")
                       .arg(Quote(QStringLiteral("broken_") + event.toLower()), event, Quote(table), when));
}

inline void RepairStores(TestDatabase &db, const QString &table, const QStringList &events)
{
    if (TestDatabase::onServer()) {
        db.execute(QStringLiteral("DROP TRIGGER broken ON %1").arg(Quote(table)));
        return;
    }
    for (const QString &event : events)
        db.execute(QStringLiteral("DROP TRIGGER %1").arg(Quote(QStringLiteral("broken_") + event.toLower())));
}

// A statement on a table the book does not have, as the engine reports it.
inline DbError MissingTableError(const QString &table)
{
    if (TestDatabase::onServer()) {
        const int code = ServerStateCode("42P01"); // undefined_table
        return DbError(code, QStringLiteral("relation \"%1\" does not exist").arg(table), code);
    }
    return DbError(1, QStringLiteral("no such table: ") + table, 1);
}

// The failure a broken store meets, as the engine reports it.
inline DbError BrokenStoreError()
{
    if (TestDatabase::onServer())
        return MissingTableError(QStringLiteral("missing"));
    return DbError(1, QStringLiteral("integer overflow"), 1);
}
