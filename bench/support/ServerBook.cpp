/*
 * Supplies the PostgreSQL server for a bench and a schema on it filled with generated rows.
 * BenchServer takes its connection string from the environment or starts a server through a shell
 * script and has it stopped at exit. ServerBook makes a schema named after the process, builds a
 * connection string that leads into it, creates the tables and writes that string to a settings
 * file; after that, addLargeBook can stream rows in with COPY. ThrowAwayFolder ties the two
 * together: while it is set, the schema is left to go with the server.
 */
#include "ServerBook.h"

#include "BookGenerator.h"
#include "RawServer.h"
#include "book/Schema.h"
#include "platform/Connection.h"

#include <QCoreApplication>
#include <QDir>
#include <QProcess>
#include <QSettings>
#include <QThread>
#include <cstdio>
#include <cstdlib>

#ifndef KELVANE_SOURCE_DIR
#error "KELVANE_SOURCE_DIR names the source tree (for tests/support/test-server.sh)"
#endif

namespace {

// Empty when there is no server to stop. It is a global because an atexit handler takes no
// arguments.
QString ThrowAwayFolder;

QString ServerScript()
{
    return QStringLiteral(KELVANE_SOURCE_DIR "/tests/support/test-server.sh");
}

[[noreturn]] void Fail(const QString &why)
{
    std::fprintf(stderr, "bench server: %s\n", why.toUtf8().constData());
    std::exit(2);
}

QString RunScript(const QStringList &arguments)
{
    QProcess script;
    // The script's error output passes straight through, while its standard output is kept as the
    // return value.
    script.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    script.start(QStringLiteral("bash"), QStringList{ServerScript()} + arguments);
    // The wait also fails when bash cannot be started or runs past 120 seconds; the other two
    // tests catch a crash and a non-zero exit.
    if (!script.waitForFinished(120000) || script.exitStatus() != QProcess::NormalExit || script.exitCode() != 0)
        Fail(QStringLiteral("test-server.sh %1 failed").arg(arguments.join(u' ')));
    return QString::fromUtf8(script.readAllStandardOutput()).trimmed();
}

void StopThrowAway()
{
    if (ThrowAwayFolder.isEmpty())
        return;
    const QString folder = ThrowAwayFolder;
    // Cleared before the script runs, so a second call finds nothing to stop.
    ThrowAwayFolder.clear();
    QProcess::execute(QStringLiteral("bash"), {ServerScript(), QStringLiteral("stop"), folder});
}

// COPY's text format: tab between columns, \N for a missing value.
void AppendCopyValue(std::string &line, const FieldValue &value, bool dateColumn)
{
    if (value.isNumber) {
        char text[32];
        std::snprintf(text, sizeof text, "%.17g", value.number);
        line += text;
        return;
    }
    // A date column cannot hold an empty string, so empty text becomes a missing value there; in
    // other columns it stays empty text.
    if (dateColumn && value.text.empty()) {
        line += "\\N";
        return;
    }
    for (char c : value.text) {
        // COPY gives these four bytes a meaning of their own: a bare tab would start the next
        // column and a bare newline the next row. The text a\b goes out as a\\b. Going byte by
        // byte is right for UTF-8, whose multi-byte characters contain none of them.
        switch (c) {
        case '\\': line += "\\\\"; break;
        case '\t': line += "\\t"; break;
        case '\n': line += "\\n"; break;
        case '\r': line += "\\r"; break;
        default: line += c;
        }
    }
}

// An unknown name ends the process, so callers can use the reference without a check.
const TableSpec &Declared(const std::string &table)
{
    if (const TableSpec *declared = BookTable(QString::fromStdString(table)))
        return *declared;
    Fail(QStringLiteral("no table %1").arg(QString::fromStdString(table)));
}

// Loads one table in a transaction of its own, calling the generator with 0 up to rows - 1. Each
// generated row must give its values in the order of the declared columns, since that order is
// also the COPY column list.
void Copy(RawServer &raw, const std::string &table, long long rows, RowValues (*row)(long long))
{
    const TableSpec &declared = Declared(table);
    std::string columns;
    // Columns A and B become "A","B"; the quotes keep the names exactly as declared.
    for (const ColumnSpec &column : declared.columns)
        columns += (columns.empty() ? "\"" : ",\"") + column.name.toStdString() + "\"";
    raw.execute("BEGIN");
    // Sent directly, because execute would take the COPY_IN status for a failure.
    PGresult *started = PQexec(raw.handle(), ("COPY \"" + table + "\" (" + columns + ") FROM STDIN").c_str());
    if (PQresultStatus(started) != PGRES_COPY_IN)
        FailServer(raw.handle(), "COPY " + table);
    PQclear(started);
    std::string buffer;
    for (long long n = 0; n < rows; ++n) {
        const RowValues values = row(n);
        if (values.size() != declared.columns.size())
            Fail(QStringLiteral("a generated row of %1 does not fit its columns").arg(QString::fromStdString(table)));
        for (std::size_t i = 0; i < values.size(); ++i) {
            if (i)
                buffer += '\t';
            const ColumnKind kind = declared.columns[i].kind;
            AppendCopyValue(buffer, values[i], kind == ColumnKind::Date || kind == ColumnKind::DateTime);
        }
        buffer += '\n';
        // Sends whenever the buffer passes 1 MiB, so memory stays bounded however many rows there
        // are, and once more at the last row for the rest.
        if (buffer.size() > (1 << 20) || n + 1 == rows) {
            if (PQputCopyData(raw.handle(), buffer.data(), int(buffer.size())) != 1)
                FailServer(raw.handle(), "COPY data");
            buffer.clear();
        }
    }
    if (PQputCopyEnd(raw.handle(), nullptr) != 1)
        FailServer(raw.handle(), "COPY end");
    // The connection takes no new command until PQgetResult has returned null. A row that the
    // server rejects shows up here, not when the data is sent.
    while (PGresult *result = PQgetResult(raw.handle())) {
        if (PQresultStatus(result) != PGRES_COMMAND_OK)
            FailServer(raw.handle(), "COPY " + table);
        PQclear(result);
    }
    raw.execute("COMMIT");
}

// n indexes the list directly; addLargeBook passes the list's size as the row count, which keeps
// it in range.
RowValues Department(long long n)
{
    return {FieldValue{false, 0, BookGenerator::Departments()[std::size_t(n)]}};
}

RowValues Title(long long n)
{
    return {FieldValue{false, 0, BookGenerator::Titles()[std::size_t(n)]}};
}

} // namespace

void BindServerRow(RawServerStatement &statement, const std::string &table, const RowValues &values)
{
    const TableSpec &declared = Declared(table);
    // Value i goes to parameter i + 1, as parameters count from 1. More values than declared
    // columns make at() throw.
    for (std::size_t i = 0; i < values.size(); ++i) {
        const ColumnKind kind = declared.columns.at(i).kind;
        if (values[i].isNumber)
            statement.bind(int(i) + 1, values[i].number);
        else if (values[i].text.empty() && (kind == ColumnKind::Date || kind == ColumnKind::DateTime))
            statement.bindNull(int(i) + 1);
        else
            statement.bind(int(i) + 1, values[i].text);
    }
}

BenchServer::BenchServer()
{
    conninfo_ = qEnvironmentVariable("KELVANE_BENCH_SERVER");
    if (!conninfo_.isEmpty())
        return;
    throwAway_ = true;
    // The folder and the exit handler are set before the start, so that a start that fails, and so
    // exits, still runs the stop.
    ThrowAwayFolder = QStringLiteral("/tmp/kelvane-bench-server-%1").arg(QCoreApplication::applicationPid());
    std::atexit(StopThrowAway);
    RunScript({QStringLiteral("start"), ThrowAwayFolder});
    conninfo_ = RunScript({QStringLiteral("conninfo"), ThrowAwayFolder});

    // The test server trades durability for speed; an office's server does not.
    RawServer raw(conninfo_.toStdString());
    // ALTER SYSTEM is refused inside a transaction block, and several statements in one request
    // form one, so each setting is sent alone.
    for (const char *setting : {"fsync", "synchronous_commit", "full_page_writes"})
        raw.execute(std::string("ALTER SYSTEM SET ") + setting + " = on");
    raw.execute("SELECT pg_reload_conf()");
    // The reload is a signal that returns before the settings take effect, so the value is polled:
    // 100 waits of 50 ms, about five seconds, before giving up.
    for (int wait = 0; raw.single("SHOW fsync") != "on"; ++wait) {
        if (wait == 100)
            Fail(QStringLiteral("the server did not take fsync = on"));
        QThread::msleep(50);
    }
}

QString BenchServer::description() const
{
    RawServer raw(conninfo_.toStdString());
    const QString settings =
        QStringLiteral("%1, fsync %2, synchronous_commit %3, shared_buffers %4")
            .arg(QString::fromStdString(raw.single("SELECT split_part(version(), ' on ', 1)")),
                 QString::fromStdString(raw.single("SHOW fsync")),
                 QString::fromStdString(raw.single("SHOW synchronous_commit")),
                 QString::fromStdString(raw.single("SHOW shared_buffers")));
    return throwAway_ ? QStringLiteral("a throw-away server on a Unix socket in %1 (%2)").arg(ThrowAwayFolder, settings)
                      : QStringLiteral("the server of KELVANE_BENCH_SERVER (%1)").arg(settings);
}

ServerBook::ServerBook(const BenchServer &server) : serverConninfo_(server.conninfo())
{
    if (!dir_.isValid() || !QDir(dir_.path()).mkpath(QStringLiteral("DateBase")))
        Fail(QStringLiteral("cannot make a temporary folder"));
    // The process number keeps two runs on one server apart.
    schema_ = QStringLiteral("bench_%1").arg(QCoreApplication::applicationPid());
    // The schema has to exist before tables are made, since a name without a schema goes to the
    // first existing one on the search path.
    RawServer(serverConninfo_.toStdString()).execute("CREATE SCHEMA " + schema_.toStdString());
    // For process 4242 this adds options='-csearch_path=bench_4242', so whoever connects with the
    // string works in the schema without naming it.
    conninfo_ = serverConninfo_ + QStringLiteral(" options='-csearch_path=%1'").arg(schema_);
    Connection connection;
    connection.open(BookLocation::Server(conninfo_), Connection::Mode::CreateNew);
    CreateSchema(connection);
    QSettings settings(QDir(dir_.path()).filePath(QStringLiteral("DateBase/Kelvane.ini")), QSettings::IniFormat);
    settings.setValue(QStringLiteral("Server"), conninfo_);
}

ServerBook::~ServerBook()
{
    // A throw-away server goes with its book; a server of KELVANE_BENCH_SERVER keeps nothing of the run.
    if (!ThrowAwayFolder.isEmpty())
        return;
    RawServer raw(serverConninfo_.toStdString());
    // Another connection may still hold a lock on the tables. After ten seconds the drop fails,
    // and the process ends with code 2.
    raw.execute("SET lock_timeout = 10000");
    raw.execute("DROP SCHEMA " + schema_.toStdString() + " CASCADE");
}

void ServerBook::addLargeBook(long long scale)
{
    RawServer raw(conninfo_.toStdString());
    // The first two tables take their whole lists whatever the scale. The others use whole-number
    // division: a scale of 100 gives 1,000 employees and 12,000 attendance rows. The scale must
    // not be 0.
    Copy(raw, "部门管理", static_cast<long long>(BookGenerator::Departments().size()), Department);
    Copy(raw, "员工职务", static_cast<long long>(BookGenerator::Titles().size()), Title);
    Copy(raw, "员工档案", 100000 / scale, EmployeeRow);
    Copy(raw, "考勤信息", 1200000 / scale, AttendanceRow);
    Copy(raw, "员工工资", 1200000 / scale, PayRow);
    Copy(raw, "请假信息", 300000 / scale, LeaveRow);
    Copy(raw, "员工评价", 300000 / scale, EvaluationRow);
}

void ServerBook::vacuumAnalyze()
{
    // VACUUM cannot run in a transaction block, so it is a request of its own.
    RawServer(conninfo_.toStdString()).execute("VACUUM ANALYZE");
}
