#include "TestDatabase.h"

#include "book/Passwords.h"
#include "book/Schema.h"
#include "platform/Connection.h"
#include "platform/Platform.h"
#include "platform/ServerSql.h"
#include "platform/Statement.h"
#include "shell/Frmmdimain.h"
#include "shell/ModMain.h"

#include <QApplication>
#include <QDir>
#include <QPointer>
#include <QSettings>
#include <sqlite3.h>

namespace {

QString ServerAddress()
{
    return qEnvironmentVariable("KELVANE_TEST_SERVER");
}

// Whatever a test left open belongs to its own book.
void DeleteWindows()
{
    // Deleting one window may take others in the list with it; their QPointers then read null, and
    // deleting null does nothing.
    QList<QPointer<QWidget>> windows;
    for (QWidget *window : QApplication::topLevelWidgets())
        if (!window->parentWidget())
            windows << window;
    for (const QPointer<QWidget> &window : windows)
        delete window.data();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    ModMain::MainWindowClosed();
}

} // namespace

TestDatabase::TestDatabase(const QDateTime &now)
{
    DeleteWindows();
    ModMain::Rs().closeAll();
    ModMain::SignIn() = ModMain::SignInValues{};

    SetPlatformStandIns(PlatformStandIns{
        [this](int status) { endStatus_ = status; },
        [now] { return now; },
        [this] { return dir_.path(); },
    });
    QDir(dir_.path()).mkpath(QStringLiteral("DateBase"));
    book_ = BookLocation::File(databasePath());
    if (onServer()) {
        // Process id and counter keep names apart between executables running at once and between
        // fixtures of one run: the second fixture of process 4711 gets book_4711_2.
        static int books = 0;
        schema_ = QStringLiteral("book_%1_%2").arg(QCoreApplication::applicationPid()).arg(++books);
        Connection server;
        server.open(BookLocation::Server(ServerAddress()));
        server.execute(QStringLiteral("CREATE SCHEMA %1").arg(schema_));
        // Connections opened from this string start in the schema, so unqualified table names
        // resolve there.
        book_ = BookLocation::Server(ServerAddress() + QStringLiteral(" options='-csearch_path=%1'").arg(schema_));
        QSettings settings(ModMain::SettingsPath(), QSettings::IniFormat);
        settings.setValue(QStringLiteral("Server"), book_.server);
    }
    Connection &connection = ModMain::DBConn();
    connection.open(book_, Connection::Mode::CreateNew);
    CreateSchema(connection);
}

TestDatabase::~TestDatabase()
{
    // Windows go first, then recordsets, then the connection, so that none outlives what it may
    // read from. The schema is dropped over a second connection once the first is closed, since an
    // open transaction there could hold locks the drop would wait for.
    DeleteWindows();
    ModMain::Rs().closeAll();
    ModMain::DBConn().close();
    if (!schema_.isEmpty()) {
        Connection server;
        server.open(BookLocation::Server(ServerAddress()));
        server.execute(QStringLiteral("DROP SCHEMA %1 CASCADE").arg(schema_));
    }
    SetPlatformStandIns({});
}

int BusyEngineCode()
{
    // PostgreSQL reports a lock it could not get as state 55P03.
    return TestDatabase::onServer() ? ServerStateCode("55P03") : SQLITE_BUSY;
}

bool TestDatabase::onServer()
{
    return !ServerAddress().isEmpty();
}

BookLocation TestDatabase::book() const
{
    return book_;
}

QString TestDatabase::folder() const
{
    return dir_.path();
}

QString TestDatabase::databasePath() const
{
    return QDir(dir_.path()).filePath(QStringLiteral("DateBase/DateBase.mdb"));
}

void TestDatabase::execute(const QString &sql, const QVariantList &parameters)
{
    Statement statement(ModMain::DBConn(), sql);
    statement.bindAll(parameters);
    statement.execute();
}

QList<QVariantList> TestDatabase::rows(const QString &sql, const QVariantList &parameters)
{
    Statement statement(ModMain::DBConn(), sql);
    statement.bindAll(parameters);
    QList<QVariantList> result;
    while (statement.step()) {
        QVariantList row;
        for (int i = 0; i < statement.columnCount(); ++i)
            row << statement.value(i);
        result << row;
    }
    return result;
}

QVariant TestDatabase::scalar(const QString &sql, const QVariantList &parameters)
{
    const QList<QVariantList> result = rows(sql, parameters);
    return result.isEmpty() || result.first().isEmpty() ? QVariant() : result.first().first();
}

void TestDatabase::addUser(const QString &name, const QString &password, const QString &rights)
{
    InsertUser(ModMain::DBConn(), name, HashPassWord(password), rights);
}
