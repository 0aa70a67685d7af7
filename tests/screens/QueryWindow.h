#pragma once

// The five query windows as the tests see them: how each is opened, what it
// queries and which controls it has, and a small book of rows that every
// one of them can be asked about.

#include "TestDatabase.h"
#include "Typing.h"
#include "Windows.h"

#include "platform/Connection.h"
#include "platform/SqlIdentifier.h"
#include "screens/DisplayText.h"
#include "shell/Frmmdimain.h"
#include "shell/ModMain.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableView>
#include <QTest>

namespace QueryWindow {


enum class DateKind { None, Range, YearMonth };

struct Design {
    const char *command;
    const char *window;
    const char *table;
    int columns;
    const char *grid;
    bool picker; // the code is chosen in CmbCode, which fills TxtName
    DateKind dates;
    int datePosition; // the date range's column
    const char *dateBox;
};

inline const QList<Design> &Windows()
{
    static const QList<Design> windows{
        {"mnuQueryRecord", "FrmQueryRecord", "员工档案", 27, "VSDataRecord", false, DateKind::Range, 14, "ChKDate"},
        {"mnuQueryCheck", "FrmQueryCheck", "考勤信息", 24, "VSDateCheck", true, DateKind::YearMonth, 0, "ChkDate"},
        {"mnuQueryComment", "FrmQueryComment", "员工评价", 11, "VSDataComment", true, DateKind::None, 0, nullptr},
        {"mnuQueryMove", "FrmQueryMove", "请假信息", 5, "VSDataMove", true, DateKind::Range, 2, "ChkDate"},
        {"mnuQueryPay", "FrmQueryPay", "员工工资", 13, "VSQueryPay", true, DateKind::Range, 12, "ChkDate"},
    };
    return windows;
}

inline const Design *Current = nullptr; // the window a test drives

inline QWidget *Window()
{
    ProcessDeletes();
    return ModMain::MainWindow()->findChild<QWidget *>(QLatin1String(Current->window));
}

inline QWidget *Open(const Design &design)
{
    Current = &design;
    Frmmdimain *main = ModMain::MainWindow();
    main->show();
    main->command(QString::fromUtf8(design.command))->trigger();
    return Window();
}

inline void CloseActive()
{
    ModMain::MainWindow()->command(QStringLiteral("mnuClose"))->trigger();
    ProcessDeletes();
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

inline void Tick(const char *name, bool ticked = true)
{
    auto *box = Control<QCheckBox>(name);
    if (box->isChecked() != ticked)
        box->click();
}

// One row of the test book: the code, the name and the day, whichever
// columns the table keeps them in.
struct Row {
    QString code;
    QString name;
    QDate day;
};

inline QVariantList Values(const Design &design, const Row &row)
{
    QVariantList values(design.columns);
    values[0] = row.code;
    values[1] = row.name;
    if (design.dates == DateKind::Range)
        values[design.datePosition] = row.day.toString(Qt::ISODate);
    if (design.dates == DateKind::YearMonth) {
        values[7] = QString::number(row.day.year());
        values[8] = row.day.toString(QStringLiteral("MM"));
    }
    if (QString::fromUtf8(design.table) == QStringLiteral("员工档案")) {
        values[2] = QStringLiteral("男");
        values[8] = QStringLiteral("已婚");
        values[16] = QStringLiteral("人事部");
        values[18] = QStringLiteral("经理");
    }
    return values;
}

inline void Insert(TestDatabase &db, const Design &design, const Row &row)
{
    QStringList marks;
    for (int i = 0; i < design.columns; ++i)
        marks << QStringLiteral("?");
    db.execute(QStringLiteral("INSERT INTO %1 VALUES (%2)").arg(QString::fromUtf8(design.table), marks.join(u',')),
               Values(design, row));
}

// Codes and days rise with the rows, so every index keeps the rows' order.
inline const QList<Row> &Book()
{
    static const QList<Row> rows{
        {QStringLiteral("E1"), QStringLiteral("张三"), QDate(2006, 5, 10)},
        {QStringLiteral("E2"), QStringLiteral("李四"), QDate(2006, 5, 20)},
        {QStringLiteral("E3"), QStringLiteral("张三"), QDate(2006, 6, 10)},
        {QStringLiteral("E4"), QStringLiteral("王五"), QDate(2006, 6, 10)},
        {QStringLiteral("E5"), QString(), QDate(2007, 1, 1)},
        {QStringLiteral("E'6"), QStringLiteral("O\"B"), QDate(2007, 2, 1)},
        {QStringLiteral("E%7"), QStringLiteral("%"), QDate(2007, 3, 1)},
        {QStringLiteral("e1"), QStringLiteral("小写"), QDate(2007, 4, 1)},
    };
    return rows;
}

inline void FillBook(TestDatabase &db, const Design &design)
{
    for (const Row &row : Book())
        Insert(db, design, row);
}

// Puts the code in the code input: typed, or chosen from the picker's list
// (which fills the name box).
inline void EnterCode(const QString &code)
{
    if (!Current->picker) {
        ReplaceText(Control("TxtCode"), code);
        return;
    }
    auto *picker = Control<QComboBox>("CmbCode");
    const int index = picker->findText(code);
    QVERIFY2(index >= 0, qPrintable(QStringLiteral("%1 is not in the picker's list").arg(code)));
    // As a choice from the popup: the item becomes current, then the
    // picker tells of the choice.
    picker->setCurrentIndex(index);
    emit picker->activated(index);
}

// Puts the name in the name box: typed, or, on a picker window, by choosing
// the code of a row that holds that name.
inline void EnterName(const QString &name)
{
    if (!Current->picker) {
        ReplaceText(Control("TxtName"), name);
        return;
    }
    for (const Row &row : Book())
        if (row.name == name) {
            EnterCode(row.code);
            return;
        }
    QFAIL("no row of the book holds that name");
}

inline void EnterDays(const QDate &from, const QDate &to)
{
    if (Current->dates == DateKind::YearMonth) {
        ReplaceText(Control("TxtYear"), QString::number(from.year()));
        auto *month = Control<QComboBox>("CmbMonth");
        month->setCurrentIndex(month->findText(from.toString(QStringLiteral("MM"))));
        return;
    }
    Control<QDateEdit>("DTPFromDate")->setDate(from);
    Control<QDateEdit>("DTPToDate")->setDate(to);
}

inline QAbstractItemModel *GridModel()
{
    return Control<QTableView>(Current->grid)->model();
}

// Column 0 of every grid row, in the grid's order.
inline QStringList GridCodes()
{
    QAbstractItemModel *model = GridModel();
    QStringList codes;
    for (int row = 0; row < model->rowCount(); ++row)
        codes << model->data(model->index(row, 0)).toString();
    return codes;
}

inline QStringList GridRow(int row)
{
    QAbstractItemModel *model = GridModel();
    QStringList values;
    for (int column = 0; column < model->columnCount(); ++column)
        values << model->data(model->index(row, column)).toString();
    return values;
}

inline QStringList Headings()
{
    QAbstractItemModel *model = GridModel();
    QStringList names;
    for (int column = 0; column < model->columnCount(); ++column)
        names << model->headerData(column, Qt::Horizontal).toString();
    return names;
}

inline QStringList StoredRow(TestDatabase &db, const Design &design, const QString &code)
{
    const QString table = QString::fromUtf8(design.table);
    QStringList columns;
    for (const QString &name : ModMain::DBConn().columnNames(table))
        columns << Quote(name);
    const QList<QVariantList> rows = db.rows(
        QStringLiteral("SELECT %1 FROM %2 WHERE 员工编号 = ?").arg(columns.join(u','), Quote(table)), {code});
    QStringList values;
    for (const QVariant &value : rows.value(0))
        values << DisplayText(value);
    return values;
}

// The text of a text box or a picker.
inline QString FieldText(const char *name)
{
    QWidget *control = Control(name);
    if (auto *box = qobject_cast<QLineEdit *>(control))
        return box->text();
    if (auto *combo = qobject_cast<QComboBox *>(control))
        return combo->currentText();
    return QStringLiteral("<no control %1>").arg(QLatin1String(name));
}

inline QString Count()
{
    return Control<QLabel>("LblCount")->text();
}

} // namespace QueryWindow
