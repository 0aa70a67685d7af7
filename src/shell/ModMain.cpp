/*
 * Starts the program on its book and holds the state the windows share. Main() checks and opens
 * the book, adds the change log where it is missing and then shows the sign-in window; a refusal
 * or a database error ends the program instead. The shared objects are function-local statics,
 * each made at its first use and handed out by reference. The task commands and the first sign-in
 * task are stored here until the main window is built and SignedIn() is called, so both have to be
 * given before that.
 */
#include "shell/ModMain.h"

#include "book/BookCheck.h"
#include "book/Schema.h"
#include "platform/DbError.h"
#include "platform/Platform.h"
#include "shell/FailureMessage.h"
#include "shell/FrmLogin.h"
#include "shell/Frmmdimain.h"
#include "toolkit/MessageBox.h"

#include <QAction>
#include <utility>

namespace ModMain {

namespace {
// A QPointer turns null by itself when the window is destroyed, so MainWindow() never hands out a
// deleted one.
QPointer<Frmmdimain> &MainWindowPointer()
{
    static QPointer<Frmmdimain> window;
    return window;
}

TaskCommandTable &TaskCommandsInUse()
{
    static TaskCommandTable taskCommands;
    return taskCommands;
}

std::function<void()> &FirstSignInTask()
{
    static std::function<void()> task;
    return task;
}
} // namespace

Connection &DBConn()
{
    static Connection connection;
    return connection;
}

namespace {
// Each refuses a book that is not whole with its message and the program's
// end, before anything is written to it.
bool OpenServerBook(const QString &conninfo)
{
    // A server book is checked through the shared connection, so that has to be open first; a
    // refusal closes it again before the message is shown.
    DBConn().open(BookLocation::Server(conninfo));
    const QStringList problems = ServerBookProblems(DBConn());
    if (problems.isEmpty())
        return true;
    DBConn().close();
    ShowMessage(ServerBookRefusalText(conninfo, problems), QStringLiteral("Kelvane"), MessageIcon::Error);
    EndProgram(1);
    return false;
}

bool OpenFileBook(const QString &path)
{
    // Nothing may touch a file that is not a whole book, not even the
    // switch to the log journal that opening makes.
    const QStringList problems = BookFileProblems(path);
    if (!problems.isEmpty()) {
        ShowMessage(BookRefusalText(path, problems), QStringLiteral("Kelvane"), MessageIcon::Error);
        EndProgram(1);
        return false;
    }
    DBConn().open(path);
    return true;
}

// A book of an earlier version gains the change log at its first start
// with this one; whoever starts it is told, once.
void AddChangeLogIfMissing()
{
    if (AddChangeLog(DBConn()))
        ShowMessage(QStringLiteral("账套已加上表“修改记录”，其余未作任何改动。从现在起，每次添加、修改和删除都记入其中，"
                                   "管理员可在“系统设置”菜单的“修改记录”中查看。"),
                    QStringLiteral("Kelvane"), MessageIcon::Information);
}
} // namespace

bool Main()
{
    const BookLocation book = Book();
    // Opening, checking and adding the change log all happen inside the try, so a DbError from any
    // of them ends in the same message and exit status 1.
    try {
        if (!(book.onServer() ? OpenServerBook(book.server) : OpenFileBook(book.file)))
            return false;
        AddChangeLogIfMissing();
    } catch (const DbError &error) {
        ShowMessage(FailureText(error), QStringLiteral("Kelvane"), MessageIcon::Error);
        EndProgram(1);
        return false;
    }
    auto *login = new FrmLogin;
    login->show();
    return true;
}

// Members are destroyed in reverse order of declaration: the recordset goes first, while the
// connection it was opened on still exists.
QueryResult::QueryResult(std::unique_ptr<Connection> connection, std::unique_ptr<Recordset> recordset)
    : connection_(std::move(connection)), recordset_(std::move(recordset))
{
}

std::unique_ptr<QueryResult> OpenQuery(const RecordSource &query)
{
    auto connection = std::make_unique<Connection>();
    connection->open(Book());
    auto recordset = std::make_unique<Recordset>();
    RecordSource trimmed = query;
    // Only the condition's outer blanks are dropped, on a copy, so the caller's query stays as it
    // was.
    trimmed.where = trimmed.where.trimmed();
    recordset->open(trimmed, *connection, LockKind::Optimistic);
    // Moving the pointers leaves the Connection object where it is, so the recordset's connection
    // stays valid. Had an open thrown, both objects would have been released here.
    return std::make_unique<QueryResult>(std::move(connection), std::move(recordset));
}

SignInValues &SignIn()
{
    static SignInValues values;
    return values;
}

void RecordsetVariables::closeAll()
{
// The list macro applies this to each name in turn: Users becomes Users.close(); and so on. A
// variable added to the list is therefore closed here without further change.
#define KELVANE_CLOSE_RECORDSET(name) name.close();
    KELVANE_RECORDSET_VARIABLES(KELVANE_CLOSE_RECORDSET)
#undef KELVANE_CLOSE_RECORDSET
}

RecordsetVariables &Rs()
{
    static RecordsetVariables variables;
    return variables;
}

Recordset *RecordsetNamed(const QString &name)
{
// #variable makes the name a string, so "Users" is compared with the text and yields &Rs().Users.
// The comparison is exact, letter case included.
#define KELVANE_NAMED_RECORDSET(variable)                                                                         \
    if (name == QLatin1String(#variable))                                                                         \
        return &Rs().variable;
    KELVANE_RECORDSET_VARIABLES(KELVANE_NAMED_RECORDSET)
#undef KELVANE_NAMED_RECORDSET
    return nullptr;
}

void UseTaskCommands(TaskCommandTable taskCommands)
{
    TaskCommandsInUse() = std::move(taskCommands);
}

void UseFirstSignInTask(std::function<void()> task)
{
    FirstSignInTask() = std::move(task);
}

void SignedIn()
{
    // The task is taken out before it runs, so a later sign-in, or one during the task itself,
    // finds nothing left to do.
    const std::function<void()> task = std::exchange(FirstSignInTask(), nullptr);
    if (task)
        task();
}

Frmmdimain *MainWindow()
{
    // The command table is read only while a window is being built; a table given later reaches
    // the next window, not the one already loaded.
    if (!MainWindowPointer())
        MainWindowPointer() = new Frmmdimain(TaskCommandsInUse());
    return MainWindowPointer();
}

void MainWindowClosed()
{
    // Cleared by hand so that the next MainWindow() builds a new window even if the closed one has
    // not been destroyed yet.
    MainWindowPointer() = nullptr;
}

void ApplyGuestRights()
{
    static const char *const restricted[] = {
        "mnuAdduser",  "mnuDeptManage", "mnuAddRecord",  "mnuAddCheck",  "mnuAddComment", "mnuModifyComment",
        "mnuDeleteComment", "mnuAddMove", "mnuModifyMove", "mnuDeleteMove", "mnuPlanPay",  "mnuUpdatePay"};
    // Loads the main window if there is none, so the rights can be set before it is shown. They
    // belong to this window's actions: a window built later starts without them.
    Frmmdimain *window = MainWindow();
    for (const char *name : restricted)
        window->findChild<QAction *>(QLatin1String(name))->setEnabled(false);
    // The change log is the administrators' to read: not even shown.
    window->findChild<QAction *>(QStringLiteral("mnuChangeLog"))->setVisible(false);
}

} // namespace ModMain
