/*
 * Holds the declaration of the book's tables and the operations that create them, look them up and
 * add to them. Declaration builds the list, BookTables caches it and hands it to DeclareBookTables
 * at first use, and the lookups and CreateSchema read that one cached copy. Writes go through a
 * WriteTransaction that is committed as the last step, so an exception on the way never reaches
 * the commit.
 */
#include "book/Schema.h"

#include "platform/ChangeLog.h"
#include "platform/Connection.h"
#include "platform/Statement.h"

namespace {

using K = ColumnKind;

// Differs from Col only in the first flag after the kind. Columns that need one of the later
// flags, such as 用户名称 or 员工编号, are written out in braces in Declaration instead.
ColumnSpec Req(const QString &name, K kind = K::Text)
{
    return ColumnSpec{name, kind, true, false, false};
}

ColumnSpec Col(const QString &name, K kind = K::Text)
{
    return ColumnSpec{name, kind, false, false, false};
}

QStringList Label(const char *columns)
{
    // Splits at every single space, so "员工姓名 年度 月份" gives three names. A doubled space would add
    // an empty name, and a column name with a space in it could not be listed.
    return QString::fromUtf8(columns).split(u' ');
}

std::vector<TableSpec> Declaration()
{
    // Each entry gives the table's name, its columns, groups of columns and the label columns. In
    // 考勤信息 the groups are 员工编号 alone, 员工姓名 alone, and 年度 with 月份 together. The order of the
    // columns matters to callers of ColumnPosition: a column put in the middle moves all those
    // after it by one. Names in the groups and labels are repeated as plain text, so renaming a
    // column means changing them too.
    return {
        {QStringLiteral("管理用户"),
         {{QStringLiteral("用户名称"), K::Text, true, true, true},
          {QStringLiteral("用户口令"), K::Text, true, false, false, true},
          Col(QStringLiteral("用户权限"))},
         {},
         Label("用户名称")},
        {QStringLiteral("部门管理"), {Req(QStringLiteral("部门名称"))}, {}, Label("部门名称")},
        {QStringLiteral("员工职务"), {Req(QStringLiteral("员工职务"))}, {}, Label("员工职务")},
        {QStringLiteral("员工档案"),
         {{QStringLiteral("员工编号"), K::Text, true, true, false},
          Col(QStringLiteral("员工姓名")),
          Req(QStringLiteral("性别")),
          Col(QStringLiteral("籍贯")),
          Col(QStringLiteral("出生日期"), K::Date),
          Col(QStringLiteral("学历")),
          Col(QStringLiteral("专业")),
          Col(QStringLiteral("身份证号")),
          Req(QStringLiteral("婚姻状况")),
          Col(QStringLiteral("政治面貌")),
          Col(QStringLiteral("电话号码")),
          Col(QStringLiteral("邮政编码")),
          Col(QStringLiteral("电子邮箱")),
          Col(QStringLiteral("家庭地址")),
          Col(QStringLiteral("进入公司时间"), K::Date),
          Col(QStringLiteral("起薪时间"), K::Date),
          Req(QStringLiteral("所在部门")),
          Col(QStringLiteral("调入部门时间"), K::Date),
          Req(QStringLiteral("职称")),
          Col(QStringLiteral("职称时间"), K::Date),
          Col(QStringLiteral("原身份")),
          Col(QStringLiteral("原职务")),
          Col(QStringLiteral("原来工作单位")),
          Col(QStringLiteral("参加工作时间"), K::Date),
          Col(QStringLiteral("工作经验"), K::LongText),
          Col(QStringLiteral("其它备注"), K::LongText),
          Col(QStringLiteral("排班"))},
         {{QStringLiteral("员工姓名")}, {QStringLiteral("进入公司时间")}, {QStringLiteral("排班")}},
         Label("员工姓名")},
        {QStringLiteral("考勤信息"),
         {Col(QStringLiteral("员工编号")),
          Col(QStringLiteral("员工姓名")),
          Col(QStringLiteral("性别")),
          Col(QStringLiteral("职务")),
          Col(QStringLiteral("所在部门")),
          Col(QStringLiteral("全勤天数")),
          Col(QStringLiteral("应出勤天数")),
          Col(QStringLiteral("年度")),
          Col(QStringLiteral("月份")),
          Col(QStringLiteral("起始日期"), K::Date),
          Col(QStringLiteral("截止日期"), K::Date),
          Col(QStringLiteral("起始时间"), K::DateTime),
          Col(QStringLiteral("截止时间"), K::DateTime),
          Col(QStringLiteral("请假类型")),
          Col(QStringLiteral("审批人")),
          Col(QStringLiteral("请假事由"), K::LongText),
          Col(QStringLiteral("其它假天数"), K::Number),
          Col(QStringLiteral("其它假说明"), K::LongText),
          Col(QStringLiteral("迟到早退次数"), K::Number),
          Col(QStringLiteral("延时加班小时"), K::Number),
          Col(QStringLiteral("休息日加班小时"), K::Number),
          Col(QStringLiteral("休假日加班小时"), K::Number),
          Col(QStringLiteral("旷工次数"), K::Number),
          Col(QStringLiteral("备注"), K::LongText)},
         {{QStringLiteral("员工编号")}, {QStringLiteral("员工姓名")}, {QStringLiteral("年度"), QStringLiteral("月份")}},
         Label("员工姓名 年度 月份")},
        {QStringLiteral("员工评价"),
         {Col(QStringLiteral("员工编号")),
          Col(QStringLiteral("员工姓名")),
          Col(QStringLiteral("所在部门")),
          Col(QStringLiteral("评价日期"), K::Date),
          Col(QStringLiteral("工作业绩"), K::LongText),
          Col(QStringLiteral("业绩说明"), K::LongText),
          Col(QStringLiteral("工作态度"), K::LongText),
          Col(QStringLiteral("态度说明"), K::LongText),
          Col(QStringLiteral("工作水平"), K::LongText),
          Col(QStringLiteral("水平说明"), K::LongText),
          Col(QStringLiteral("其它备注"), K::LongText)},
         {{QStringLiteral("员工编号")}},
         Label("员工姓名 评价日期")},
        {QStringLiteral("请假信息"),
         {Col(QStringLiteral("员工编号")),
          Col(QStringLiteral("员工姓名")),
          Col(QStringLiteral("起始时间"), K::Date),
          Col(QStringLiteral("终止时间"), K::Date),
          Col(QStringLiteral("原因"), K::LongText)},
         {{QStringLiteral("员工编号")}, {QStringLiteral("员工姓名")}, {QStringLiteral("起始时间")}},
         Label("员工姓名 起始时间")},
        {QStringLiteral("员工工资"),
         {Req(QStringLiteral("员工编号")),
          Col(QStringLiteral("员工姓名")),
          Col(QStringLiteral("所在部门")),
          Col(QStringLiteral("底薪"), K::Number),
          Col(QStringLiteral("加班费"), K::Number),
          Col(QStringLiteral("补贴"), K::Number),
          Col(QStringLiteral("房贴"), K::Number),
          Col(QStringLiteral("奖金"), K::Number),
          Col(QStringLiteral("其它"), K::Number),
          Col(QStringLiteral("养老金"), K::Number),
          Col(QStringLiteral("医疗保险"), K::Number),
          Col(QStringLiteral("实发工资"), K::Number),
          Col(QStringLiteral("计发时间"), K::Date)},
         {{QStringLiteral("员工编号")}, {QStringLiteral("员工姓名")}, {QStringLiteral("计发时间")}},
         Label("员工姓名 计发时间")},
        ChangeLogTable(),
    };
}

} // namespace

const std::vector<TableSpec> &BookTables()
{
    // The lambda runs once, and DeclareBookTables has the list before the first caller does. If it
    // throws, the static stays uninitialised and the next call starts over. Nothing reached from
    // DeclareBookTables may call BookTables, because re-entering the initialisation of a static is
    // undefined behaviour.
    static const std::vector<TableSpec> tables = [] {
        std::vector<TableSpec> declared = Declaration();
        DeclareBookTables(declared);
        return declared;
    }();
    // The vector lives until the program ends and is never changed, so references and pointers
    // into it may be kept.
    return tables;
}

void CreateSchema(Connection &connection)
{
    WriteTransaction transaction(connection);
    connection.createTables(BookTables());
    transaction.commit();
}

std::vector<TableSpec> BookTablesIn(const Connection &book)
{
    // The names are fetched once, then matched exactly, including case. The result follows the
    // order of the declaration, not that of the book, and a book without the change log gives the
    // other eight tables.
    const QStringList present = book.tableNames();
    std::vector<TableSpec> tables;
    for (const TableSpec &table : BookTables())
        if (present.contains(table.name))
            tables.push_back(table);
    return tables;
}

bool AddChangeLog(Connection &connection)
{
    // Called only for its effect: the tables are declared to the recordsets before the log is
    // added.
    BookTables();
    // Opened before the check below. With the check first, two desks could both find no log and
    // both try to add it.
    WriteTransaction transaction(connection);
    // A table without columns counts as missing. When the log is there, the function leaves
    // without a commit, having written nothing.
    if (!connection.columnNames(ChangeLogTableName()).isEmpty())
        return false;
    connection.addTable(ChangeLogTable());
    transaction.commit();
    return true;
}

const TableSpec *BookTable(const QString &name)
{
    // Names are compared by SameTableName rather than by ==. The pointer returned leads into the
    // cached list, so the caller must not delete it.
    for (const TableSpec &declared : BookTables())
        if (SameTableName(declared.name, name))
            return &declared;
    return nullptr;
}

int ColumnPosition(const QString &table, const QString &column)
{
    const TableSpec *declared = BookTable(table);
    // An unknown table gives -1 just as an unknown column does, so a caller cannot tell the two
    // apart by the result.
    return declared ? declared->columnPosition(column) : -1;
}

void InsertUser(Connection &connection, const QString &name, const QString &storedPassword, const QString &rights)
{
    Statement insert(connection, QStringLiteral("INSERT INTO 管理用户 (用户名称, 用户口令, 用户权限) VALUES (?, ?, ?)"));
    // The values follow the order of the columns in the INSERT. The password goes in exactly as
    // passed, with no hashing here, so the caller runs HashPassWord first.
    insert.bindAll({name, storedPassword, rights});
    // Opened only once the statement is built and its values bound, so the transaction spans the
    // insert alone.
    WriteTransaction transaction(connection);
    insert.execute();
    transaction.commit();
}
