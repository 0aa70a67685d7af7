#pragma once

// The employee window driven as an operator drives it: opened from the
// main window's 员工信息 command, buttons clicked, entries typed.

#include "StoredRows.h"
#include "TaskWindowDriver.h"
#include "TestDatabase.h"
#include "Typing.h"

#include <QDateEdit>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QTableView>
#include <QTest>

namespace RecordWindow {


// The loaded FrmRecord, or null.
inline QWidget *Window()
{
    return TaskWindowDriver::Task(QStringLiteral("FrmRecord"));
}

inline QWidget *Open()
{
    return TaskWindowDriver::OpenTask(QStringLiteral("mnuAddRecord"), QStringLiteral("FrmRecord"));
}

// Closes the active child window as 关闭窗口 does.
inline void CloseActive()
{
    TaskWindowDriver::CloseActiveTask();
}

template <class T = QWidget>
T *Control(const char *name)
{
    QWidget *window = Window();
    return window ? window->findChild<T *>(QLatin1String(name)) : nullptr;
}

inline void Click(const char *name)
{
    QTest::mouseClick(Control<QPushButton>(name), Qt::LeftButton);
}

// What a field or label shows; dates as yyyy-MM-dd.
inline QString Shown(const char *name)
{
    QWidget *control = Control(name);
    if (auto *box = qobject_cast<QLineEdit *>(control))
        return box->text();
    if (auto *memo = qobject_cast<QPlainTextEdit *>(control))
        return memo->toPlainText();
    if (auto *combo = qobject_cast<QComboBox *>(control))
        return combo->currentText();
    if (auto *picker = qobject_cast<QDateEdit *>(control))
        return picker->date().toString(Qt::ISODate);
    if (auto *label = qobject_cast<QLabel *>(control))
        return label->text();
    return QStringLiteral("<no control %1>").arg(QLatin1String(name));
}

inline void Type(const char *name, const QString &text)
{
    ReplaceText(Control(name), text);
}

inline bool Editing()
{
    return !Control<QPushButton>("CmdSave")->isHidden() && Control<QPushButton>("CmdAdd")->isHidden();
}

// The 27 values of an employee row, each telling its code and column apart.
inline QVariantList EmployeeRow(const QString &code)
{
    return {code,
            QStringLiteral("名") + code,
            QStringLiteral("男"),
            QStringLiteral("籍") + code,
            QStringLiteral("1980-01-02"),
            QStringLiteral("学") + code,
            QStringLiteral("专") + code,
            QStringLiteral("证") + code,
            QStringLiteral("已婚"),
            QStringLiteral("政") + code,
            QStringLiteral("电") + code,
            QStringLiteral("邮") + code,
            QStringLiteral("箱") + code,
            QStringLiteral("址") + code,
            QStringLiteral("2001-02-03"),
            QStringLiteral("2001-03-04"),
            QStringLiteral("人事部"),
            QStringLiteral("2002-04-05"),
            QStringLiteral("经理"),
            QStringLiteral("2003-05-06"),
            QStringLiteral("身") + code,
            QStringLiteral("务") + code,
            QStringLiteral("单") + code,
            QStringLiteral("1999-06-07"),
            QStringLiteral("经") + code,
            QStringLiteral("备") + code,
            QStringLiteral("上午")};
}

inline void InsertEmployee(TestDatabase &db, const QVariantList &row)
{
    db.execute(QStringLiteral("INSERT INTO 员工档案 VALUES (?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?)"), row);
}

// Employees E1, E2, ... in that order, and the lists they pick from.
inline void AddEmployees(TestDatabase &db, int count)
{
    db.execute(QStringLiteral("INSERT INTO 部门管理 VALUES ('人事部'), ('财务部')"));
    db.execute(QStringLiteral("INSERT INTO 员工职务 VALUES ('经理'), ('职员')"));
    for (int i = 1; i <= count; ++i)
        InsertEmployee(db, EmployeeRow(QStringLiteral("E%1").arg(i)));
}

inline QList<QVariantList> Employees(TestDatabase &db)
{
    return StoredRows(db, QStringLiteral("员工档案"));
}

inline int EmployeeCount(TestDatabase &db)
{
    return db.scalar(QStringLiteral("SELECT count(*) FROM 员工档案")).toInt();
}

// The entries a new employee needs for the table to take the row.
inline void EnterRequired(const QString &code)
{
    Type("TxtCode", code);
    Type("CmbSex", QStringLiteral("女"));
    Type("CmbMarrageState", QStringLiteral("未婚"));
    Type("TxtBranch", QStringLiteral("财务部"));
    Type("TxtTiltle", QStringLiteral("职员"));
    Type("TxtForID", QStringLiteral("干部"));
}

inline const QString Saved = QStringLiteral("数据已保存");
inline const QString SavedTitle = QStringLiteral("保存成功");
inline const QString NoRecords = QStringLiteral("当前没有任何记录");
inline const QString Refused = QStringLiteral("员工编号已存在,\r\n或性别、婚姻状况、部门、职称有空选项！");

} // namespace RecordWindow
