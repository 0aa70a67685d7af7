#pragma once

#include <QMainWindow>
#include <functional>

class QAction;
class QMdiArea;
class QMdiSubWindow;
class TaskWindow;

// The main window: a multiple-document parent with the menu bar and nothing
// else. Every task window is one of its children, at most one of each.
class Frmmdimain : public QMainWindow {
    Q_OBJECT
public:
    using TaskFactory = std::function<TaskWindow *()>;

    Frmmdimain();

    QAction *command(const QString &name) const;
    QMdiArea *mdiArea() const { return mdiArea_; }
    // Shows the task window of that name: loads it if it is not loaded,
    // otherwise brings the loaded one to the front.
    void showTask(const QString &windowName, const TaskFactory &make);
    QMdiSubWindow *taskFrame(const QString &windowName) const;

protected:
    void closeEvent(QCloseEvent *event) override;

private:
    void buildMenu();
    void wireTaskCommands();
    void mnuClose_Click();
    void mnuReLogin_Click();
    void mnuSysKey_Click();
    void mnuExit_Click();

    QMdiArea *mdiArea_;
    bool signingInAgain_ = false;
};
