#pragma once

#include "shell/TaskWindow.h"

#include <QCloseEvent>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

class FrmLogin;

// A task window that only counts its loads and unloads.
class ProbeWindow : public TaskWindow {
public:
    explicit ProbeWindow(int *unloads) : unloads_(unloads) { setObjectName(QStringLiteral("FrmProbe")); }
    Frame frame() const override { return Frame{3000, 2000, true}; }
    bool load() override
    {
        place(mainWidth() / 3, mainHeight() / 6);
        return true;
    }

protected:
    void closeEvent(QCloseEvent *event) override
    {
        ++*unloads_;
        event->accept();
    }

private:
    int *unloads_;
};

// Types the two entries into the visible sign-in window and presses 登录.
void SignInAs(const QString &userName, const QString &password);
