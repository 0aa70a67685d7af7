#pragma once

#include <QString>

// The program's SQL as the server takes it: "?" placeholders numbered in
// order and "?N" ones by their number, as $N; text in quotes left as it is.
struct ServerSql {
    QString text;
    int parameterCount = 0;
};

ServerSql ToServerSql(const QString &sql);

// The server's five-character SQLSTATE as the engine code a DbError carries:
// above the file engine's codes, so the two never meet.
int ServerStateCode(const char *sqlstate);
