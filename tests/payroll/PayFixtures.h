#pragma once

#include "StagedFailures.h"
#include "StoredRows.h"
#include "TestDatabase.h"

#include <QStringList>
#include <QVariantList>

namespace PayFixtures {

inline const QString NotANumber = QStringLiteral("没选择编号或带 * 内容没填,若没有请输入 0 ");
inline const QString NoCode = QStringLiteral("编号不能为空");
inline const QString Saved = QStringLiteral("数据已被保存");
inline const QString SavedTitle = QStringLiteral("保存成功");
inline const QString Refused = QStringLiteral("输入错误");

// The eight item boxes in the order of their columns 3 to 10.
inline const QStringList ItemBoxes{"TxtPay",   "TxtTimeOver", "TxtAllowance", "TxtRent",
                                   "TxtBonus", "TxtOther",    "TxtAnnuities", "TxtSafety"};
// Items whose net pay is 5200.
inline const QStringList Items5200{"3000", "500", "200", "800", "1000", "0", "240", "60"};

// An employee named 名<code> in department 部<code> with the title 职<code>.
inline void AddEmployee(TestDatabase &db, const QString &code)
{
    db.execute(QStringLiteral("INSERT INTO 员工档案 (员工编号, 员工姓名, 性别, 婚姻状况, 所在部门, 职称) "
                              "VALUES (?, ?, '男', '已婚', ?, ?)"),
               {code, QStringLiteral("名") + code, QStringLiteral("部") + code, QStringLiteral("职") + code});
}

// Employees E1, E2, ...
inline void AddEmployees(TestDatabase &db, int count)
{
    for (int i = 1; i <= count; ++i)
        AddEmployee(db, QStringLiteral("E%1").arg(i));
}

// A stored pay row with these items and stored net pay.
inline void InsertPay(TestDatabase &db, const QString &code, const QStringList &items, double net,
                      const QString &date = QStringLiteral("2005-01-31"))
{
    QVariantList row{code, QStringLiteral("名") + code, QStringLiteral("部") + code};
    for (const QString &item : items)
        row << item.toDouble();
    row << net << date;
    db.execute(QStringLiteral("INSERT INTO 员工工资 VALUES (?,?,?,?,?,?,?,?,?,?,?,?,?)"), row);
}

inline QList<QVariantList> PayRows(TestDatabase &db)
{
    return StoredRows(db, QStringLiteral("员工工资"));
}

// Makes every store of a pay row fail with an engine error that is no refusal.
inline void BreakPayStores(TestDatabase &db)
{
    BreakStores(db, QStringLiteral("员工工资"), {QStringLiteral("INSERT"), QStringLiteral("UPDATE")});
}

inline void RepairPayStores(TestDatabase &db)
{
    RepairStores(db, QStringLiteral("员工工资"), {QStringLiteral("INSERT"), QStringLiteral("UPDATE")});
}

} // namespace PayFixtures
