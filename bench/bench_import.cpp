// kelvane-admin import of a large Jet book (100,000 employees and 300,000
// pay rows by default), beside its two halves done alone: libmdb reading
// the same rows (every column bound, as mdb-export reads), and the raw
// sqlite3 C API inserting rows of the same shape into a new book in one
// transaction. Then the import's peak memory on a book a tenth the size and
// on the whole one.
//   bench_import [employees]   # pay rows: three per employee

#include "BookImport.h"
#include "Measure.h"
#include "RawDatabase.h"
#include "platform/Connection.h"
#include "book/Schema.h"

#include <QCoreApplication>
#include <QDate>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <mdbtools.h>
#include <sqlite3.h>

namespace {

[[noreturn]] void Stop(const QString &why)
{
    std::fprintf(stderr, "bench_import: %s\n", qPrintable(why));
    std::exit(2);
}

// Made once per size and kept in the build folder: writing it takes the
// Python generator about a minute for the default size.
QString JetBookOf(int employees)
{
    const QString folder = QDir(QCoreApplication::applicationDirPath()).filePath(QStringLiteral("jet-books"));
    QDir().mkpath(folder);
    const QString path = QDir(folder).filePath(QStringLiteral("book-%1.mdb").arg(employees));
    if (QFile::exists(path))
        return path;
    QProcess generator;
    generator.setProcessChannelMode(QProcess::ForwardedChannels);
    generator.start(QStringLiteral("python3"),
                    {QStringLiteral(KELVANE_SOURCE_DIR "/bench/jet/make_large_book.py"), path + QStringLiteral(".part"),
                     QString::number(employees)});
    if (!generator.waitForFinished(-1) || generator.exitCode() != 0 || !QFile::rename(path + QStringLiteral(".part"), path))
        Stop(QStringLiteral("the Jet book generator failed"));
    return path;
}

// libmdb alone: every user table, every column bound (at the library's own
// bind size: the book's memos are short), every row fetched.
qint64 ReadWithLibmdb(const QString &path)
{
    MdbHandle *mdb = mdb_open(QFile::encodeName(path).constData(), MDB_NOFLAGS);
    if (!mdb || !mdb_read_catalog(mdb, MDB_TABLE))
        Stop(QStringLiteral("libmdb cannot open %1").arg(path));
    qint64 rows = 0;
    for (unsigned i = 0; i < mdb->num_catalog; ++i) {
        auto *entry = static_cast<MdbCatalogEntry *>(g_ptr_array_index(mdb->catalog, i));
        if (!mdb_is_user_table(entry))
            continue;
        MdbTableDef *table = mdb_read_table(entry);
        mdb_read_columns(table);
        mdb_rewind_table(table);
        std::vector<std::vector<char>> values(table->num_cols, std::vector<char>(mdb->bind_size));
        std::vector<int> lengths(table->num_cols);
        for (unsigned c = 0; c < table->num_cols; ++c)
            mdb_bind_column(table, int(c) + 1, values[c].data(), &lengths[c]);
        while (mdb_fetch_row(table))
            ++rows;
        mdb_free_tabledef(table);
    }
    mdb_close(mdb);
    return rows;
}

QByteArray Utf8(const QString &text)
{
    return text.toUtf8();
}

// The raw sqlite3 C API alone: rows of the generated book's shape inserted
// one statement each, prepared once, in one transaction, into a new book.
void InsertWithSqlite(const QString &path, int employees, int payRows)
{
    {
        Connection book;
        book.open(path, Connection::Mode::CreateNew);
        CreateSchema(book);
    }
    RawDatabase raw(path);
    raw.execute("BEGIN");
    QStringList names;
    QStringList marks;
    for (const ColumnSpec &column : BookTable(QStringLiteral("员工档案"))->columns) {
        names << QStringLiteral("\"%1\"").arg(column.name);
        marks << QStringLiteral("?");
    }
    {
        RawStatement insert(raw.handle(), Utf8(QStringLiteral("INSERT INTO 员工档案 (%1) VALUES (%2)")
                                                   .arg(names.join(u','), marks.join(u',')))
                                              .constData());
        const QStringList departments{"人事部", "财务部", "一车间", "二车间", "销售部"};
        for (int n = 0; n < employees; ++n) {
            const QByteArray texts[] = {
                Utf8(QStringLiteral("E%1").arg(n, 6, 10, QLatin1Char('0'))), Utf8(QStringLiteral("员工%1").arg(n)),
                Utf8(QStringLiteral("北京")), Utf8(QDate(1960, 1, 1).addDays(n % 12000).toString(Qt::ISODate)),
                Utf8(QStringLiteral("本科")), Utf8(QStringLiteral("11010119850312%1").arg(n % 10000, 4, 10, QLatin1Char('0'))),
                Utf8(QStringLiteral("010-%1").arg(n, 8, 10, QLatin1Char('0'))),
                Utf8(QStringLiteral("北京市朝阳区%1号").arg(n)), Utf8(QDate(2000, 1, 1).addDays(n % 9000).toString(Qt::ISODate)),
                Utf8(departments[n % 5]), Utf8(QStringLiteral("在本公司工作，表现良好。"))};
            // Positions as the generator fills them; the others stay NULL.
            const int at[] = {1, 2, 4, 5, 6, 8, 11, 14, 15, 17, 25};
            for (int p = 0; p < 11; ++p)
                if (p < 10 || n % 3)
                    insert.bindText(at[p], texts[p].constData());
            insert.bindText(3, "男");
            insert.bindText(9, "未婚");
            insert.bindText(19, "工程师");
            insert.bindText(21, "职员");
            insert.bindText(27, "全天");
            insert.step();
            insert.reset();
            sqlite3_clear_bindings(insert.handle());
        }
    }
    {
        RawStatement insert(raw.handle(), "INSERT INTO 员工工资 VALUES (?,?,?,?,?,?,?,?,?,?,?,?,?)");
        const int per = std::max(1, payRows / std::max(1, employees));
        for (int n = 0; n < payRows; ++n) {
            const int e = n / per;
            const double base = 3000 + (e % 50) * 100;
            const QByteArray code = Utf8(QStringLiteral("E%1").arg(e, 6, 10, QLatin1Char('0')));
            const QByteArray name = Utf8(QStringLiteral("员工%1").arg(e));
            const QByteArray date = Utf8(QDate(2024, 1, 31).addDays(30 * (n % per)).toString(Qt::ISODate));
            insert.bindText(1, code.constData());
            insert.bindText(2, name.constData());
            insert.bindText(3, "财务部");
            const double numbers[] = {base, 200.5, 300, 150, 500.25, 0, base * 0.08, base * 0.02, base * 0.9 + 1150.75};
            for (int p = 0; p < 9; ++p)
                insert.bindDouble(4 + p, numbers[p]);
            insert.bindText(13, date.constData());
            insert.step();
            insert.reset();
        }
    }
    raw.execute("ANALYZE");
    raw.execute("COMMIT");
}

qint64 Import(const QString &from, const QString &to)
{
    Connection book;
    book.open(to, Connection::Mode::CreateNew);
    const ImportReport report = ImportJetBook(from, book, {});
    book.close();
    if (!report.written || !report.rejected.empty())
        Stop(QStringLiteral("the import did not write the book"));
    qint64 rows = 0;
    for (const ImportReport::Count &count : report.counts)
        rows += count.written;
    return rows;
}

void Remove(const QString &path)
{
    for (const QString &side : {QString(), QStringLiteral("-wal"), QStringLiteral("-shm")})
        QFile::remove(path + side);
}

} // namespace

int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    const int employees = RowCountArgument(argc, argv, 100000);
    const int payRows = 3 * employees;
    const QString whole = JetBookOf(employees);
    const QString tenth = JetBookOf(std::max(1, employees / 10));
    QTemporaryDir dir;
    const QString target = dir.filePath(QStringLiteral("DateBase.mdb"));

    qint64 rows = Import(tenth, target);
    Remove(target);
    PrintLine(QStringLiteral("peak memory after importing %1 rows: %2 MB").arg(rows).arg(PeakMemoryMb(), 0, 'f', 1));
    rows = Import(whole, target);
    Remove(target);
    PrintLine(QStringLiteral("peak memory after importing %1 rows: %2 MB").arg(rows).arg(PeakMemoryMb(), 0, 'f', 1));

    qint64 read = 0;
    const std::vector<double> times = CompareSides(
        3,
        {[&] { rows = Import(whole, target); }, [&] { read = ReadWithLibmdb(whole); },
         [&] { InsertWithSqlite(target, employees, payRows); }},
        [&] { Remove(target); }, [&] { Remove(target); });
    Remove(target);
    PrintLine(QStringLiteral("import of %1 rows (%2 employees, %3 pay rows): %4")
                  .arg(rows)
                  .arg(employees)
                  .arg(payRows)
                  .arg(DurationText(times[0])));
    PrintLine(QStringLiteral("libmdb reading the %1 rows alone: %2").arg(read).arg(DurationText(times[1])));
    PrintLine(QStringLiteral("raw sqlite3 inserting the employee and pay rows alone: %1").arg(DurationText(times[2])));
    PrintLine(QStringLiteral("import / (libmdb + sqlite3): ratio %1").arg(times[0] / (times[1] + times[2]), 0, 'f', 2));
    return 0;
}
