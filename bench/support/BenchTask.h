/*
 * Drives one task window as an operator would, through its menu command and its buttons. The
 * window is looked up by name at each call instead of being kept, so no pointer is left over after
 * a close. Opening comes first, since find and click end the bench when the window is missing.
 */
#pragma once

#include "BenchFail.h"
#include "shell/Frmmdimain.h"
#include "shell/ModMain.h"

#include <QAbstractButton>
#include <QAction>
#include <QApplication>
#include <QCoreApplication>
#include <QWidget>

// One task window of a bench, by its menu command and objectName.
struct BenchTask {
    const char *command;
    const char *name;

    QWidget *window() const
    {
        return ModMain::MainWindow()->findChild<QWidget *>(QString::fromLatin1(name));
    }
    template <typename Control>
    Control *find(const char *control) const
    {
        QWidget *w = window();
        // A missing window and a missing control both end in Fail, so callers need no null check.
        Control *found = w ? w->findChild<Control *>(QString::fromLatin1(control)) : nullptr;
        if (!found)
            Fail(QStringLiteral("%1 has no %2").arg(QString::fromLatin1(name), QString::fromLatin1(control)));
        return found;
    }
    void open() const
    {
        ModMain::MainWindow()->command(QString::fromLatin1(command))->trigger();
        QApplication::processEvents();
        if (!window())
            Fail(QStringLiteral("%1 did not open").arg(QString::fromLatin1(name)));
    }
    void click(const char *button) const
    {
        find<QAbstractButton>(button)->click();
        QApplication::processEvents();
    }
    void close() const
    {
        if (QWidget *w = window()) {
            // The parent is the frame around the window; closing it takes both away, and the
            // deletions it posts are run before returning.
            w->parentWidget()->close();
            QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        }
    }
};
