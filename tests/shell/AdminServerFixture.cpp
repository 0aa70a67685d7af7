/*
 * Makes books for the database tool's tests, runs the tool, and reduces a book to values that can
 * be compared. MakeFilledBook goes through Fill and Value, which derive a value from its row
 * number and column, with the password hash handed in. BookSums reads a book back, from a file or
 * a server, and turns its values into checksums through Canonical, so that a copy can be held
 * against its source. ServerSchema gives a test a schema that lasts as long as the object.
 */
#include "AdminServerFixture.h"

#include "book/Passwords.h"
#include "book/Schema.h"
#include "platform/Connection.h"
#include "platform/DbError.h"
#include "platform/SqlIdentifier.h"
#include "platform/Statement.h"

#include <QCoreApplication>
#include <QCryptographicHash>
#include <QDate>
#include <QDateTime>
#include <QFile>
#include <QProcess>

namespace {

QString ServerAddress()
{
    return qEnvironmentVariable("KELVANE_TEST_SERVER");
}

bool IsDated(const ColumnSpec &column)
{
    return column.kind == ColumnKind::Date || column.kind == ColumnKind::DateTime;
}

// Row `n`'s value of a column: every tenth missing and every tenth an empty
// text where the column allows it, unique where it must be.
QVariant Value(const ColumnSpec &column, int n, int position, const QString &hashedPassword)
{
    // Where the column allows it, rows 1, 11, 21 are missing and rows 2, 12, 22 empty, ahead of
    // the rules below. A number column gets no empty text; a date column does, which Canonical
    // allows for.
    if (!column.required && n % 10 == 1)
        return QVariant();
    if (!column.required && column.kind != ColumnKind::Number && n % 10 == 2)
        return QString();
    switch (column.kind) {
    case ColumnKind::Number:
        // Dividing by three gives fractions without an exact binary form, so a copy that rounds
        // changes the checksum: row 4 at position 0 gives (5 - 100) / 3 = -31.666...
        return (n * 1.25 - 100.0) / 3.0 + position;
    case ColumnKind::Date:
        return QDate(1960, 1, 1).addDays(n * 37 + position).toString(Qt::ISODate);
    case ColumnKind::DateTime:
        return QDateTime(QDate(2025, 1, 1).addDays(n), QTime(n % 24, n % 60, position % 60))
            .toString(QStringLiteral("yyyy-MM-dd HH:mm:ss"));
    case ColumnKind::LongText:
        // Holds what text formats and SQL treat specially: line breaks, both quotes, a tab, a
        // backslash, braces, a comma, the word NULL and a character that takes two UTF-16 units.
        return QStringLiteral("第一行 %1\r\n第二行：\"引号\" '单引号'\t制表符 \\ 反斜杠 {大括号,逗号} NULL 😀").arg(n);
    case ColumnKind::Text:
        break;
    }
    if (column.name == u"用户口令")
        return n % 2 ? QStringLiteral("旧口令%1").arg(n) : hashedPassword; // legacy plain, and the hash form
    if (column.ignoreCase)
        return QStringLiteral("User%1用户").arg(n);
    // The row number at the end makes the value differ from row to row, as a unique column needs.
    return QStringLiteral("%1%2").arg(column.name).arg(n);
}

void Fill(Connection &book, const TableSpec &table, int rows, const QString &hashedPassword)
{
    QStringList names;
    QStringList marks;
    for (const ColumnSpec &column : table.columns) {
        names << Quote(column.name);
        marks << QStringLiteral("?");
    }
    // Prepared once and bound anew for each row. Names and values follow the same column order;
    // parameters count from 1, columns from 0.
    Statement insert(book, QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)")
                               .arg(Quote(table.name), names.join(u','), marks.join(u',')));
    for (int n = 1; n <= rows; ++n) {
        for (std::size_t position = 0; position < table.columns.size(); ++position)
            insert.bind(int(position) + 1, Value(table.columns[position], n, int(position), hashedPassword));
        insert.execute();
    }
    // Gaps in the keys, which the copy must keep.
    book.execute(QStringLiteral("DELETE FROM %1 WHERE rowid % 7 = 3").arg(Quote(table.name)));
}

// The leading letter keeps the types apart: the integer 1 becomes "I1", the text "1" becomes "T1"
// and a missing value "N".
QByteArray Canonical(const QVariant &value, bool dated)
{
    if (value.isNull() && value.typeId() != QMetaType::QString)
        return QByteArrayLiteral("N");
    switch (value.typeId()) {
    case QMetaType::Double:
        // 17 significant digits tell any two different doubles apart, so a change in the last bit
        // shows.
        return "D" + QByteArray::number(value.toDouble(), 'g', 17);
    case QMetaType::LongLong:
    case QMetaType::Int:
        return "I" + QByteArray::number(value.toLongLong());
    case QMetaType::QString:
        return dated && value.toString().isEmpty() ? QByteArrayLiteral("N") : "T" + value.toString().toUtf8();
    default:
        return "?" + value.toString().toUtf8();
    }
}

} // namespace

ServerSchema::ServerSchema()
{
    static int schemas = 0;
    // The process id separates test programs that share the server, the counter the schemas within
    // one program. Lower-case letters, digits and underscores need no quoting in the SQL.
    name_ = QStringLiteral("admin_%1_%2").arg(QCoreApplication::applicationPid()).arg(++schemas);
    Connection server;
    server.open(BookLocation::Server(ServerAddress()));
    server.execute(QStringLiteral("CREATE SCHEMA %1").arg(name_));
}

ServerSchema::~ServerSchema()
{
    // An exception must not leave a destructor: it would end the test program.
    try {
        Connection server;
        server.open(BookLocation::Server(ServerAddress()));
        server.setLockWait(30000); // a killed desk's server process may take a moment to go
        server.execute(QStringLiteral("DROP SCHEMA %1 CASCADE").arg(name_));
    } catch (const DbError &error) {
        // Left on the throw-away server; the test's own verdict stands.
        qWarning("schema %s not dropped: %s", qPrintable(name_), qPrintable(error.text()));
    }
}

QString ServerSchema::conninfo() const
{
    // Unqualified table names then resolve in this schema. The option is appended as one more
    // keyword, so the server's address has to be in keyword form, not a URI.
    return ServerAddress() + QStringLiteral(" options='-csearch_path=%1'").arg(name_);
}

AdminRun RunAdmin(const QStringList &arguments, const QByteArray &input, const QString &program)
{
    QProcess tool;
    tool.start(program.isEmpty() ? QStringLiteral(KELVANE_ADMIN) : program, arguments);
    tool.waitForStarted();
    tool.write(input);
    // Ends the tool's standard input; a tool that reads to the end would otherwise go on waiting.
    tool.closeWriteChannel();
    tool.waitForFinished(120000);
    // A crash gives -1, which keeps it apart from the tool's own exit codes.
    return {tool.exitStatus() == QProcess::NormalExit ? tool.exitCode() : -1,
            QString::fromUtf8(tool.readAllStandardOutput() + tool.readAllStandardError())};
}

void MakeFilledBook(const QString &path)
{
    Connection book;
    book.open(path, Connection::Mode::CreateNew);
    CreateSchema(book);
    const QString hashed = HashPassWord(QStringLiteral("secret"));
    WriteTransaction transaction(book);
    for (const TableSpec &table : BookTables())
        Fill(book, table, 300, hashed);
    // Someone can administer it, as every book the tool makes.
    InsertUser(book, QStringLiteral("Administrator"), hashed, QStringLiteral("Administrators"));
    transaction.commit();
}

QMap<QString, TableSum> BookSums(const BookLocation &location)
{
    Connection book;
    book.open(location, Connection::Mode::ReadOnly);
    QMap<QString, TableSum> sums;
    for (const TableSpec &table : BookTables()) {
        QStringList names{QStringLiteral("rowid")};
        for (const ColumnSpec &column : table.columns)
            names << Quote(column.name);
        Statement read(book, QStringLiteral("SELECT %1 FROM %2 ORDER BY rowid").arg(names.join(u','), Quote(table.name)));
        QCryptographicHash hash(QCryptographicHash::Sha256);
        // The entry is made before the first row is read, so an empty table is still listed, with
        // 0 rows.
        TableSum &sum = sums[table.name];
        while (read.step()) {
            // The separators keep neighbouring values apart: without them the texts "aT", "b" and
            // "a", "Tb" would both give "TaTTb". Column 0 is the rowid, so the table's own columns
            // are one behind.
            hash.addData(Canonical(read.value(0), false));
            for (int column = 1; column < read.columnCount(); ++column)
                hash.addData("\x1f" + Canonical(read.value(column), IsDated(table.columns[std::size_t(column - 1)])));
            hash.addData("\x1e");
            ++sum.rows;
        }
        sum.checksum = hash.result().toHex().left(16);
    }
    return sums;
}

QString Describe(const QMap<QString, TableSum> &sums)
{
    QStringList lines;
    for (auto it = sums.begin(); it != sums.end(); ++it)
        lines << QStringLiteral("%1: %2 rows, %3").arg(it.key()).arg(it->rows).arg(QString::fromLatin1(it->checksum));
    return lines.join(u'\n');
}

qint64 LastKey(const Connection &book, const QString &table)
{
    // max() gives one row even for an empty table, so the step's result is not looked at.
    Statement last(book, QStringLiteral("SELECT max(rowid) FROM %1").arg(Quote(table)));
    last.step();
    return last.int64(0);
}

QMap<QString, qint64> TablesAndRows(const BookLocation &location)
{
    Connection book;
    book.open(location, Connection::Mode::ReadOnly);
    // The names come from the connection, not from BookTables, so a table outside the book's
    // schema shows as well.
    QMap<QString, qint64> tables;
    for (const QString &table : book.tableNames()) {
        Statement count(book, QStringLiteral("SELECT count(*) FROM %1").arg(Quote(table)));
        count.step();
        tables[table] = count.int64(0);
    }
    return tables;
}

// A file that cannot be opened gives the same empty result as an empty file.
QByteArray FileBytes(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}
