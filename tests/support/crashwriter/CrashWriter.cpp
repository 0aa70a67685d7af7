// The child the crash test kills: adds rows to the job-title table of an
// existing book through the recordset layer, one transaction each with its
// change-log row, under the user "crash_writer", and
// prints a row's number on its own line once its commit has returned. It
// copies a file book's log into the book every few commits.
//   crash_writer BOOK FIRST
//   crash_writer --server CONNINFO FIRST
// Adds 员工职务 rows "T<FIRST>", "T<FIRST+1>", ... until it is killed.

#include "platform/Connection.h"
#include "platform/DbError.h"
#include "platform/Recordset.h"
#include "book/Schema.h"

#include <QCoreApplication>
#include <cstdio>

int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    const QStringList args = app.arguments();
    const bool server = args.size() == 4 && args[1] == u"--server";
    if (args.size() != (server ? 4 : 3))
        return 2;
    try {
        BookTables(); // declared as the program declares them, so its writes are logged
        Connection book;
        if (server) {
            book.open(BookLocation::Server(args[2]));
        } else {
            book.open(args[1]);
            // A checkpoint every few commits, so that kills land in checkpoints too.
            book.execute(QStringLiteral("PRAGMA wal_autocheckpoint=2"));
        }
        book.setActor(QStringLiteral("crash_writer"));
        Recordset titles;
        titles.openTable(QStringLiteral("员工职务"), book, LockKind::Optimistic);
        for (long long number = args.last().toLongLong();; ++number) {
            titles.addNew();
            titles.setField(0, QStringLiteral("T%1").arg(number));
            titles.update();
            std::printf("%lld\n", number);
            std::fflush(stdout);
        }
    } catch (const DbError &error) {
        std::fprintf(stderr, "crash_writer: %s (%d)\n", qPrintable(error.text()), error.number());
        return 1;
    }
}
