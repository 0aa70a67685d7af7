#include "platform/TableExtents.h"

#include "platform/DbError.h"
#include "platform/SqlIdentifier.h"
#include "platform/Statement.h"

#include <QCoreApplication>
#include <QThread>
#include <memory>
#include <vector>

namespace {

struct CountedAhead {
    QString table;
    TableStamp stamp;
    Connection::TableExtent extent;
    bool counted = false;
};

// On the book's thread. A count is kept under the stamp taken before the
// reader began, which an opening compares with the table's stamp then; one
// whose table changed meanwhile would only push out a newer count a window
// may have left since, so it goes.
void LeaveCounts(Connection &book, const std::vector<CountedAhead> &counts)
{
    for (const CountedAhead &count : counts) {
        if (!count.counted)
            continue;
        try {
            if (StampOf(book, count.table) == count.stamp)
                book.rememberExtent(count.table, count.stamp, count.extent);
        } catch (const DbError &) {
            return; // the book was closed meanwhile
        }
    }
}

} // namespace

Connection::TableExtent CountTable(const Connection &connection, const QString &table)
{
    Statement extent(connection, QStringLiteral("SELECT (SELECT count(*) FROM %1), (SELECT min(rowid) FROM %1), "
                                                "(SELECT max(rowid) FROM %1)")
                                     .arg(Quote(table)));
    extent.step();
    return {extent.int64(0), extent.int64(1), extent.int64(2)};
}

void CountTablesAhead(Connection &book, std::function<void()> done)
{
    auto counts = std::make_shared<std::vector<CountedAhead>>();
    BookLocation location;
    try {
        location = book.location();
        for (const QString &table : book.tableNames())
            counts->push_back({table, StampOf(book, table), {}, false});
    } catch (const DbError &) {
        counts->clear();
    }
    QThread *counting = QThread::create([counts, location] {
        if (counts->empty())
            return;
        try {
            Connection reader;
            reader.open(location, Connection::Mode::ReadOnly);
            for (CountedAhead &count : *counts) {
                count.extent = CountTable(reader, count.table);
                count.counted = true;
            }
        } catch (const DbError &) {
            // What was counted before the failure is still left.
        }
    });
    QObject::connect(counting, &QThread::finished, QCoreApplication::instance(), [&book, counts, counting, done] {
        LeaveCounts(book, *counts);
        counting->deleteLater();
        if (done)
            done();
    });
    QObject::connect(QCoreApplication::instance(), &QCoreApplication::aboutToQuit, counting,
                     [counting] { counting->wait(); });
    counting->start(QThread::LowPriority);
}
