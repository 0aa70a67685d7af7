// The database tool: creates a new, empty book with its first administrator,
// and copies a book while the program may be using it.
//   kelvane-admin create [--database PATH]
//   kelvane-admin backup [--database PATH] --to FILE
//   kelvane-admin check [--database PATH]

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
                 "       kelvane-admin check [--database PATH]\n";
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
// and index; all read-only. Exit status 1 when anything is wrong.
int Check(const QString &path)
{
    if (!QFileInfo::exists(path)) {
        std::cerr << "kelvane-admin: " << qPrintable(path) << " does not exist\n";
        return 1;
    }
    QStringList problems;
    try {
        problems = BookFileProblems(path);
        if (problems.isEmpty())
            problems = IntegrityProblems(path);
    } catch (const DbError &error) {
        problems << QStringLiteral("%1 (%2)").arg(error.text()).arg(error.number());
    }
    if (!problems.isEmpty()) {
        std::cerr << "kelvane-admin: " << qPrintable(path) << " is damaged or not a whole book:\n";
        for (const QString &problem : problems)
            std::cerr << "  " << problem.toStdString() << "\n";
        return 1;
    }
    std::cout << qPrintable(path) << ": integrity check ok\n";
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
    if (command == QLatin1String("check") && ReadOptions(args.mid(1), {database}, options))
        return Check(options.value(database, ModMain::DatabasePath()));
    return Usage();
}
