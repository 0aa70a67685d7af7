#pragma once

#include "StagedFailures.h"
#include "StoredRows.h"
#include "TestDatabase.h"

#include <QVariantList>

namespace LeaveFixtures {

inline const QString Saved = QStringLiteral("数据已被保存");
inline const QString SavedTitle = QStringLiteral("保存成功");
inline const QString NoRecords = QStringLiteral("当前没有任何记录");
inline const QDate OpeningDate(2004, 11, 25);

// An employee named 名<code> in department 部<code> with the title 职<code>.
inline void AddEmployee(TestDatabase &db, const QString &code)
{
    db.execute(QStringLiteral("INSERT INTO 员工档案 (员工编号, 员工姓名, 性别, 婚姻状况, 所在部门, 职称) "
                              "VALUES (?, ?, '男', '已婚', ?, ?)"),
               {code, QStringLiteral("名") + code, QStringLiteral("部") + code, QStringLiteral("职") + code});
}

// Leave rows L1, L2, ... of employees E1, E2, ... from 2005-0n-01 to 2005-0n-03.
inline void AddLeaves(TestDatabase &db, int count)
{
    for (int i = 1; i <= count; ++i)
        db.execute(QStringLiteral("INSERT INTO 请假信息 VALUES (?, ?, ?, ?, ?)"),
                   {QStringLiteral("E%1").arg(i), QStringLiteral("名E%1").arg(i),
                    QStringLiteral("2005-0%1-01").arg(i), QStringLiteral("2005-0%1-03").arg(i),
                    QStringLiteral("事由%1").arg(i)});
}

inline QList<QVariantList> LeaveRows(TestDatabase &db)
{
    return StoredRows(db, QStringLiteral("请假信息"));
}

// Makes every store of a leave row fail with an engine error that is no refusal.
inline void BreakLeaveStores(TestDatabase &db)
{
    BreakStores(db, QStringLiteral("请假信息"), {QStringLiteral("INSERT"), QStringLiteral("UPDATE")});
}

inline void RepairLeaveStores(TestDatabase &db)
{
    RepairStores(db, QStringLiteral("请假信息"), {QStringLiteral("INSERT"), QStringLiteral("UPDATE")});
}

} // namespace LeaveFixtures
