// Table and query recordsets on the large book (1,200,000 attendance and
// 1,200,000 pay rows). Each figure sets the program beside the raw sqlite3 C
// API doing the same reads or writes and, where it says something, beside
// "raw least": the least an operator's screen needs (for an opening, the
// count and the first screen of rows).

#include "BookGenerator.h"
#include "Measure.h"
#include "RawDatabase.h"
#include "platform/Connection.h"
#include "platform/Recordset.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <algorithm>
#include <sqlite3.h>
#include <string>
#include <vector>

namespace {

// Rows counted as one screen, used alike by the program's side and the raw sides so that they read
// equally many.
constexpr int ScreenRows = 40;
constexpr int StepRows = 10000;
// With 101 jumps there are 100 equal steps between the first row and the last, so jump i lands
// about i percent into the table. It must stay above 1, because the position formula divides by
// Jumps - 1.
constexpr int Jumps = 101;

// Volatile, so the compiler cannot drop the values written here and with them the reads being
// timed. The sums are spelled out as Sink = Sink + x because C++20 deprecates compound assignment
// to a volatile.
volatile unsigned long long Sink;

// Makes use of the value itself, not just its container: a double adds its number, anything else
// the length of its text. A null variant gives an empty string and adds 0.
unsigned long long TouchVariant(const QVariant &value)
{
    return value.typeId() == QMetaType::Double ? (unsigned long long)value.toDouble()
                                               : (unsigned long long)value.toString().size();
}

// Reads through field() column by column, so the recordset has to stand on a row; the loops here
// test eof() or stay within a known row count.
void TouchCurrentRow(Recordset &rs)
{
    for (int column = 0; column < rs.fieldCount(); ++column)
        Sink = Sink + TouchVariant(rs.field(column));
}

// Medians in milliseconds for one repetition, not totals over all of them.
struct Three {
    double kelvaneMs = 0;
    double rawMs = 0;
    double leastMs = 0;
};

// Takes the vector by value, so sorting leaves the caller's samples in order. The list must not be
// empty. An odd count gives the true middle, for 11 samples index 5; an even count gives the upper
// of the two middle values, for 4 samples index 2. The repetition counts used here are odd.
double Median(std::vector<double> values)
{
    std::sort(values.begin(), values.end());
    return values[values.size() / 2];
}

// The three sides take turns within each repetition; medians are kept.
Three CompareThree(int repetitions, const std::function<void()> &kelvane, const std::function<void()> &raw,
                   const std::function<void()> &least, const std::function<void()> &beforeEach = {})
{
    std::vector<double> k;
    std::vector<double> r;
    std::vector<double> l;
    // Taking turns spreads slow changes in the machine, such as a warming cache, over the three
    // sides instead of charging them to one.
    for (int i = 0; i < repetitions; ++i) {
        // Preparation stays outside the timed calls. It runs once per repetition, before the first
        // side, so it cannot undo what one side leaves for the next.
        if (beforeEach)
            beforeEach();
        k.push_back(MillisecondsOf(kelvane));
        r.push_back(MillisecondsOf(raw));
        l.push_back(MillisecondsOf(least));
    }
    return {Median(k), Median(r), Median(l)};
}

// A ratio above 1 means the program is slower than that raw side; 2 means it takes twice as long.
void PrintThree(const QString &label, const Three &t)
{
    // The three-argument arg() fills %1 to %3 in one pass, and each later call fills the lowest
    // number still open. A label passed in with an unfilled %1 would therefore swallow a ratio.
    PrintLine(QStringLiteral("%1: kelvane %2, raw sqlite3 %3 (ratio %4), raw least %5 (ratio %6)")
                  .arg(label, DurationText(t.kelvaneMs), DurationText(t.rawMs))
                  .arg(t.kelvaneMs / t.rawMs, 0, 'g', 3)
                  .arg(DurationText(t.leastMs))
                  .arg(t.kelvaneMs / t.leastMs, 0, 'g', 3));
}

// What the program reads to open a table and show its first screen, written
// with raw statements prepared once.
class RawTableOpening {
public:
    // The table name is pasted into the SQL because sqlite3 cannot bind a name as a parameter.
    // Count, min and max are separate subqueries because SQLite can answer a lone min or max from
    // one end of the table, which it does not do when they share a SELECT.
    RawTableOpening(sqlite3 *db, const std::string &table)
        : extent_(db, ("SELECT (SELECT count(*) FROM " + table + "), (SELECT min(rowid) FROM " + table
                       + "), (SELECT max(rowid) FROM " + table + ")")
                          .c_str()),
          chunk_(db, ("SELECT rowid FROM " + table + " WHERE rowid>? AND rowid<=? ORDER BY rowid LIMIT 512").c_str()),
          row_(db, ("SELECT * FROM " + table + " WHERE rowid=?").c_str()),
          count_(db, ("SELECT count(*) FROM " + table).c_str()),
          screen_(db, ("SELECT * FROM " + table + " LIMIT " + std::to_string(ScreenRows)).c_str())
    {
    }

    // Finds the extent, fetches the first chunk of rowids, then reads the screen's rows one by
    // one: 42 statement runs when there are at least 40 rows.
    void sameReads()
    {
        extent_.step();
        // The chunk query takes rowid > low, so low sits one below the smallest rowid. For rowids
        // 1 to 1200000 the range is above 0 and up to 1200000. On an empty table min and max are
        // NULL, which read as 0; the range is then -1 to 0 and no row comes back.
        const long long low = sqlite3_column_int64(extent_.handle(), 1) - 1;
        const long long high = sqlite3_column_int64(extent_.handle(), 2);
        Sink = sqlite3_column_int64(extent_.handle(), 0);
        extent_.reset();
        std::vector<long long> rowids;
        chunk_.bindInt64(1, low);
        chunk_.bindInt64(2, high);
        while (chunk_.step())
            rowids.push_back(sqlite3_column_int64(chunk_.handle(), 0));
        chunk_.reset();
        // The second test stops the loop at the rowids found, for a table with fewer than 40 rows.
        for (int i = 0; i < ScreenRows && i < int(rowids.size()); ++i)
            readRow(rowids[i]);
    }

    // Counts the table, then takes the screen in a single scan, without fetching rowids first or
    // looking each row up.
    void least()
    {
        count_.step();
        Sink = sqlite3_column_int64(count_.handle(), 0);
        count_.reset();
        while (screen_.step())
            Sink = Sink + TouchColumns(screen_.handle());
        screen_.reset();
    }

    // Resets after the step so the next rowid can be bound. A rowid that does not exist yields no
    // row and adds nothing.
    void readRow(long long rowid)
    {
        row_.bindInt64(1, rowid);
        if (row_.step())
            Sink = Sink + TouchColumns(row_.handle());
        row_.reset();
    }

private:
    // Members are initialised in this order, whatever the constructor's list says. Their
    // connection belongs to the caller and has to outlive them.
    RawStatement extent_;
    RawStatement chunk_;
    RawStatement row_;
    RawStatement count_;
    RawStatement screen_;
};

void OpenAndShowFirstScreen(Recordset &rs, Connection &connection, const QString &table)
{
    // The same recordset is reused for every repetition, so it is closed first to make openTable
    // start afresh; the first call closes one that was never opened.
    rs.close();
    rs.openTable(table, connection, LockKind::Optimistic);
    // Reading starts at the row openTable leaves current. The eof() test ends the loop early on a
    // table shorter than a screen.
    for (int i = 0; i < ScreenRows && !rs.eof(); ++i) {
        TouchCurrentRow(rs);
        rs.moveNext();
    }
}

// The name comes twice, as QString for the program and as UTF-8 text for the raw SQL, and both
// have to mean the same table. The program's closing and opening are timed, while the raw
// statements are prepared once outside the timing.
void BenchOpening(Connection &connection, sqlite3 *raw, const QString &table, const char *rawTable)
{
    Recordset rs;
    RawTableOpening opening(raw, rawTable);
    PrintThree(QStringLiteral("open %1 and read its first screen (%2 rows, every field)").arg(table).arg(ScreenRows),
               CompareThree(
                   11, [&] { OpenAndShowFirstScreen(rs, connection, table); }, [&] { opening.sameReads(); },
                   [&] { opening.least(); }));
}

// A jump to each of `Jumps` positions spread over the table, on a recordset
// opened afresh before each (so nothing of the table was read yet).
void BenchJumps(Connection &connection, sqlite3 *raw, const QString &table, const char *rawTable,
                const QString &layout)
{
    Recordset rs;
    rs.openTable(table, connection, LockKind::Optimistic);
    // The count fixes the jump targets for the whole run, so the table must not grow or shrink
    // until the function returns.
    const int count = rs.recordCount();
    std::vector<long long> rowids(Jumps);
    RawStatement offset(raw, (std::string("SELECT * FROM ") + rawTable + " ORDER BY rowid LIMIT 1 OFFSET ?").c_str());
    RawStatement byRowid(raw, (std::string("SELECT * FROM ") + rawTable + " WHERE rowid=?").c_str());
    RawStatement rowidAt(raw, (std::string("SELECT rowid FROM ") + rawTable + " ORDER BY rowid LIMIT 1 OFFSET ?").c_str());
    for (int i = 0; i < Jumps; ++i) {
        // Spreads the targets evenly from the first row to the last. With 1200000 rows, i = 1
        // gives offset 11999, i = 50 gives 599999 and i = 100 gives 1199999. The cast comes before
        // the multiplication, as the product would overflow an int from about 21 million rows on.
        rowidAt.bindInt64(1, (long long)(count - 1) * i / (Jumps - 1));
        rowidAt.step();
        // The rowids are found ahead of the timing, so the least side pays for the lookup alone
        // and not for finding out which row lies at a position.
        rowids[i] = sqlite3_column_int64(rowidAt.handle(), 0);
        rowidAt.reset();
    }
    // One counter for each side. Every side runs once per repetition, so the three stay level and
    // all go to the same target.
    int k = 0;
    int r = 0;
    int l = 0;
    auto position = [&](int i) { return int((long long)(count - 1) * (i % Jumps) / (Jumps - 1)); };
    PrintThree(QStringLiteral("jump by position in %1 (%2), recordset just opened, vs raw LIMIT 1 OFFSET, vs raw "
                              "least (rowid lookup)")
                   .arg(table, layout),
               CompareThree(
                   Jumps,
                   [&] {
                       rs.move(position(k++));
                       TouchCurrentRow(rs);
                   },
                   [&] {
                       // OFFSET makes SQLite step over all the rows before the target, so the time
                       // grows with the position and the median reflects a jump to about the
                       // middle of the table.
                       offset.bindInt64(1, position(r++));
                       if (offset.step())
                           Sink = Sink + TouchColumns(offset.handle());
                       offset.reset();
                   },
                   [&] {
                       // The rowid leads straight down the table's tree, so the cost hardly
                       // depends on where the row lies.
                       byRowid.bindInt64(1, rowids[l++ % Jumps]);
                       if (byRowid.step())
                           Sink = Sink + TouchColumns(byRowid.handle());
                       byRowid.reset();
                   },
                   [&] {
                       // Reopening drops what the previous jump had read, and it happens outside
                       // the timing.
                       rs.close();
                       rs.openTable(table, connection, LockKind::Optimistic);
                   }));
}

} // namespace

int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    const int rows = RowCountArgument(argc, argv, 1200000);

    // Declared ahead of both connections, so it is destroyed after them and its file is not given
    // up while one is open.
    BookGenerator book;
    PrintLine(QStringLiteral("generate book (%1 attendance and %1 pay rows, raw C API): %2")
                  .arg(rows)
                  .arg(DurationText(MillisecondsOf([&] {
                      book.addAttendance(rows);
                      book.addPay(rows);
                  }))));

    Connection connection;
    connection.open(book.databasePath());
    // The raw side has its own connection to the same file. SQLite admits one writer at a time, so
    // each side has to finish its transaction before the other writes.
    RawDatabase raw(book.databasePath());

    // The peak is a high-water mark that never falls, and generating the book has already raised
    // it. It is therefore read before the first opening, and this opening comes ahead of the other
    // measurements; the second figure rises only if the opening needs more than the peak so far.
    const double memoryBefore = PeakMemoryMb();
    {
        Recordset rs;
        OpenAndShowFirstScreen(rs, connection, QStringLiteral("考勤信息"));
        PrintLine(QStringLiteral("peak memory (ru_maxrss): %1 MB before opening 考勤信息, %2 MB after; the book file "
                                 "holds %3 MB")
                      .arg(memoryBefore, 0, 'f', 1)
                      .arg(PeakMemoryMb(), 0, 'f', 1)
                      .arg(double(QFileInfo(book.databasePath()).size()) / (1024 * 1024), 0, 'f', 1));
    }
    BenchOpening(connection, raw.handle(), QStringLiteral("考勤信息"), "考勤信息");
    BenchOpening(connection, raw.handle(), QStringLiteral("员工工资"), "员工工资");
    BenchJumps(connection, raw.handle(), QStringLiteral("考勤信息"), "考勤信息", QStringLiteral("dense rowids"));

    Recordset rs;
    rs.openTable(QStringLiteral("考勤信息"), connection, LockKind::Optimistic);
    // A book smaller than 10000 rows is stepped through once, so no side runs past its end.
    const int stepRows = std::min(StepRows, rows);
    RawStatement lookup(raw.handle(), "SELECT * FROM 考勤信息 WHERE rowid=?");
    auto rawRead = [&](long long rowid) {
        lookup.bindInt64(1, rowid);
        if (lookup.step())
            Sink = Sink + TouchColumns(lookup.handle());
        lookup.reset();
    };
    RawStatement scan(raw.handle(), ("SELECT * FROM 考勤信息 LIMIT " + std::to_string(stepRows)).c_str());
    PrintThree(QStringLiteral("step through the first %1 rows reading every field vs per-rowid lookups, vs raw least "
                              "(one scan)")
                   .arg(stepRows),
               CompareThree(
                   7,
                   [&] {
                       // The previous repetition left the recordset stepRows further on, so each
                       // one returns to the start.
                       rs.moveFirst();
                       for (int i = 0; i < stepRows; ++i) {
                           TouchCurrentRow(rs);
                           rs.moveNext();
                       }
                   },
                   [&] {
                       // Positions count from 0 and rowids from 1, so row i has rowid i + 1. This
                       // holds only while the rowids have no gaps.
                       for (int i = 0; i < stepRows; ++i)
                           rawRead(i + 1);
                   },
                   [&] {
                       // The scan runs until step() reports no more rows; the reset then readies
                       // it for the next repetition.
                       while (scan.step())
                           Sink = Sink + TouchColumns(scan.handle());
                       scan.reset();
                   }));

    RawStatement count(raw.handle(), "SELECT count(*) FROM 考勤信息");
    PrintComparison(QStringLiteral("recordCount vs SELECT count(*)"),
                    Compare(
                        101, [&] { Sink = rs.recordCount(); },
                        [&] {
                            // SQLite keeps no stored row count, so each of these runs walks the
                            // table or one of its indexes.
                            count.step();
                            Sink = sqlite3_column_int64(count.handle(), 0);
                            count.reset();
                        }));

    // Additions: both sides write the same generated row in one BEGIN
    // IMMEDIATE ... COMMIT with synchronous FULL, so each pays one WAL sync.
    long long next = rows;
    RawStatement insert(raw.handle(), "INSERT INTO 考勤信息 VALUES (?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?)");
    PrintComparison(QStringLiteral("add a row (addNew, %1 setField, update) vs INSERT in a transaction")
                        .arg(rs.fieldCount()),
                    Compare(
                        31,
                        [&] {
                            // Building the row is part of the timing on both sides, so it weighs
                            // on them equally. The shared counter gives every addition its own
                            // number, starting at rows.
                            const RowValues values = AttendanceRow(next++);
                            rs.addNew();
                            for (int column = 0; column < rs.fieldCount(); ++column)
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

    // Saving a change: the program's UPDATE carries the check that the row
    // still holds every value as read; beside it the same statement raw, and
    // the unchecked UPDATE by rowid. Each save is one transaction with its
    // WAL sync (synchronous FULL).
    const int remark = rs.fieldPosition(QStringLiteral("备注"));
    RawStatement readRow(raw.handle(), "SELECT * FROM 考勤信息 WHERE rowid=?");
    RawStatement unchecked(raw.handle(), "UPDATE 考勤信息 SET 备注=? WHERE rowid=?");
    RawStatement names(raw.handle(), "SELECT name FROM pragma_table_info('考勤信息')");
    // The comparison uses IS because in SQL "NULL = NULL" is not true: with an equals sign, a row
    // holding a NULL could never pass the check.
    QString checkedSql = QStringLiteral("UPDATE 考勤信息 SET 备注=? WHERE rowid=?");
    while (names.step())
        checkedSql += QStringLiteral(" AND \"%1\" IS ?")
                          .arg(QString::fromUtf8(reinterpret_cast<const char *>(sqlite3_column_text(names.handle(), 0))));
    names.reset();
    RawStatement checked(raw.handle(), checkedSql.toUtf8().constData());
    // Reads the row, then stores one field under the every-value check.
    auto rawCheckedSave = [&](long long rowid, const char *text, bool ownTransaction) {
        readRow.bindInt64(1, rowid);
        readRow.step();
        checked.bindText(1, text);
        checked.bindInt64(2, rowid);
        // Parameter 1 is the new text and 2 the rowid, so column c goes to c + 3: column 0 is
        // bound to parameter 3. The values have to be bound before readRow is reset, since the
        // reset invalidates what sqlite3_column_value returned.
        for (int c = 0; c < sqlite3_column_count(readRow.handle()); ++c)
            sqlite3_bind_value(checked.handle(), c + 3, sqlite3_column_value(readRow.handle(), c));
        readRow.reset();
        if (ownTransaction)
            raw.execute("BEGIN IMMEDIATE");
        checked.step();
        checked.reset();
        // Exactly one row must have changed. Zero means the rowid does not exist or some column no
        // longer holds the value read, and the run stops rather than time an update that did
        // nothing.
        if (sqlite3_changes(raw.handle()) != 1)
            FailRaw(raw.handle(), "checked update");
        if (ownTransaction)
            raw.execute("COMMIT");
    };
    // Reads the row as the checked save does, though the UPDATE uses none of its values, so the
    // two differ only in the check.
    auto rawUncheckedSave = [&](long long rowid, const char *text, bool ownTransaction) {
        readRow.bindInt64(1, rowid);
        readRow.step();
        readRow.reset();
        if (ownTransaction)
            raw.execute("BEGIN IMMEDIATE");
        unchecked.bindText(1, text);
        unchecked.bindInt64(2, rowid);
        unchecked.step();
        unchecked.reset();
        if (ownTransaction)
            raw.execute("COMMIT");
    };
    // Raised before each repetition, so the first uses 1. The program then saves position 1003,
    // which is rowid 1004 when rowids run from 1 without gaps, and the raw sides save rowids 1005
    // and 1006; the next round takes 1007 to 1009. No row is saved twice. The last round reaches
    // rowid 1096, so the book needs at least that many rows.
    int save = 0;
    PrintThree(QStringLiteral("save a change of one field (move, setField, update, checked against every value as "
                              "read) vs raw read + checked UPDATE, vs raw least (read + UPDATE by rowid alone)"),
               CompareThree(
                   31,
                   [&] {
                       rs.move(1000 + 3 * save);
                       rs.setField(remark, QStringLiteral("改 %1").arg(save));
                       rs.update();
                   },
                   [&] { rawCheckedSave(1000 + 3 * save + 2, "改", true); },
                   [&] { rawUncheckedSave(1000 + 3 * save + 3, "改", true); },
                   [&] { ++save; }));
    {
        // The check alone, in one transaction so that no sync hides it.
        constexpr int Updates = 2000;
        // SQLite does not nest BEGIN, so the saves inside are told not to open a transaction of
        // their own.
        raw.execute("BEGIN IMMEDIATE");
        const double checkedMs = MillisecondsOf([&] {
            // The two loops use separate stretches of the table. With 1200000 rows the checked
            // saves take rowids 300000 to 301999 and the unchecked ones 600000 to 601999. A book
            // under 8000 rows would make the stretches overlap.
            for (int i = 0; i < Updates; ++i)
                rawCheckedSave(rows / 4 + i, "查", false);
        });
        const double uncheckedMs = MillisecondsOf([&] {
            for (int i = 0; i < Updates; ++i)
                rawUncheckedSave(rows / 2 + i, "查", false);
        });
        raw.execute("COMMIT");
        PrintLine(QStringLiteral("the every-value check alone, %1 saves in one transaction: read + checked UPDATE %2 "
                                 "per save, read + UPDATE by rowid %3 per save")
                      .arg(Updates)
                      .arg(DurationText(checkedMs / Updates), DurationText(uncheckedMs / Updates)));
    }

    // Queries: the rows a condition selects, in the order the plan gives.
    Recordset query;
    // Prepares its raw statements anew for each call, then times three ways to reach the first
    // screen of a condition's rows. The table name and condition become part of the SQL text; only
    // the values are bound.
    auto benchQuery = [&](const QString &label, const RecordSource &source, const std::string &where,
                          const std::vector<std::string> &values) {
        const std::string table = source.table.toStdString();
        RawStatement rowids(raw.handle(), ("SELECT rowid FROM " + table + " WHERE " + where).c_str());
        RawStatement row(raw.handle(), ("SELECT * FROM " + table + " WHERE rowid=?").c_str());
        RawStatement count(raw.handle(), ("SELECT count(*) FROM " + table + " WHERE " + where).c_str());
        RawStatement screen(raw.handle(),
                            ("SELECT * FROM " + table + " WHERE " + where + " LIMIT " + std::to_string(ScreenRows)).c_str());
        auto bind = [&](RawStatement &statement) {
            // Parameters count from 1, so values[0] goes to the first question mark.
            for (std::size_t i = 0; i < values.size(); ++i)
                statement.bindText(int(i) + 1, values[i].c_str());
        };
        PrintThree(label, CompareThree(
                              7,
                              [&] {
                                  // Closing and opening are both timed, so the condition is
                                  // evaluated again in every repetition.
                                  query.close();
                                  query.open(source, connection, LockKind::ReadOnly);
                                  for (int i = 0; i < ScreenRows && !query.eof(); ++i) {
                                      TouchCurrentRow(query);
                                      query.moveNext();
                                  }
                              },
                              [&] {
                                  // Gathers the rowid of every match, however many there are, but
                                  // reads at most 40 rows in full.
                                  std::vector<long long> found;
                                  bind(rowids);
                                  while (rowids.step())
                                      found.push_back(sqlite3_column_int64(rowids.handle(), 0));
                                  rowids.reset();
                                  for (int i = 0; i < ScreenRows && i < int(found.size()); ++i) {
                                      row.bindInt64(1, found[i]);
                                      if (row.step())
                                          Sink = Sink + TouchColumns(row.handle());
                                      row.reset();
                                  }
                              },
                              [&] {
                                  // Has SQLite do the counting and stops the row scan after 40
                                  // matches, so no list of rowids is built.
                                  bind(count);
                                  count.step();
                                  Sink = sqlite3_column_int64(count.handle(), 0);
                                  count.reset();
                                  bind(screen);
                                  while (screen.step())
                                      Sink = Sink + TouchColumns(screen.handle());
                                  screen.reset();
                              }));
    };
    std::string code;
    std::string name;
    {
        RawStatement person(raw.handle(), "SELECT 员工编号, 员工姓名 FROM 考勤信息 WHERE rowid=?");
        // Takes a person from the middle of the book, rowid 600000 of 1200000, so that the code
        // and name exist in the table.
        person.bindInt64(1, rows / 2);
        person.step();
        // The text belongs to the statement and is gone when person ends with this block, so it is
        // copied into a std::string. Both columns must hold text: for a NULL sqlite3 returns a
        // null pointer, which std::string cannot be built from.
        code = reinterpret_cast<const char *>(sqlite3_column_text(person.handle(), 0));
        name = reinterpret_cast<const char *>(sqlite3_column_text(person.handle(), 1));
    }
    const std::string codeNameMonth = "员工编号=? AND 员工姓名=? AND 年度=? AND 月份=?";
    const RecordSource byCodeNameMonth = RecordSource::Query(
        QStringLiteral("考勤信息"), {}, QString::fromStdString(codeNameMonth),
        {QString::fromStdString(code), QString::fromStdString(name), QStringLiteral("2025"), QStringLiteral("06")});
    benchQuery(QStringLiteral("code + name + year + month on 考勤信息, no planner statistics"), byCodeNameMonth, codeNameMonth,
               {code, name, "2025", "06"});
    // Statistics are stored in the book file and outlast the connection, so the query without them
    // has to be measured before this close.
    const double closeMs = MillisecondsOf([&] { connection.close(); });
    connection.open(book.databasePath());
    // SQLite creates the table sqlite_stat1 when it first stores statistics, so its presence in
    // the schema tells whether the close gathered any.
    RawStatement analysed(raw.handle(), "SELECT count(*) FROM sqlite_master WHERE name='sqlite_stat1'");
    analysed.step();
    PrintLine(QStringLiteral("closing the connection (PRAGMA optimize, analysis_limit): %1; statistics present: %2")
                  .arg(DurationText(closeMs))
                  .arg(sqlite3_column_int64(analysed.handle(), 0) ? QStringLiteral("yes") : QStringLiteral("no")));
    analysed.reset();
    benchQuery(QStringLiteral("code + name + year + month on 考勤信息, statistics gathered at close"), byCodeNameMonth,
               codeNameMonth, {code, name, "2025", "6"});
    // Dates written year first sort as text in calendar order, so plain comparisons select the
    // range. Every pay row matches, which sets a full list of rowids against a screen of 40 rows.
    const std::string oneYear = "计发时间 >= ? AND 计发时间 <= ?";
    benchQuery(QStringLiteral("pay rows of one year by date range (every row of this book), first screen"),
               RecordSource::Query(QStringLiteral("员工工资"), {}, QString::fromStdString(oneYear),
                                   {QStringLiteral("2025-01-01"), QStringLiteral("2025-12-31")}),
               oneYear, {"2025-01-01", "2025-12-31"});
    // The last query stands on 员工工资, the table whose rows are deleted below, so it is closed
    // first.
    query.close();
    rs.close();

    // Measured before the deletion, so the next run differs from this one by the gaps alone.
    BenchJumps(connection, raw.handle(), QStringLiteral("员工工资"), "员工工资", QStringLiteral("dense rowids"));
    // Removes rowids 7, 14, 21 and so on: 171428 of 1200000, leaving 1028572. Position and rowid
    // then drift apart, as position 6 now holds rowid 8, so a jump can no longer get the rowid by
    // adding 1.
    raw.execute("DELETE FROM 员工工资 WHERE rowid % 7 = 0");
    BenchJumps(connection, raw.handle(), QStringLiteral("员工工资"), "员工工资",
               QStringLiteral("every seventh rowid deleted"));
    // Repeats the earlier opening test on the table with gaps, where the first 512 rowids span a
    // wider range than before.
    BenchOpening(connection, raw.handle(), QStringLiteral("员工工资"), "员工工资");
    return 0;
}
