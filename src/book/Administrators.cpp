/*
 * Checks that a book has an administrator, by looking for users whose rights equal
 * AdministratorsRights. The two checks on an open book share one query, while the file check needs
 * no Connection.
 */
#include "book/Administrators.h"

#include "platform/BookFile.h"
#include "platform/Statement.h"

namespace {

const QString UsersTable = QStringLiteral("管理用户");
const QString RightsColumn = QStringLiteral("用户权限");
const QString NoAdministrator =
    QStringLiteral("表 管理用户 中没有权限为 Administrators 的用户：没有人能添加用户、管理部门和职务");

QStringList AdministratorNames(const Connection &book)
{
    Statement names(book, QStringLiteral("SELECT \"用户名称\" FROM \"管理用户\" WHERE \"用户权限\" = ?"));
    names.bind(1, AdministratorsRights);
    QStringList found;
    while (names.step())
        found << names.value(0).toString();
    return found;
}

} // namespace

bool RemovesLastAdministrator(const Connection &book, const QString &storedUserName)
{
    const QStringList names = AdministratorNames(book);
    // True only when the list is exactly this one name. With A and B as administrators, removing A
    // gives false, as does removing a user without the rights.
    return names == QStringList{storedUserName};
}

QStringList AdministratorProblems(const Connection &book)
{
    if (!AdministratorNames(book).isEmpty())
        return {};
    return {NoAdministrator};
}

QStringList BookFileAdministratorProblems(const QString &path)
{
    if (BookFileHoldsValue(path, UsersTable, RightsColumn, AdministratorsRights))
        return {};
    return {NoAdministrator};
}
