// The price of the change log: the same saves through the recordsets on the
// pay table, whose writes are logged, and on an undeclared twin of it with
// the same columns, indexes and rows, whose writes are not; on a book file
// and on a server book. Each save is its own transaction with its sync.
//   bench_changelog [scale]   the large book's pay rows divided by scale (default 10)

#include "BenchFail.h"
#include "BookGenerator.h"
#include "Measure.h"
#include "ServerBook.h"

#include "platform/ChangeLog.h"
#include "platform/Connection.h"
#include "platform/DbError.h"
#include "platform/Recordset.h"
#include "platform/SqlIdentifier.h"
#include "book/Schema.h"

#include <QCoreApplication>

namespace {

const QString Pay = QStringLiteral("员工工资");
const QString Twin = QStringLiteral("员工工资_不记录");
constexpr int Repetitions = 41;
constexpr int BasePay = 3;
constexpr int NetPay = 11;

QString PayColumns()
{
    QStringList names;
    for (const ColumnSpec &column : BookTable(Pay)->columns)
        names << Quote(column.name);
    return names.join(u',');
}

// The twin, filled with the pay rows, and a log as long as the pay table,
// so that the log's indexes are of a book in use.
void Prepare(Connection &book)
{
    TableSpec twin = *BookTable(Pay);
    twin.name = Twin;
    WriteTransaction transaction(book);
    book.addTable(twin);
    book.execute(QStringLiteral("INSERT INTO %1 (%2) SELECT %2 FROM %3 ORDER BY rowid")
                     .arg(Quote(Twin), PayColumns(), Quote(Pay)));
    book.execute(QStringLiteral("INSERT INTO 修改记录 (时间, 用户名称, 表名, 员工编号, 记录, 操作, 列名, 原值, 新值) "
                                "SELECT '2026-01-01 08:00:00', 'bench', '员工工资', 员工编号, 员工姓名, '修改', '底薪', "
                                "CAST(底薪 AS TEXT), CAST(底薪 + 100 AS TEXT) FROM 员工工资"));
    transaction.commit();
    book.execute(QStringLiteral("ANALYZE"));
}

void Figure(const QString &label, const std::function<void(Recordset &, int)> &save, Recordset &logged,
            Recordset &unlogged)
{
    int turn = 0;
    const std::vector<double> medians = CompareSides(
        Repetitions, {[&] { save(logged, turn); }, [&] { save(unlogged, turn); }}, [&] { ++turn; });
    PrintLine(QStringLiteral("%1: with its log rows %2, without %3, ratio %4, cost %5 µs")
                  .arg(label, DurationText(medians[0]), DurationText(medians[1]))
                  .arg(medians[0] / medians[1], 0, 'f', 2)
                  .arg((medians[0] - medians[1]) * 1000, 0, 'f', 0));
}

void Measure(Connection &book, const QString &engine)
{
    Prepare(book);
    book.setActor(QStringLiteral("bench"));
    Recordset logged;
    logged.openTable(Pay, book, LockKind::Optimistic);
    Recordset unlogged;
    unlogged.openTable(Twin, book, LockKind::Optimistic);
    const int rows = logged.recordCount();
    PrintLine(QStringLiteral("%1, %2 pay rows, as many log rows:").arg(engine).arg(rows));

    // A pay item changed and the net pay with it (the pay window's save): two log rows.
    Figure(QStringLiteral("  change 底薪 and 实发工资"), [rows](Recordset &rs, int turn) {
        rs.move((turn * 7919) % rows);
        rs.setField(BasePay, 5000.0 + turn);
        rs.setField(NetPay, 6000.0 + turn);
        rs.update();
    }, logged, unlogged);
    // A pay row added with every column: thirteen log rows.
    Figure(QStringLiteral("  add a pay row (13 columns)"), [](Recordset &rs, int turn) {
        rs.addNew();
        rs.setField(0, QStringLiteral("YG%1").arg(turn));
        rs.setField(1, QStringLiteral("名%1").arg(turn));
        rs.setField(2, QStringLiteral("人事部"));
        for (int item = 3; item <= NetPay; ++item)
            rs.setField(item, 100.0 * item + turn);
        rs.setField(12, QStringLiteral("2026-12-06"));
        rs.update();
    }, logged, unlogged);
    // The same rows deleted again: thirteen log rows each.
    Figure(QStringLiteral("  delete a pay row (13 values)"), [](Recordset &rs, int) {
        rs.move(rs.recordCount() - 1);
        rs.deleteCurrent();
    }, logged, unlogged);
}

} // namespace

int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    const int scale = RowCountArgument(argc, argv, 10);
    BookTables(); // the book's declarations, as the program makes them
    try {
        {
            BookGenerator file;
            file.addPay(1200000 / scale);
            Connection book;
            book.open(file.databasePath());
            Measure(book, QStringLiteral("book file (WAL, synchronous FULL)"));
        }
        BenchServer server;
        ServerBook onServer(server);
        onServer.addLargeBook(scale);
        onServer.vacuumAnalyze();
        Connection book;
        book.open(BookLocation::Server(onServer.conninfo()));
        Measure(book, QStringLiteral("server book: %1").arg(server.description()));
    } catch (const DbError &error) {
        Fail(QStringLiteral("%1 (%2)").arg(error.text()).arg(error.number()));
    }
    return 0;
}
