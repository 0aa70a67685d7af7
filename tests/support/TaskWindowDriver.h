#pragma once

// A task window driven as an operator drives it: opened from its menu
// command, buttons clicked, entries typed, what the controls show read back.

#include "TestDatabase.h"
#include "Typing.h"
#include "Windows.h"

#include "platform/Platform.h"
#include "screens/LockableComboBox.h"
#include "shell/Frmmdimain.h"
#include "shell/ModMain.h"

#include <QAction>
#include <QDateTimeEdit>
#include <QLabel>
#include <QLineEdit>
#include <QMap>
#include <QMdiSubWindow>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTest>

namespace TaskWindowDriver {

// The loaded task window of that name, or null.
inline QWidget *Task(const QString &window)
{
    ProcessDeletes();
    return ModMain::MainWindow()->findChild<QWidget *>(window);
}

inline QWidget *OpenTask(const QString &command, const QString &window)
{
    Frmmdimain *main = ModMain::MainWindow();
    main->show();
    main->command(command)->trigger();
    return Task(window);
}

// Whether the task window of that name is still loaded.
inline bool TaskLoaded(const QString &window)
{
    ProcessDeletes();
    return ModMain::MainWindow()->taskFrame(window) != nullptr;
}

// Closes the active child window as 关闭窗口 does.
inline void CloseActiveTask()
{
    ModMain::MainWindow()->command(QStringLiteral("mnuClose"))->trigger();
    ProcessDeletes();
}

template <class T = QWidget>
T *ChildOf(const QString &window, const QString &name)
{
    QWidget *task = Task(window);
    return task ? task->findChild<T *>(name) : nullptr;
}

inline QPushButton *ButtonOf(QWidget *window, const QString &name)
{
    return window->findChild<QPushButton *>(name);
}

inline void Click(QWidget *window, const QString &button)
{
    QPushButton *target = ButtonOf(window, button);
    QVERIFY2(target, qPrintable(button));
    QTest::mouseClick(target, Qt::LeftButton);
}

// Replaces the text of the window's box, as typing would.
inline void Enter(QWidget *window, const QString &box, const QString &text)
{
    auto *target = window->findChild<QLineEdit *>(box);
    QVERIFY2(target, qPrintable(box));
    ReplaceText(target, text);
}

inline QString TextOf(QWidget *window, const QString &box)
{
    return window->findChild<QLineEdit *>(box)->text();
}

// What a field or label shows; dates as yyyy-MM-dd, times of day as HH:mm:ss.
inline QString TextOf(QWidget *control)
{
    if (auto *box = qobject_cast<QLineEdit *>(control))
        return box->text();
    if (auto *memo = qobject_cast<QPlainTextEdit *>(control))
        return memo->toPlainText();
    if (auto *combo = qobject_cast<QComboBox *>(control))
        return combo->currentText();
    if (auto *picker = qobject_cast<QDateTimeEdit *>(control))
        return picker->displayFormat() == QStringLiteral("HH:mm:ss")
            ? picker->time().toString(QStringLiteral("HH:mm:ss"))
            : picker->date().toString(Qt::ISODate);
    if (auto *label = qobject_cast<QLabel *>(control))
        return label->text();
    return QStringLiteral("<no control>");
}

// The text of every entry control of the window, by objectName.
inline QMap<QString, QString> EntryTexts(const QString &window)
{
    QMap<QString, QString> texts;
    QWidget *task = Task(window);
    for (QWidget *control : task->findChildren<QWidget *>()) {
        const bool entry = qobject_cast<QLineEdit *>(control) || qobject_cast<QPlainTextEdit *>(control)
            || qobject_cast<QComboBox *>(control) || qobject_cast<QDateTimeEdit *>(control);
        // A combo box's own line edit is part of the combo box.
        if (entry && !control->objectName().isEmpty())
            texts[control->objectName()] = TextOf(control);
    }
    return texts;
}

inline bool IsReadOnly(QWidget *field)
{
    if (auto *box = qobject_cast<QLineEdit *>(field))
        return box->isReadOnly();
    if (auto *memo = qobject_cast<QPlainTextEdit *>(field))
        return memo->isReadOnly();
    if (auto *combo = qobject_cast<LockableComboBox *>(field))
        return combo->isReadOnly();
    if (auto *picker = qobject_cast<QDateTimeEdit *>(field))
        return picker->isReadOnly();
    return false;
}

inline QLabel *LabelOf(QWidget *window, QWidget *field)
{
    for (QLabel *label : window->findChildren<QLabel *>())
        if (label->buddy() == field)
            return label;
    return nullptr;
}

inline bool EditingIn(const QString &window)
{
    return !ChildOf<QPushButton>(window, QStringLiteral("CmdSave"))->isHidden()
        && ChildOf<QPushButton>(window, QStringLiteral("CmdAdd"))->isHidden();
}

// The 27 values of an employee row, each telling its code and column apart.
inline QVariantList EmployeeValues(const QString &code)
{
    QVariantList row(27, QString());
    row[0] = code;
    row[1] = QStringLiteral("名") + code.trimmed();
    row[2] = QStringLiteral("女");
    row[8] = QStringLiteral("已婚");
    row[16] = QStringLiteral("部") + code.trimmed();
    row[18] = QStringLiteral("职") + code.trimmed();
    for (int position : {3, 5, 6, 7, 9, 10, 11, 12, 13, 20, 21, 22, 24, 25})
        row[position] = QStringLiteral("列%1").arg(position) + code.trimmed();
    for (int date : {4, 14, 15, 17, 19, 23})
        row[date] = QStringLiteral("2001-02-03");
    row[26] = QStringLiteral("上午");
    return row;
}

inline void InsertEmployeeRow(TestDatabase &db, const QVariantList &row)
{
    db.execute(QStringLiteral("INSERT INTO 员工档案 VALUES (?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?)"), row);
}

inline void InsertEmployee(TestDatabase &db, const QString &code)
{
    InsertEmployeeRow(db, EmployeeValues(code));
}

} // namespace TaskWindowDriver
