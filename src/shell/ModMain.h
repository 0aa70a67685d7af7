#pragma once

#include "book/BookPlace.h"
#include "book/Passwords.h"
#include "platform/Connection.h"
#include "platform/Recordset.h"
#include "shell/TaskCommand.h"

#include <QPointer>
#include <QString>
#include <functional>
#include <memory>

class Frmmdimain;

// Process-wide state: the one connection, the sign-in values and one
// recordset variable per purpose. Windows share only this and the database.
namespace ModMain {

Connection &DBConn();

// Checks the book file, opens DBConn, adds the change log to a book made
// before it (telling so; a failure ends the program as a failing open does)
// and shows the sign-in window. A file
// that is not a whole book (BookFileProblems) is told with its problems and
// left byte for byte as it was; one the engine cannot read shows the
// engine's number and text. Either ends the program with a non-zero status.
// Returns whether it went on.
bool Main();

// Runs one fixed query over a connection of its own, which lives as long as
// the returned recordset; values are bound, never pasted into the text.
class QueryResult {
public:
    QueryResult(std::unique_ptr<Connection> connection, std::unique_ptr<Recordset> recordset);
    Recordset &recordset() { return *recordset_; }

private:
    std::unique_ptr<Connection> connection_;
    std::unique_ptr<Recordset> recordset_;
};
std::unique_ptr<QueryResult> OpenQuery(const RecordSource &query);

// Sign-in values of the last press of 登录 and of the last successful sign-in.
struct SignInValues {
    QString LoginUserName;
    SecretFingerprint LoginPassWord; // kept only to compare at the lock screen
    QString LoginPopedom;
    int LoginFailCount = 0;
};
SignInValues &SignIn();

// The recordset variables, one line each: X(name) /* what it holds */ \.
// Each comes into being empty and closed, and outlives the window that opens it.
#define KELVANE_RECORDSET_VARIABLES(X)                                                                            \
    X(Users)             /* the add-user window's table */                                                        \
    X(DeptList)          /* departments kept by the department window */                                          \
    X(TitleList)         /* job titles kept by the department window */                                           \
    X(Record)            /* the employee window's table */                                                        \
    X(RecordDeptList)    /* the employee window's department picker */                                            \
    X(RecordTitleList)   /* the employee window's title picker */                                                 \
    X(Check)             /* the attendance window's table */                                                      \
    X(CheckCodeList)     /* the attendance window's code picker: its list */                                      \
    X(CheckCodeLookup)   /* ... and the employee it looked up last */                                             \
    X(Comment)           /* the evaluation window's table */                                                      \
    X(CommentCodeList)   /* the evaluation window's code picker: its list */                                      \
    X(CommentCodeLookup) /* ... and the employee it looked up last */                                           \
    X(MoveInfo)          /* the leave entry window's rows */                                                      \
    X(MoveInfoCodeList)  /* the leave entry window's code picker: its list */                                     \
    X(MoveInfoCodeLookup) /* ... and the employee it looked up last */                                            \
    X(ModifyMove)        /* the leave maintenance window's table */                                               \
    X(PayManage)         /* the pay entry window's rows */                                                        \
    X(PayManageCodeList) /* the pay entry window's code picker: its list */                                       \
    X(PayManageCodeLookup) /* ... and the employee it looked up last */                                           \
    X(ModPay)            /* the pay maintenance window's table */                                                 \
    X(QueryCheckCodeList) /* the attendance query's code picker: its list */                                      \
    X(QueryCheckCodeLookup) /* ... and the row it looked up last */                                               \
    X(QueryCommentCodeList) /* the evaluation query's code picker: its list */                                    \
    X(QueryCommentCodeLookup) /* ... and the row it looked up last */                                             \
    X(QueryMoveCodeList) /* the leave query's code picker: its list */                                            \
    X(QueryMoveCodeLookup) /* ... and the row it looked up last */                                                \
    X(QueryPayCodeList)  /* the pay query's code picker: its list */                                              \
    X(QueryPayCodeLookup) /* ... and the row it looked up last */                                                \
    /* end of the list: every line above ends with a backslash */

struct RecordsetVariables {
#define KELVANE_DECLARE_RECORDSET(name) Recordset name;
    KELVANE_RECORDSET_VARIABLES(KELVANE_DECLARE_RECORDSET)
#undef KELVANE_DECLARE_RECORDSET

    // Closes every variable of the list.
    void closeAll();
};
RecordsetVariables &Rs();
// The variable of that name in the list above (as a window's design file
// names it), or null when the list has none of that name.
Recordset *RecordsetNamed(const QString &name);

// The commands the main window wires to task windows, given once at start-up
// by the program above the areas.
void UseTaskCommands(TaskCommandTable taskCommands);
// Work for the run's first successful sign-in, given once at start-up by the
// program above the areas: it comes after the sign-in has replaced a legacy
// plain password by its hash form, so a copy of the book it takes holds no
// plain password of the operator who signed in.
void UseFirstSignInTask(std::function<void()> task);
// Told by the sign-in window at each successful sign-in.
void SignedIn();
// The main window, loaded hidden if it is not loaded yet.
Frmmdimain *MainWindow();
// Forgets the main window once it has been closed (重新登录, close box).
void MainWindowClosed();
// Disables the twelve commands that a restricted user may not use, and hides
// 修改记录 from them.
void ApplyGuestRights();

} // namespace ModMain
