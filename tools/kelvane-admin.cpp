// The database tool: creates a new, empty book with its first administrator,
// copies a book while the program may be using it, checks one, puts a copy
// back in the book's place, moves a book file onto a server, adds the
// change log to a book made before it, and brings in an older program's Jet
// book or the rows of a CSV file. Without
// --database or --server a command works on the book the program uses (a
// server book when DateBase/Kelvane.ini names one).
//   kelvane-admin create [--database PATH | --server CONNINFO]
//   kelvane-admin backup [--database PATH | --server CONNINFO] --to FILE
//   kelvane-admin check [--database PATH | --server CONNINFO]
//   kelvane-admin restore --from FILE [--database PATH]
//   kelvane-admin copy --from FILE --to-server CONNINFO
//   kelvane-admin upgrade [--database PATH | --server CONNINFO]
//   kelvane-admin import --from OLD.mdb [--database PATH | --server CONNINFO] [--skip-bad-rows]
//   kelvane-admin import --from FILE.csv --table TABLE [--database PATH | --server CONNINFO] [--skip-bad-rows]

#include "BookImport.h"
#include "ImportFailure.h"
#include "book/Administrators.h"
#include "book/BookCheck.h"
#include "book/BookPlace.h"
#include "book/FailureText.h"
#include "book/Passwords.h"
#include "book/Schema.h"
#include "book/ServerBook.h"
#include "platform/BookCopy.h"
#include "platform/BookFile.h"
#include "platform/ChangeLog.h"
#include "platform/Connection.h"
#include "platform/DbError.h"
#include "platform/PartFile.h"
#include "platform/Platform.h"

#include <QCoreApplication>
#include <QDir>
#include <QDateTime>
#include <QFile>
#include <QFileInfo>
#include <QMap>
#include <QRegularExpression>
#include <QTextStream>
#include <csignal>
#include <exception>
#include <cstdio>
#include <iostream>
#include <optional>
#include <sqlite3.h>
#include <string>
#include <termios.h>
#include <unistd.h>

namespace {

int Usage()
{
    std::cerr << "usage: kelvane-admin create [--database PATH | --server CONNINFO]\n"
                 "       kelvane-admin backup [--database PATH | --server CONNINFO] --to FILE\n"
                 "       kelvane-admin check [--database PATH | --server CONNINFO]\n"
                 "       kelvane-admin restore --from FILE [--database PATH]\n"
                 "       kelvane-admin copy --from FILE --to-server CONNINFO\n"
                 "       kelvane-admin upgrade [--database PATH | --server CONNINFO]\n"
                 "       kelvane-admin import --from OLD.mdb [--database PATH | --server CONNINFO] [--skip-bad-rows]\n"
                 "       kelvane-admin import --from FILE.csv --table TABLE [--database PATH | --server CONNINFO]"
                 " [--skip-bad-rows]\n";
    return 2;
}

std::string ReadLine()
{
    std::string line;
    std::getline(std::cin, line);
    if (!line.empty() && line.back() == '\r')
        line.pop_back();
    return line;
}

std::string ReadHidden(const char *prompt)
{
    std::cerr << prompt << std::flush;
    termios saved{};
    tcgetattr(STDIN_FILENO, &saved);
    termios hidden = saved;
    hidden.c_lflag &= ~tcflag_t(ECHO);
    tcsetattr(STDIN_FILENO, TCSAFLUSH, &hidden);
    const std::string line = ReadLine();
    tcsetattr(STDIN_FILENO, TCSAFLUSH, &saved);
    std::cerr << "\n";
    return line;
}

// The first administrator's password: typed twice at a hidden prompt, or
// one line of standard input when that is not a terminal.
bool ReadPassword(QString &password)
{
    if (isatty(STDIN_FILENO)) {
        const std::string first = ReadHidden("Password for Administrator: ");
        const std::string second = ReadHidden("Type it again: ");
        if (first != second) {
            std::cerr << "kelvane-admin: the two passwords differ; nothing was created\n";
            return false;
        }
        password = QString::fromStdString(first).trimmed();
    } else {
        password = QString::fromStdString(ReadLine()).trimmed();
    }
    if (password.isEmpty()) {
        std::cerr << "kelvane-admin: an empty password is refused; nothing was created\n";
        return false;
    }
    if (password.size() > 10) {
        std::cerr << "kelvane-admin: the sign-in window takes at most 10 characters; nothing was created\n";
        return false;
    }
    return true;
}

// The stored form of the first administrator's password, taken before
// anything is written, so that a failure of the password library (it could
// not start, or had no memory for the hash) leaves no book behind.
std::optional<QString> FirstAdministratorPassword()
{
    QString password;
    if (!ReadPassword(password))
        return std::nullopt;
    try {
        return HashPassWord(password);
    } catch (const std::exception &failure) {
        std::cerr << "kelvane-admin: 管理员密码无法加密（" << failure.what() << "），没有建立账套\n";
        return std::nullopt;
    }
}

// The new book is written beside its place and takes the place's name only
// when whole, so that a killed create leaves no half-made book there.
int Create(const QString &path)
{
    if (QFileInfo::exists(path)) {
        std::cerr << "kelvane-admin: " << qPrintable(path) << " exists already; it is left as it is\n";
        return 1;
    }
    const std::optional<QString> stored = FirstAdministratorPassword();
    if (!stored)
        return 1;
    const QFileInfo target(path);
    QDir().mkpath(target.absolutePath());
    try {
        RemoveAbandonedParts(target.absolutePath(), QRegularExpression::escape(target.fileName()));
        PartFile part(path);
        {
            Connection connection;
            connection.open(part.path(), Connection::Mode::CreateNew);
            CreateSchema(connection);
            InsertUser(connection, QStringLiteral("Administrator"), *stored, QStringLiteral("Administrators"));
            // Planner statistics from the start; the program keeps them current.
            connection.execute(QStringLiteral("ANALYZE"));
        }
        part.commitAsNew();
    } catch (const DbError &error) {
        std::cerr << "kelvane-admin: " << qPrintable(error.text()) << " (" << error.number() << ")\n";
        return 1;
    }
    std::cout << "created " << qPrintable(path) << "\n";
    return 0;
}

int Backup(const QString &path, const QString &to)
{
    if (!QFileInfo::exists(path)) {
        std::cerr << "kelvane-admin: " << qPrintable(path) << " does not exist\n";
        return 1;
    }
    try {
        CopyBook(path, to);
    } catch (const DbError &error) {
        std::cerr << "kelvane-admin: " << qPrintable(error.text()) << " (" << error.number() << ")\n";
        return 1;
    }
    std::cout << "copied " << qPrintable(path) << " to " << qPrintable(to) << " (integrity check: ok)\n";
    return 0;
}

// The book's tables and columns, then the engine's full check of every page
// and index; all read-only. Empty when the file is a whole, sound book.
QStringList WholeBookProblems(const QString &path)
{
    try {
        const QStringList problems = BookFileProblems(path);
        return problems.isEmpty() ? IntegrityProblems(path) : problems;
    } catch (const DbError &error) {
        return {QStringLiteral("%1 (%2)").arg(error.text()).arg(error.number())};
    }
}

void TellProblems(const QString &path, const QStringList &problems, const char *verdict = "is damaged or not a whole book")
{
    std::cerr << "kelvane-admin: " << path.toStdString() << " " << verdict << ":\n";
    for (const QString &problem : problems)
        std::cerr << "  " << problem.toStdString() << "\n";
}

// A book of an earlier version is whole without the change log: said, not
// counted as wrong.
void TellChangeLogMissing(const QString &book, const QStringList &tables)
{
    if (!tables.contains(ChangeLogTableName()))
        std::cout << book.toStdString() << ": no change log (" << ChangeLogTableName().toStdString()
                  << ") yet; the program adds it at its next start, or kelvane-admin upgrade now\n";
}

void TellChangeLogMissing(const Connection &server)
{
    TellChangeLogMissing(server.location().server, server.tableNames());
}

QStringList FileTables(const QString &path)
{
    QStringList tables;
    for (const auto &[table, columns] : ReadBookFileLayout(path).tables)
        tables << table;
    return tables;
}

const char NoAdministratorVerdict[] = "is a book nobody can administer";

QStringList FileAdministratorProblems(const QString &path)
{
    try {
        return BookFileAdministratorProblems(path);
    } catch (const DbError &error) {
        return {QStringLiteral("%1 (%2)").arg(error.text()).arg(error.number())};
    }
}

// Exit status 1 when anything is wrong.
int Check(const QString &path)
{
    if (!QFileInfo::exists(path)) {
        std::cerr << "kelvane-admin: " << qPrintable(path) << " does not exist\n";
        return 1;
    }
    const QStringList problems = WholeBookProblems(path);
    if (!problems.isEmpty()) {
        TellProblems(path, problems);
        return 1;
    }
    const QStringList unadministered = FileAdministratorProblems(path);
    if (!unadministered.isEmpty()) {
        TellProblems(path, unadministered, NoAdministratorVerdict);
        return 1;
    }
    std::cout << qPrintable(path) << ": integrity check ok\n";
    TellChangeLogMissing(path, FileTables(path));
    return 0;
}

// A name in the book's folder, dated, that no file has yet.
QString KeptName(const QString &path)
{
    const QFileInfo book(path);
    const QString stem = QStringLiteral("%1-replaced-%2")
                             .arg(book.completeBaseName(),
                                  QDateTime::currentDateTime().toString(QStringLiteral("yyyyMMdd-HHmmss")));
    QString kept = book.dir().filePath(QStringLiteral("%1.%2").arg(stem, book.suffix()));
    for (int n = 2; QFileInfo::exists(kept); ++n)
        kept = book.dir().filePath(QStringLiteral("%1-%2.%3").arg(stem).arg(n).arg(book.suffix()));
    return kept;
}

// Puts a copy of `from` in the book's place, keeping the book it replaces
// beside it under a dated name.
int Restore(const QString &from, const QString &path)
{
    if (!QFileInfo::exists(from)) {
        std::cerr << "kelvane-admin: " << qPrintable(from) << " does not exist\n";
        return 1;
    }
    const QStringList problems = WholeBookProblems(from);
    if (!problems.isEmpty()) {
        TellProblems(from, problems);
        std::cerr << "kelvane-admin: nothing was restored\n";
        return 1;
    }
    // Nobody could sign in to administer the book put back.
    const QStringList unadministered = FileAdministratorProblems(from);
    if (!unadministered.isEmpty()) {
        TellProblems(from, unadministered, NoAdministratorVerdict);
        std::cerr << "kelvane-admin: nothing was restored; the book is as it was\n";
        return 1;
    }
    if (BookInUse(path)) {
        std::cerr << "kelvane-admin: " << qPrintable(path)
                  << " is open in a program; close every copy of the program and try again. Nothing was restored\n";
        return 1;
    }
    const bool replacing = QFileInfo::exists(path);
    const QString kept = replacing ? KeptName(path) : QString();
    QDir().mkpath(QFileInfo(path).absolutePath());
    try {
        ReplaceBook(from, path, kept);
    } catch (const DbError &error) {
        std::cerr << "kelvane-admin: " << qPrintable(error.text()) << " (" << error.number() << ")\n";
        std::cerr << "kelvane-admin: nothing was restored; the book is as it was\n";
        return 1;
    }
    if (replacing)
        std::cout << "kept the replaced book as " << qPrintable(kept) << "\n";
    std::cout << "restored " << qPrintable(path) << " from " << qPrintable(from) << " (integrity check: ok)\n";
    return 0;
}

const char *const ServerVerdict = "holds no whole book";

// The reason a server or a book failed, in the operator's words.
void TellFailure(const DbError &error)
{
    std::cerr << "kelvane-admin: " << FailureText(error).replace(QStringLiteral("\r\n"), QStringLiteral("\n")).toStdString()
              << "\n";
}

bool OpenServer(Connection &server, const QString &conninfo, Connection::Mode mode)
{
    try {
        server.open(BookLocation::Server(conninfo), mode);
        return true;
    } catch (const DbError &error) {
        TellFailure(error);
        return false;
    }
}

// A schema that holds any of the book's tables is never written to: it may
// be a book in use, or what is left of one.
bool RefuseBookThere(const Connection &server, const QString &conninfo)
{
    const QStringList present = BookTablesPresent(server);
    if (present.isEmpty())
        return false;
    std::cerr << "kelvane-admin: "
              << QStringLiteral("数据库服务器上的 %1 已经有账套（表：%2），不能在那里再建账套；未作任何改动。")
                     .arg(conninfo, present.join(QStringLiteral("、")))
                     .toStdString()
              << "\n";
    return true;
}

void TellCounts(const std::vector<TableRowCount> &counts)
{
    for (const TableRowCount &count : counts)
        std::cout << "  " << count.table.toStdString() << ": " << count.rows << " rows\n";
}

int CreateOnServer(const QString &conninfo)
{
    Connection server;
    if (!OpenServer(server, conninfo, Connection::Mode::CreateNew))
        return 1;
    try {
        if (RefuseBookThere(server, conninfo))
            return 1;
        const std::optional<QString> stored = FirstAdministratorPassword();
        if (!stored)
            return 1;
        CreateServerBook(server, *stored);
    } catch (const DbError &error) {
        TellFailure(error);
        std::cerr << "kelvane-admin: nothing was created\n";
        return 1;
    }
    std::cout << "created the book on the server " << conninfo.toStdString() << "\n";
    return 0;
}

// A read-only connection to a book in the log journal mode leaves the log
// and its index beside the file when it is the last to close. Held open
// around such a reader, this connection is the last, and removes them as
// the program does when it closes; it writes nothing to the book.
class LogTidier {
public:
    explicit LogTidier(const QString &path)
    {
        if (sqlite3_open_v2(QFile::encodeName(path).constData(), &db_, SQLITE_OPEN_READWRITE, nullptr) == SQLITE_OK)
            sqlite3_exec(db_, "SELECT count(*) FROM sqlite_master", nullptr, nullptr, nullptr);
    }
    ~LogTidier() { sqlite3_close_v2(db_); }
    LogTidier(const LogTidier &) = delete;
    LogTidier &operator=(const LogTidier &) = delete;

private:
    sqlite3 *db_ = nullptr;
};

// What a book file holds beside the book's tables and columns, which the
// program never uses and a copy leaves behind.
QStringList LeftBehind(const QString &path)
{
    QStringList extras;
    for (const auto &[table, columns] : ReadBookFileLayout(path).tables) {
        if (table.startsWith(QLatin1String("sqlite_")))
            continue;
        const TableSpec *declared = BookTable(table);
        if (!declared)
            extras << QStringLiteral("table %1").arg(table);
        else if (columns.size() > qsizetype(declared->columns.size()))
            extras << QStringLiteral("columns %1 of %2")
                          .arg(columns.mid(qsizetype(declared->columns.size())).join(u','), table);
    }
    return extras;
}

// Moves a book file onto a server schema that holds no book yet.
int CopyToServer(const QString &from, const QString &conninfo)
{
    if (!QFileInfo::exists(from)) {
        std::cerr << "kelvane-admin: " << qPrintable(from) << " does not exist\n";
        return 1;
    }
    QStringList problems;
    QStringList extras;
    try {
        problems = BookFileProblems(from);
        extras = LeftBehind(from);
    } catch (const DbError &error) {
        problems << QStringLiteral("%1 (%2)").arg(error.text()).arg(error.number());
    }
    if (!problems.isEmpty()) {
        TellProblems(from, problems);
        std::cerr << "kelvane-admin: nothing was copied\n";
        return 1;
    }
    const bool inUse = BookInUse(from);
    Connection server;
    if (!OpenServer(server, conninfo, Connection::Mode::CreateNew))
        return 1;
    std::vector<TableRowCount> counts;
    try {
        if (RefuseBookThere(server, conninfo))
            return 1;
        const LogTidier tidier(from);
        Connection file;
        file.open(from, Connection::Mode::ReadOnly);
        counts = CopyBookToServer(file, server);
    } catch (const DbError &error) {
        TellFailure(error);
        std::cerr << "kelvane-admin: nothing was copied; the server is as it was\n";
        return 1;
    }
    TellCounts(counts);
    std::cout << "copied " << qPrintable(from) << " to the server " << conninfo.toStdString() << "\n";
    for (const QString &extra : extras)
        std::cerr << "kelvane-admin: not copied (the program does not use it): " << extra.toStdString() << "\n";
    if (inUse)
        std::cerr << "kelvane-admin: a program had " << qPrintable(from)
                  << " open; what it saves there from now on is not on the server\n";
    return 0;
}

// The start-up check of the tables and columns, and the rows of each table.
int CheckServer(const QString &conninfo)
{
    Connection server;
    if (!OpenServer(server, conninfo, Connection::Mode::ReadOnly))
        return 1;
    try {
        const QStringList problems = ServerBookProblems(server);
        if (!problems.isEmpty()) {
            TellProblems(conninfo, problems, ServerVerdict);
            return 1;
        }
        TellCounts(CountRows(server, BookTablesIn(server)));
        const QStringList unadministered = AdministratorProblems(server);
        if (!unadministered.isEmpty()) {
            TellProblems(conninfo, unadministered, NoAdministratorVerdict);
            return 1;
        }
        TellChangeLogMissing(server);
    } catch (const DbError &error) {
        TellFailure(error);
        return 1;
    }
    std::cout << conninfo.toStdString() << ": tables and columns ok\n";
    return 0;
}

// A consistent picture of the server book in a new book file, which the
// file commands (check, restore) and copy take as any other.
int BackupServer(const QString &conninfo, const QString &to)
{
    Connection server;
    if (!OpenServer(server, conninfo, Connection::Mode::ReadOnly))
        return 1;
    std::vector<TableRowCount> counts;
    try {
        const QStringList problems = ServerBookProblems(server);
        if (!problems.isEmpty()) {
            TellProblems(conninfo, problems, ServerVerdict);
            std::cerr << "kelvane-admin: nothing was copied\n";
            return 1;
        }
        counts = BackUpServerBook(server, to);
    } catch (const DbError &error) {
        TellFailure(error);
        std::cerr << "kelvane-admin: nothing was copied; " << qPrintable(to) << " is as it was\n";
        return 1;
    }
    TellCounts(counts);
    std::cout << "copied the server book " << conninfo.toStdString() << " to " << qPrintable(to)
              << " (one consistent picture; integrity check: ok)\n";
    return 0;
}

// Adds the change log to a whole book that lacks it; nothing else changes.
int Upgrade(const BookLocation &book)
{
    const QString name = book.onServer() ? book.server : book.file;
    if (!book.onServer() && !QFileInfo::exists(book.file)) {
        std::cerr << "kelvane-admin: " << qPrintable(book.file) << " does not exist\n";
        return 1;
    }
    try {
        const QStringList problems = book.onServer() ? QStringList() : BookFileProblems(book.file);
        if (!problems.isEmpty()) {
            TellProblems(book.file, problems);
            std::cerr << "kelvane-admin: nothing was changed\n";
            return 1;
        }
        Connection connection;
        connection.open(book);
        if (book.onServer()) {
            const QStringList serverProblems = ServerBookProblems(connection);
            if (!serverProblems.isEmpty()) {
                TellProblems(name, serverProblems, ServerVerdict);
                std::cerr << "kelvane-admin: nothing was changed\n";
                return 1;
            }
        }
        if (!AddChangeLog(connection)) {
            std::cout << name.toStdString() << " has the change log already; nothing was changed\n";
            return 0;
        }
    } catch (const DbError &error) {
        TellFailure(error);
        std::cerr << "kelvane-admin: nothing was changed\n";
        return 1;
    }
    std::cout << "added the change log (" << ChangeLogTableName().toStdString() << ") to " << name.toStdString()
              << "\n";
    return 0;
}


volatile std::sig_atomic_t Interrupted = 0;
bool ProgressShown = false;

// Ends the line the progress was shown on.
void EndProgress()
{
    if (ProgressShown)
        std::cerr << "\r\033[K" << std::flush;
    ProgressShown = false;
}

// What an import read, wrote and left out; 0 when its rows were written.
// `untouched` says what became of the target when nothing was written.
int TellImport(const QString &from, const QString &into, const QString &untouched, const ImportReport &report,
               const ImportOptions &options)
{
    EndProgress();
    if (!report.problems.isEmpty()) {
        TellProblems(from, report.problems, "cannot be imported");
        std::cerr << "kelvane-admin: nothing was imported; " << untouched.toStdString() << "\n";
        return 1;
    }
    if (!report.rejected.empty()) {
        std::cerr << "kelvane-admin: rows of " << from.toStdString() << " the book cannot take"
                  << (options.skipBadRows ? " (left out):" : ":") << "\n";
        for (const ImportReport::Rejected &row : report.rejected)
            std::cerr << "  " << row.table.toStdString() << " " << row.key.toStdString() << ": "
                      << row.reason.toStdString() << "\n";
    }
    for (const ImportReport::Count &count : report.counts)
        std::cout << "  " << count.table.toStdString() << ": " << count.read << " rows read, " << count.written
                  << " written\n";
    for (const QString &left : report.leftAlone)
        std::cerr << "kelvane-admin: not imported (the program does not use it): " << left.toStdString() << "\n";
    if (!report.written) {
        std::cerr << "kelvane-admin: nothing was imported; " << untouched.toStdString()
                  << " (--skip-bad-rows imports the other rows)\n";
        return 1;
    }
    std::cout << "imported " << from.toStdString() << " into " << into.toStdString() << "\n";
    return 0;
}

int TellImportFailure(const QString &untouched, const QString &reason)
{
    EndProgress();
    std::cerr << "kelvane-admin: " << reason.toStdString() << "\nkelvane-admin: nothing was imported; "
              << untouched.toStdString() << "\n";
    return 1;
}

QString NotMade(const QString &path)
{
    return QStringLiteral("no book was made at %1").arg(path);
}

QString AsItWas(const QString &book)
{
    return QStringLiteral("%1 is as it was").arg(book);
}


// On a terminal, the rows read so far; an interrupt (Ctrl-C) cancels the
// import between rows, so that its transaction is rolled back and a new
// book's part file removed.
void FollowImport(ImportOptions &options)
{
    std::signal(SIGINT, [](int) { Interrupted = 1; });
    std::signal(SIGTERM, [](int) { Interrupted = 1; });
    const bool terminal = isatty(STDERR_FILENO);
    options.progress = [terminal](const QString &table, qint64 rows) {
        if (terminal) {
            std::cerr << "\r\033[K  " << table.toStdString() << ": " << rows << " rows read" << std::flush;
            ProgressShown = true;
        }
        return !Interrupted;
    };
}

// A Jet book into a new book file: written beside it under a name of its
// own, and given the book's name only once it is whole.
int ImportJetIntoFile(const QString &from, const QString &path, const ImportOptions &options)
{
    if (QFileInfo::exists(path)) {
        std::cerr << "kelvane-admin: " << qPrintable(path) << " exists already; it is left as it is\n";
        return 1;
    }
    QDir().mkpath(QFileInfo(path).absolutePath());
    const QString part = path + QStringLiteral(".import-%1").arg(QCoreApplication::applicationPid());
    auto removePart = [&part] {
        for (const QString &side : {QString(), QStringLiteral("-wal"), QStringLiteral("-shm"), QStringLiteral("-journal")})
            QFile::remove(part + side);
    };
    ImportReport report;
    try {
        Connection book;
        book.open(part, Connection::Mode::CreateNew);
        report = ImportJetBook(from, book, options);
        book.close();
    } catch (const ImportFailure &failure) {
        removePart();
        return TellImportFailure(NotMade(path), failure.text());
    } catch (const DbError &error) {
        removePart();
        return TellImportFailure(NotMade(path), QStringLiteral("%1 (%2)").arg(error.text()).arg(error.number()));
    }
    if (report.written && !QFile::rename(part, path)) {
        removePart();
        return TellImportFailure(NotMade(path), QStringLiteral("cannot name the new book %1").arg(path));
    }
    removePart();
    return TellImport(from, path, NotMade(path), report, options);
}

int ImportJetOntoServer(const QString &from, const QString &conninfo, const ImportOptions &options)
{
    Connection server;
    if (!OpenServer(server, conninfo, Connection::Mode::CreateNew))
        return 1;
    try {
        if (RefuseBookThere(server, conninfo))
            return 1;
        return TellImport(from, conninfo, QStringLiteral("the server is as it was"), ImportJetBook(from, server, options),
                          options);
    } catch (const ImportFailure &failure) {
        return TellImportFailure(QStringLiteral("the server is as it was"), failure.text());
    } catch (const DbError &error) {
        TellFailure(error);
        return TellImportFailure(QStringLiteral("the server is as it was"), QStringLiteral("the server refused the writing"));
    }
}

// Rows of a CSV file added to one table of an existing, whole book.
int ImportCsvInto(const QString &from, const QString &table, const BookLocation &book, const ImportOptions &options)
{
    const QString into = book.onServer() ? book.server : book.file;
    Connection connection;
    try {
        if (!book.onServer()) {
            if (!QFileInfo::exists(book.file)) {
                std::cerr << "kelvane-admin: " << qPrintable(book.file) << " does not exist\n";
                return 1;
            }
            const QStringList problems = BookFileProblems(book.file);
            if (!problems.isEmpty()) {
                TellProblems(book.file, problems);
                return 1;
            }
        }
        connection.open(book);
        if (book.onServer()) {
            const QStringList problems = ServerBookProblems(connection);
            if (!problems.isEmpty()) {
                TellProblems(into, problems, ServerVerdict);
                return 1;
            }
        }
        return TellImport(from, into, AsItWas(into), ImportCsv(from, table, connection, options), options);
    } catch (const ImportFailure &failure) {
        return TellImportFailure(AsItWas(into), failure.text());
    } catch (const DbError &error) {
        TellFailure(error);
        return TellImportFailure(AsItWas(into), QStringLiteral("the book refused the writing"));
    }
}

// The options after the command, each a name and a value: --database PATH.
bool ReadOptions(const QStringList &args, const QStringList &names, QMap<QString, QString> &options)
{
    for (int i = 0; i < args.size(); i += 2) {
        if (i + 1 >= args.size() || !names.contains(args[i]) || options.contains(args[i]))
            return false;
        options[args[i]] = args[i + 1];
    }
    return true;
}

// The book a command works on: the one named, else the program's own.
std::optional<BookLocation> BookOf(const QMap<QString, QString> &options)
{
    const QString database = QStringLiteral("--database");
    const QString server = QStringLiteral("--server");
    if (options.contains(database) && options.contains(server))
        return std::nullopt;
    if (options.contains(server))
        return options[server].trimmed().isEmpty() ? std::nullopt
                                                   : std::optional(BookLocation::Server(options[server]));
    if (options.contains(database))
        return BookLocation::File(options[database]);
    return ModMain::Book();
}

} // namespace

int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    const QStringList args = app.arguments().mid(1);
    if (args.isEmpty())
        return Usage();
    const QString command = args[0];
    const QString database = QStringLiteral("--database");
    const QString server = QStringLiteral("--server");
    const QString to = QStringLiteral("--to");
    const QString sourceFile = QStringLiteral("--from");
    const QString toServer = QStringLiteral("--to-server");
    QMap<QString, QString> options;
    if (command == QLatin1String("create") && ReadOptions(args.mid(1), {database, server}, options)) {
        const std::optional<BookLocation> book = BookOf(options);
        if (book)
            return book->onServer() ? CreateOnServer(book->server) : Create(book->file);
    }
    if (command == QLatin1String("backup") && ReadOptions(args.mid(1), {database, server, to}, options)
        && options.contains(to)) {
        const std::optional<BookLocation> book = BookOf(options);
        if (book)
            return book->onServer() ? BackupServer(book->server, options[to]) : Backup(book->file, options[to]);
    }
    if (command == QLatin1String("restore") && ReadOptions(args.mid(1), {database, sourceFile}, options)
        && options.contains(sourceFile)) {
        const BookLocation book = options.contains(database) ? BookLocation::File(options[database]) : ModMain::Book();
        if (book.onServer()) {
            std::cerr << "kelvane-admin: " << qPrintable(ModMain::SettingsPath()) << " names a server book ("
                      << book.server.toStdString()
                      << "); restore puts back book files only. To put a backup onto a server, copy it onto a "
                         "schema that holds no book: kelvane-admin copy --from FILE --to-server CONNINFO\n";
            return 1;
        }
        return Restore(options[sourceFile], book.file);
    }
    if (command == QLatin1String("check") && ReadOptions(args.mid(1), {database, server}, options)) {
        const std::optional<BookLocation> book = BookOf(options);
        if (book)
            return book->onServer() ? CheckServer(book->server) : Check(book->file);
    }
    if (command == QLatin1String("upgrade") && ReadOptions(args.mid(1), {database, server}, options)) {
        const std::optional<BookLocation> book = BookOf(options);
        if (book)
            return Upgrade(*book);
    }
    if (command == QLatin1String("copy") && ReadOptions(args.mid(1), {sourceFile, toServer}, options)
        && options.contains(sourceFile) && !options.value(toServer).trimmed().isEmpty())
        return CopyToServer(options[sourceFile], options[toServer]);
    if (command == QLatin1String("import")) {
        QStringList rest = args.mid(1);
        ImportOptions importOptions;
        importOptions.skipBadRows = rest.removeAll(QStringLiteral("--skip-bad-rows")) > 0;
        FollowImport(importOptions);
        const QString table = QStringLiteral("--table");
        if (ReadOptions(rest, {sourceFile, table, database, server}, options) && options.contains(sourceFile)) {
            const std::optional<BookLocation> book = BookOf(options);
            if (book && options.contains(table))
                return ImportCsvInto(options[sourceFile], options[table], *book, importOptions);
            if (book)
                return book->onServer() ? ImportJetOntoServer(options[sourceFile], book->server, importOptions)
                                        : ImportJetIntoFile(options[sourceFile], book->file, importOptions);
        }
    }
    return Usage();
}
