#include "book/ServerBook.h"

#include "book/Schema.h"
#include "platform/BookCopy.h"
#include "platform/Connection.h"
#include "platform/DbError.h"
#include "platform/PartFile.h"
#include "platform/SqlIdentifier.h"
#include "platform/Statement.h"

QStringList BookTablesPresent(const Connection &book)
{
    const QStringList found = book.tableNames();
    QStringList present;
    for (const TableSpec &table : BookTables())
        if (found.contains(table.name))
            present << table.name;
    return present;
}

void CreateServerBook(Connection &server, const QString &storedPassword)
{
    WriteTransaction transaction(server);
    server.createTables(BookTables());
    Statement insert(server, QStringLiteral("INSERT INTO 管理用户 (用户名称, 用户口令, 用户权限) VALUES (?, ?, ?)"));
    insert.bindAll({QStringLiteral("Administrator"), storedPassword, QStringLiteral("Administrators")});
    insert.execute();
    transaction.commit();
}

std::vector<TableRowCount> CopyBookToServer(Connection &file, Connection &server)
{
    WriteTransaction transaction(server);
    server.createTables(BookTables());
    const std::vector<TableRowCount> counts = TransferRows(file, server, BookTablesIn(file));
    // The planner's statistics of the tables just filled, for the first
    // desks' queries; inside the transaction, so that whatever the tool
    // reports as done is done.
    for (const TableSpec &table : BookTables())
        server.execute(QStringLiteral("ANALYZE %1").arg(Quote(table.name)));
    transaction.commit();
    return counts;
}

std::vector<TableRowCount> BackUpServerBook(Connection &server, const QString &to)
{
    // Written beside `to` first, so that what a killed backup leaves there
    // is tidied up by the next one.
    const PartFile part(to);
    std::vector<TableRowCount> counts;
    {
        Connection file;
        file.open(part.path(), Connection::Mode::CreateNew);
        WriteTransaction transaction(file);
        file.createTables(BookTables());
        counts = TransferRows(server, file, BookTablesIn(server));
        transaction.commit();
        file.close();
    }
    CopyBook(part.path(), to);
    return counts;
}
