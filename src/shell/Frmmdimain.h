#pragma once

#include "shell/TaskCommand.h"

#include <QMainWindow>

class QAction;
class QMdiArea;
class QMdiSubWindow;
class TaskWindow;

// The main window: a multiple-document parent with the menu bar and nothing
// else. Every task window is one of its children, at most one of each.
class Frmmdimain : public QMainWindow {
    Q_OBJECT
public:
    using TaskFactory = TaskCommand::Factory;

    // Each command of the table shows its task window.
    explicit Frmmdimain(const TaskCommandTable &taskCommands = {});

    QAction *command(const QString &name) const;
    QMdiArea *mdiArea() const { return mdiArea_; }
    // Shows the task window of that name: loads it if it is not loaded (the
    // window made gets the name as its objectName), otherwise brings the
    // loaded one to the front.
    void showTask(const QString &windowName, const TaskFactory &make);
    QMdiSubWindow *taskFrame(const QString &windowName) const;

protected:
    void closeEvent(QCloseEvent *event) override;

private:
    void buildMenu();
    void wireTaskCommands(const TaskCommandTable &taskCommands);
    void mnuClose_Click();
    void mnuReLogin_Click();
    void mnuSysKey_Click();
    void mnuExit_Click();

    QMdiArea *mdiArea_;
    bool signingInAgain_ = false;
};
