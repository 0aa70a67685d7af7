#pragma once

// A task window driven as an operator drives it: opened by its menu
// command, found by objectName, buttons clicked, entries typed.

#include "Typing.h"
#include "Windows.h"

#include "shell/Frmmdimain.h"
#include "shell/ModMain.h"

#include <QAction>
#include <QComboBox>
#include <QDateEdit>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTest>

class TaskWindowDriver {
public:
    TaskWindowDriver(const char *command, const char *window)
        : command_(QLatin1String(command)), window_(QLatin1String(window))
    {
    }

    // The loaded window, or null.
    QWidget *window() const
    {
        ProcessDeletes();
        return ModMain::MainWindow()->findChild<QWidget *>(window_);
    }

    QWidget *open() const
    {
        Frmmdimain *main = ModMain::MainWindow();
        main->show();
        main->command(command_)->trigger();
        return window();
    }

    // Closes the active child window as 关闭窗口 does.
    void closeActive() const
    {
        ModMain::MainWindow()->command(QStringLiteral("mnuClose"))->trigger();
        ProcessDeletes();
    }

    template <class T = QWidget>
    T *control(const char *name) const
    {
        QWidget *w = window();
        return w ? w->findChild<T *>(QLatin1String(name)) : nullptr;
    }

    void click(const char *name) const { QTest::mouseClick(control<QPushButton>(name), Qt::LeftButton); }

    // What a field or label shows; dates as yyyy-MM-dd.
    QString shown(const char *name) const
    {
        QWidget *c = control(name);
        if (auto *box = qobject_cast<QLineEdit *>(c))
            return box->text();
        if (auto *memo = qobject_cast<QPlainTextEdit *>(c))
            return memo->toPlainText();
        if (auto *combo = qobject_cast<QComboBox *>(c))
            return combo->currentText();
        if (auto *picker = qobject_cast<QDateEdit *>(c))
            return picker->date().toString(Qt::ISODate);
        if (auto *label = qobject_cast<QLabel *>(c))
            return label->text();
        return QStringLiteral("<no control %1>").arg(QLatin1String(name));
    }

    void type(const char *name, const QString &text) const { ReplaceText(control(name), text); }

    void setDate(const char *name, const QDate &date) const { control<QDateEdit>(name)->setDate(date); }

    // The label whose buddy the control is.
    QLabel *labelOf(const char *name) const
    {
        QWidget *c = control(name);
        for (QLabel *label : window()->findChildren<QLabel *>())
            if (c && label->buddy() == c)
                return label;
        return nullptr;
    }

private:
    QString command_;
    QString window_;
};
