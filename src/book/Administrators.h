#pragma once

#include <QString>
#include <QStringList>

class Connection;

// A book always keeps at least one user with the rights Administrators:
// without one, nobody could add users or keep the departments and titles.

// The rights value that opens every command (compared exactly).
inline const QString AdministratorsRights = QStringLiteral("Administrators");

// Whether removing the user, named as stored, would leave the book without
// a user of the rights Administrators. Reads on the book's own connection,
// so that inside its write transaction the answer holds until the commit.
// Throws DbError.
bool RemovesLastAdministrator(const Connection &book, const QString &storedUserName);

// The refusal of such a removal.
inline const QString LastAdministratorText =
    QStringLiteral("该用户是最后一个权限为 Administrators 的用户，不能删除：至少要留一个管理员");

// The check's line for a book without a user of the rights Administrators;
// empty when it has one. Throws DbError.
QStringList AdministratorProblems(const Connection &book);
// The same for a book file, read without writing anything beside it.
QStringList BookFileAdministratorProblems(const QString &path);
