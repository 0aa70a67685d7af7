// The database tool: creates a new, empty book with its first administrator,
// copies a book while the program may be using it, checks one, and puts a
// copy back in the book's place.
//   kelvane-admin create [--database PATH]
//   kelvane-admin backup [--database PATH] --to FILE
//   kelvane-admin check [--database PATH]
//   kelvane-admin restore --from FILE [--database PATH]

#include "platform/BookCopy.h"
#include "platform/BookFile.h"
#include "platform/DbError.h"
#include "platform/Platform.h"
#include "shell/BookCheck.h"
#include "shell/ModMain.h"
#include "shell/Passwords.h"
#include "shell/Schema.h"

#include <QCoreApplication>
#include <QDir>
#include <QDateTime>
#include <QFileInfo>
#include <QMap>
#include <QTextStream>
#include <cstdio>
#include <iostream>
#include <string>
#include <termios.h>
#include <unistd.h>

namespace {

int Usage()
{
    std::cerr << "usage: kelvane-admin create [--database PATH]\n"
                 "       kelvane-admin backup [--database PATH] --to FILE\n"
                 "       kelvane-admin check [--database PATH]\n"
                 "       kelvane-admin restore --from FILE [--database PATH]\n";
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

int Create(const QString &path)
{
    if (QFileInfo::exists(path)) {
        std::cerr << "kelvane-admin: " << qPrintable(path) << " exists already; it is left as it is\n";
        return 1;
    }
    QString password;
    if (!ReadPassword(password))
        return 1;
    QDir().mkpath(QFileInfo(path).absolutePath());
    try {
        Connection connection;
        connection.open(path, Connection::Mode::CreateNew);
        CreateSchema(connection);
        InsertUser(connection, QStringLiteral("Administrator"), HashPassWord(password), QStringLiteral("Administrators"));
        // Planner statistics from the start; the program keeps them current.
        connection.execute(QStringLiteral("ANALYZE"));
    } catch (const DbError &error) {
        QFile::remove(path);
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

void TellProblems(const QString &path, const QStringList &problems)
{
    std::cerr << "kelvane-admin: " << qPrintable(path) << " is damaged or not a whole book:\n";
    for (const QString &problem : problems)
        std::cerr << "  " << problem.toStdString() << "\n";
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
    std::cout << qPrintable(path) << ": integrity check ok\n";
    return 0;
}

// Moves a file with its log and index beside it to another name; the engine
// finds them there again when that file is opened.
bool MoveBook(const QString &from, const QString &to)
{
    if (!QFile::rename(from, to))
        return false;
    for (const QString &side : {QStringLiteral("-wal"), QStringLiteral("-shm")}) {
        if (QFileInfo::exists(from + side))
            QFile::rename(from + side, to + side);
    }
    return true;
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
    if (BookInUse(path)) {
        std::cerr << "kelvane-admin: " << qPrintable(path)
                  << " is open in a program; close every copy of the program and try again. Nothing was restored\n";
        return 1;
    }
    QString kept;
    if (QFileInfo::exists(path)) {
        const QFileInfo book(path);
        kept = book.dir().filePath(QStringLiteral("%1-replaced-%2.%3")
                                       .arg(book.completeBaseName(),
                                            QDateTime::currentDateTime().toString(QStringLiteral("yyyyMMdd-HHmmss")),
                                            book.suffix()));
        if (!MoveBook(path, kept)) {
            std::cerr << "kelvane-admin: cannot move " << qPrintable(path) << " aside; nothing was restored\n";
            return 1;
        }
    }
    QDir().mkpath(QFileInfo(path).absolutePath());
    try {
        CopyBook(from, path);
    } catch (const DbError &error) {
        std::cerr << "kelvane-admin: " << qPrintable(error.text()) << " (" << error.number() << ")\n";
        if (!kept.isEmpty() && MoveBook(kept, path))
            std::cerr << "kelvane-admin: the book is back as it was; nothing was restored\n";
        return 1;
    }
    if (!kept.isEmpty())
        std::cout << "kept the replaced book as " << qPrintable(kept) << "\n";
    std::cout << "restored " << qPrintable(path) << " from " << qPrintable(from) << " (integrity check: ok)\n";
    return 0;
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

} // namespace

int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    const QStringList args = app.arguments().mid(1);
    if (args.isEmpty())
        return Usage();
    const QString command = args[0];
    const QString database = QStringLiteral("--database");
    const QString to = QStringLiteral("--to");
    QMap<QString, QString> options;
    if (command == QLatin1String("create") && ReadOptions(args.mid(1), {database}, options))
        return Create(options.value(database, ModMain::DatabasePath()));
    if (command == QLatin1String("backup") && ReadOptions(args.mid(1), {database, to}, options) && options.contains(to))
        return Backup(options.value(database, ModMain::DatabasePath()), options[to]);
    const QString sourceFile = QStringLiteral("--from");
    if (command == QLatin1String("restore") && ReadOptions(args.mid(1), {database, sourceFile}, options)
        && options.contains(sourceFile))
        return Restore(options[sourceFile], options.value(database, ModMain::DatabasePath()));
    if (command == QLatin1String("check") && ReadOptions(args.mid(1), {database}, options))
        return Check(options.value(database, ModMain::DatabasePath()));
    return Usage();
}
