/*
 * Checks that a book made or copied by the admin tool is one the program can open and sign in to.
 * The tool runs first, then StartOn points the program's settings at the same schema and starts
 * it, and SignInAs goes through the sign-in. StoredPassword looks at the server beside the
 * program, so the tests see what is really stored before and after. The schema is declared ahead
 * of the TestDatabase because C++ destroys locals in reverse order.
 */
#include "AdminServerFixture.h"
#include "SignIn.h"
#include "TestDatabase.h"
#include "TestRegistry.h"
#include "Windows.h"

#include "book/Passwords.h"
#include "platform/Connection.h"
#include "platform/Statement.h"
#include "shell/ModMain.h"

#include <QDir>
#include <QSettings>
#include <QTemporaryDir>
#include <QTest>

namespace {

// Makes the settings of the fixture's folder name the server book, as an
// office's Kelvane.ini would, and starts the program on it.
void StartOn(const TestDatabase &db, const ServerSchema &schema)
{
    QSettings settings(QDir(db.folder()).filePath(QStringLiteral("DateBase/Kelvane.ini")), QSettings::IniFormat);
    settings.setValue(QStringLiteral("Server"), schema.conninfo());
    // Written out at once, since ModMain::Main() has to find the setting in the file.
    settings.sync();
    QVERIFY(ModMain::Main());
}

QString StoredPassword(const ServerSchema &schema, const QString &user)
{
    // A read-only connection of its own, apart from the program's. An unknown user gives an empty
    // string.
    Connection server;
    server.open(schema.book(), Connection::Mode::ReadOnly);
    Statement password(server, QStringLiteral("SELECT 用户口令 FROM 管理用户 WHERE 用户名称 = ?"));
    password.bind(1, user);
    return password.step() ? password.value(0).toString() : QString();
}

} // namespace

// A book the tool made or moved onto a server is one the program signs in to.
class TestAdminServerSignIn : public QObject {
    Q_OBJECT
private slots:
    void createdBookSignsIn()
    {
        SKIP_WITHOUT_SERVER();
        const ServerSchema schema; // outlives the program's connection to it
        TestDatabase db;

        const AdminRun run = RunAdmin({QStringLiteral("create"), QStringLiteral("--server"), schema.conninfo()},
                                      "geheim7\n");

        QVERIFY2(run.exitCode == 0, qPrintable(run.output));
        QVERIFY(IsHashForm(StoredPassword(schema, QStringLiteral("Administrator"))));
        StartOn(db, schema);
        SignInAs(QStringLiteral("Administrator"), QStringLiteral("geheim7"));
        QVERIFY(VisibleWindow(QStringLiteral("Frmmdimain")));
        QCOMPARE(ModMain::SignIn().LoginPopedom, QStringLiteral("Administrators"));
        // Without this, a sign-in to some other book could pass for success.
        QCOMPARE(ModMain::DBConn().location(), schema.book());
    }

    void emptyPasswordCreatesNothing()
    {
        SKIP_WITHOUT_SERVER();
        const ServerSchema schema;

        // Blanks alone count as an empty password.
        const AdminRun run = RunAdmin({QStringLiteral("create"), QStringLiteral("--server"), schema.conninfo()}, "  \n");

        QCOMPARE(run.exitCode, 1);
        QVERIFY2(run.output.contains(QStringLiteral("nothing was created")), qPrintable(run.output));
        QVERIFY(TablesAndRows(schema.book()).isEmpty());
    }

    void copiedLegacyPasswordSignsInAndIsUpgraded()
    {
        SKIP_WITHOUT_SERVER();
        const ServerSchema schema;
        TestDatabase db;
        QTemporaryDir dir;
        const QString path = QDir(dir.path()).filePath(QStringLiteral("DateBase.mdb"));
        MakeFilledBook(path);
        QCOMPARE(RunAdmin({QStringLiteral("copy"), QStringLiteral("--from"), path, QStringLiteral("--to-server"),
                           schema.conninfo()})
                     .exitCode,
                 0);
        const QString user = QStringLiteral("User1用户");
        // The password must still be plain at this point, or the check for the hash form further
        // down would prove no upgrade.
        QCOMPARE(StoredPassword(schema, user), QStringLiteral("旧口令1"));

        StartOn(db, schema);
        // The name is typed as "USER1用户" while the book holds "User1用户": the sign-in does not
        // depend on case.
        SignInAs(user.toUpper(), QStringLiteral("旧口令1"));

        QVERIFY(VisibleWindow(QStringLiteral("Frmmdimain")));
        QVERIFY(IsHashForm(StoredPassword(schema, user)));
        // The hash form has to accept the old password, so the user signs in with the same words
        // next time.
        QVERIFY(CheckPassWord(StoredPassword(schema, user), QStringLiteral("旧口令1")));
    }
};

KELVANE_TEST(TestAdminServerSignIn)
#include "tst_AdminServerSignIn.moc"
