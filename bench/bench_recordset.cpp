// A table recordset over the attendance table: opening it must cost a list
// of rowids, not the rows' values. Each figure is set beside the raw sqlite3
// C API doing the same reads or writes on the same file.

#include "BookGenerator.h"
#include "Measure.h"
#include "RawDatabase.h"
#include "platform/Connection.h"
#include "platform/Recordset.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <sqlite3.h>
#include <vector>

namespace {

const QString Table = QStringLiteral("考勤信息");
constexpr int StepRows = 10000;
constexpr int AttendanceColumns = 24;

volatile unsigned long long Sink;

unsigned long long TouchVariant(const QVariant &value)
{
    return value.typeId() == QMetaType::Double ? (unsigned long long)value.toDouble()
                                               : (unsigned long long)value.toString().size();
}

} // namespace

int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    const int rows = RowCountArgument(argc, argv, 1200000);

    BookGenerator book;
    PrintLine(QStringLiteral("generate book (%1 attendance rows, raw C API, one transaction): %2")
                  .arg(rows)
                  .arg(DurationText(MillisecondsOf([&] { book.addAttendance(rows); }))));

    Connection connection;
    connection.open(book.databasePath());
    RawDatabase raw(book.databasePath());
    Recordset rs;

    const double memoryBefore = PeakMemoryMb();
    rs.openTable(Table, connection, LockKind::Optimistic);
    const double memoryAfter = PeakMemoryMb();
    constexpr double Mb = 1024 * 1024;
    PrintLine(QStringLiteral("peak memory (ru_maxrss): %1 MB before open, %2 MB after open; %3 rowids hold %4 MB, "
                             "the book file holds %5 MB")
                  .arg(memoryBefore, 0, 'f', 1)
                  .arg(memoryAfter, 0, 'f', 1)
                  .arg(rs.recordCount())
                  .arg(double(rs.recordCount()) * sizeof(qint64) / Mb, 0, 'f', 1)
                  .arg(double(QFileInfo(book.databasePath()).size()) / Mb, 0, 'f', 1));

    PrintComparison(QStringLiteral("open table recordset (%1 rows) vs SELECT rowid into a vector").arg(rows),
                    Compare(
                        7,
                        [&] {
                            rs.close();
                            rs.openTable(Table, connection, LockKind::Optimistic);
                        },
                        [&] { Sink = RawRowids(raw.handle(), "考勤信息").size(); }));

    const std::vector<long long> rowids = RawRowids(raw.handle(), "考勤信息");
    const int stepRows = std::min(StepRows, rows);
    RawStatement lookup(raw.handle(), "SELECT * FROM 考勤信息 WHERE rowid=?");
    auto rawRead = [&](long long rowid) {
        lookup.bindInt64(1, rowid);
        if (lookup.step())
            Sink = Sink + TouchColumns(lookup.handle());
        lookup.reset();
    };

    PrintComparison(QStringLiteral("step through the first %1 rows reading all %2 fields vs per-rowid lookups")
                        .arg(stepRows)
                        .arg(AttendanceColumns),
                    Compare(
                        7,
                        [&] {
                            rs.moveFirst();
                            for (int i = 0; i < stepRows; ++i) {
                                for (int column = 0; column < AttendanceColumns; ++column)
                                    Sink = Sink + TouchVariant(rs.field(column));
                                rs.moveNext();
                            }
                        },
                        [&] {
                            for (int i = 0; i < stepRows; ++i)
                                rawRead(rowids[i]);
                        }));

    RawStatement count(raw.handle(), "SELECT count(*) FROM 考勤信息");
    PrintComparison(QStringLiteral("recordCount vs SELECT count(*)"),
                    Compare(
                        101, [&] { Sink = rs.recordCount(); },
                        [&] {
                            count.step();
                            Sink = sqlite3_column_int64(count.handle(), 0);
                            count.reset();
                        }));

    // Far rows: spread over the second half of the table, the same ones on
    // both sides, one per repetition (what a grid does when scrolled there).
    constexpr int FarReads = 101;
    int kelvaneFar = 0;
    int rawFar = 0;
    auto farRowid = [&](int i) { return rowids[rowids.size() / 2 + (rowids.size() / 2 - 1) * i / FarReads]; };
    PrintComparison(QStringLiteral("move to a far row and read it (rowid lookup) vs raw lookup"),
                    Compare(
                        FarReads,
                        [&] {
                            for (const QVariant &value : rs.readRow(farRowid(kelvaneFar++)))
                                Sink = Sink + TouchVariant(value);
                        },
                        [&] { rawRead(farRowid(rawFar++)); }));

    // Additions: both sides write the same generated row in one BEGIN
    // IMMEDIATE ... COMMIT with synchronous FULL, so each pays one WAL sync.
    long long next = rows;
    RawStatement insert(raw.handle(),
                        "INSERT INTO 考勤信息 VALUES (?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?)");
    PrintComparison(QStringLiteral("add a row (addNew, %1 setField, update) vs INSERT in a transaction")
                        .arg(AttendanceColumns),
                    Compare(
                        31,
                        [&] {
                            const RowValues values = AttendanceRow(next++);
                            rs.addNew();
                            for (int column = 0; column < AttendanceColumns; ++column)
                                rs.setField(column, values[column].toVariant());
                            rs.update();
                        },
                        [&] {
                            const RowValues values = AttendanceRow(next++);
                            raw.execute("BEGIN IMMEDIATE");
                            BindRow(insert, values);
                            insert.step();
                            insert.reset();
                            raw.execute("COMMIT");
                        }));
    return 0;
}
