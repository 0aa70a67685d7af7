#pragma once

#include "TestDatabase.h"

#include <QStringList>

// The change log's rows in the order written, each as
// "用户名称|表名|员工编号|记录|操作|列名|原值|新值" (the time left out).
inline QStringList LoggedChanges(TestDatabase &db)
{
    QStringList logged;
    for (const QVariantList &row :
         db.rows(QStringLiteral("SELECT 用户名称, 表名, 员工编号, 记录, 操作, 列名, 原值, 新值 FROM 修改记录 ORDER BY rowid"))) {
        QStringList values;
        for (const QVariant &value : row)
            values << value.toString();
        logged << values.join(u'|');
    }
    return logged;
}
