/*
 * Brings the tables of a Jet book, or one table from a CSV file, into the program's book. Both
 * imports check the layout first and return with the problems found before a transaction is begun.
 * They then turn each source row into values in declared column order and hand them to a
 * TableLoader, with a fault text if the row could not be read properly. The rows are committed
 * together or not at all, and report.written is set only after the commit.
 */
#include "BookImport.h"

#include "CsvFile.h"
#include "ImportFailure.h"
#include "JetBook.h"
#include "TableLoader.h"
#include "book/Administrators.h"
#include "book/Schema.h"
#include "platform/ChangeLog.h"
#include "platform/Connection.h"
#include "platform/SqlIdentifier.h"

#include <QDate>
#include <QDateTime>
#include <QLocale>
#include <algorithm>
#include <cmath>

namespace {

// The forms are as long as the texts they describe, 10 and 19 characters; FromCsv relies on this
// to tell a date from a moment.
const QString DateForm = QStringLiteral("yyyy-MM-dd");
const QString MomentForm = QStringLiteral("yyyy-MM-dd HH:mm:ss");

bool IsText(const ColumnSpec &column)
{
    return column.kind == ColumnKind::Text || column.kind == ColumnKind::LongText;
}

// --- Jet books

// The Jet kinds a declared column takes. The two day counts of the
// attendance table were number columns in some books.
bool KindFits(const ColumnSpec &column, const QString &table, int type)
{
    // Any of the numeric Jet kinds will do for a number column, as the reader hands them over as
    // one kind of value.
    const bool number = type == JetBook::Byte || type == JetBook::Int || type == JetBook::Long
                        || type == JetBook::Money || type == JetBook::Single || type == JetBook::Double;
    switch (column.kind) {
    case ColumnKind::Text:
        return type == JetBook::Text
               || (number && table == u"考勤信息" && (column.name == u"全勤天数" || column.name == u"应出勤天数"));
    // A long text column takes both text kinds, but a Memo is refused for a plain Text column.
    case ColumnKind::LongText:
        return type == JetBook::Memo || type == JetBook::Text;
    case ColumnKind::Date:
    case ColumnKind::DateTime:
        return type == JetBook::DateTime;
    case ColumnKind::Number:
        return number;
    }
    return false;
}

// Wording for the report only; it has to be kept in step with what KindFits accepts.
QString ExpectedKind(const ColumnSpec &column)
{
    switch (column.kind) {
    case ColumnKind::Text:
        return QStringLiteral("Text");
    case ColumnKind::LongText:
        return QStringLiteral("Memo（或 Text）");
    case ColumnKind::Date:
    case ColumnKind::DateTime:
        return QStringLiteral("Date/Time");
    case ColumnKind::Number:
        return QStringLiteral("数字（Byte、Integer、Long Integer、Single、Double 或 Currency）");
    }
    return {};
}

// Turns a Jet value into what the book stores: null stays an invalid QVariant, numbers stay
// numbers in number columns, and dates become text in the fixed forms above.
QVariant FromJet(const JetBook::Value &value, const ColumnSpec &column)
{
    using Kind = JetBook::Value::Kind;
    switch (value.kind) {
    case Kind::Null:
        return {};
    case Kind::Text:
        return value.text;
    case Kind::Number:
        // A number arriving for a text column becomes text: 5 gives "05", 12 gives "12", while 7.5
        // and 100 fall through to the shortest plain form, "7.5" and "100".
        if (column.kind == ColumnKind::Number)
            return value.number;
        // A day count kept as a number: as the window gives it, "01" to "31".
        if (value.number == std::trunc(value.number) && value.number >= 0 && value.number < 100)
            return QStringLiteral("%1").arg(int(value.number), 2, 10, QLatin1Char('0'));
        // The C locale keeps the decimal point the same on every machine.
        return QLocale::c().toString(value.number, 'g', QLocale::FloatingPointShortest);
    case Kind::Moment:
        // A date column drops the time of day: 2026-12-22 09:30 is stored as "2026-12-22", and in
        // a date-and-time column as "2026-12-22 09:30:00".
        if (column.kind == ColumnKind::Date)
            return value.moment.date.toString(DateForm);
        return value.moment.date.toString(DateForm) + u' ' + value.moment.time.toString(QStringLiteral("HH:mm:ss"));
    }
    return {};
}

// Where each declared column is in the Jet table, -1 for none; problems and
// columns left alone go to the report.
std::vector<int> MapJetColumns(const JetBook::Table &source, const TableSpec &table, ImportReport &report)
{
    // Gets one entry for each declared column, missing ones included, so that index c means the
    // same column here and in table.columns.
    std::vector<int> positions;
    QStringList missing;
    for (const ColumnSpec &column : table.columns) {
        int found = -1;
        for (std::size_t c = 0; c < source.columns.size(); ++c)
            if (source.columns[c].name == column.name)
                found = int(c);
        positions.push_back(found);
        if (found < 0) {
            missing << column.name;
            continue;
        }
        const int type = source.columns[std::size_t(found)].type;
        if (!KindFits(column, table.name, type))
            report.problems << QStringLiteral("表“%1”的列“%2”是 %3，应为 %4")
                                   .arg(table.name, column.name, JetTypeName(type), ExpectedKind(column));
    }
    // Missing columns are gathered into one problem, which stops the import; undeclared ones below
    // are merely reported as left alone.
    if (!missing.isEmpty())
        report.problems << QStringLiteral("表“%1”缺少列：%2").arg(table.name, missing.join(QStringLiteral("、")));
    QStringList extra;
    for (const JetBook::Column &column : source.columns)
        if (table.columnPosition(column.name) < 0)
            extra << column.name;
    if (!extra.isEmpty())
        report.leftAlone << QStringLiteral("columns %1 of %2").arg(extra.join(u','), table.name);
    return positions;
}

// The pointer refers to an entry of the JetBook's own table list, so it is used only while that
// book exists. Names must match exactly.
const JetBook::Table *SourceTable(const JetBook &book, const QString &name)
{
    for (const JetBook::Table &table : book.tables())
        if (table.name == name)
            return &table;
    return nullptr;
}

// The reader is given the positions and returns its values in that order, so read[c] belongs to
// table.columns[c]. A row with a fault is still counted and handed to the loader, which keeps the
// row numbers in the report in line with the source.
void LoadJetTable(JetBook &book, const TableSpec &table, const std::vector<int> &positions, Connection &to,
                  const ImportOptions &options, ImportReport &report)
{
    TableLoader loader(to, table, false, options, report);
    const std::unique_ptr<JetBook::Rows> rows = book.rows(table.name, positions);
    std::vector<JetBook::Value> read;
    QVariantList values;
    QString fault;
    qint64 row = 0;
    while (rows->next(read, fault)) {
        values.clear();
        for (std::size_t c = 0; c < read.size(); ++c)
            values << FromJet(read[c], table.columns[c]);
        loader.take(++row, values, fault);
    }
    // Asked for after the last row, when the reader has been through the table. These count as
    // problems, not as rejected rows, so they stop the whole import even with skipBadRows.
    report.problems << rows->pageProblems();
    report.counts.push_back(loader.finish());
}

// --- CSV files

QVariant FromCsv(const QString &text, const ColumnSpec &column, QString &fault)
{
    // Text is kept exactly as written, surrounding spaces included; for the other kinds spaces are
    // trimmed and an empty field means null.
    if (IsText(column))
        return text;
    const QString value = text.trimmed();
    if (value.isEmpty())
        return {};
    if (column.kind == ColumnKind::Number) {
        bool ok = false;
        const double number = QLocale::c().toDouble(value, &ok);
        if (!ok || !std::isfinite(number))
            fault = QStringLiteral("“%1”的“%2”不是数").arg(column.name, value);
        return number;
    }
    // Ten characters are read as a date, any other length as a moment, which only a date-and-time
    // column takes. So "2026-12-22" suits both kinds, "2026-12-22 09:30:00" only the latter, and
    // "2026-2-3" neither.
    const bool dateOnly = value.size() == DateForm.size();
    const bool valid = dateOnly ? QDate::fromString(value, DateForm).isValid()
                                : column.kind == ColumnKind::DateTime
                                      && QDateTime::fromString(value, MomentForm).isValid();
    if (!valid)
        fault = QStringLiteral("“%1”的“%2”不是日期（%3）")
                    .arg(column.name, value, column.kind == ColumnKind::Date ? DateForm : DateForm + u'、' + MomentForm);
    return value;
}

// The tables the older program's book holds: a Jet book without any of them
// is refused. Tables the book declares beyond them are made empty.
const QStringList &LegacyTables()
{
    static const QStringList tables{QStringLiteral("管理用户"), QStringLiteral("部门管理"), QStringLiteral("员工职务"),
                                    QStringLiteral("员工档案"), QStringLiteral("考勤信息"), QStringLiteral("员工评价"),
                                    QStringLiteral("请假信息"), QStringLiteral("员工工资")};
    return tables;
}

} // namespace

ImportReport ImportJetBook(const QString &source, Connection &to, const ImportOptions &options)
{
    ImportReport report;
    JetBook book(source);
    // Runs parallel to BookTables(). An empty entry marks a table the source lacks and may lack; a
    // table that was found has an entry for each of its columns, even if that is -1.
    std::vector<std::vector<int>> positions;
    for (const TableSpec &table : BookTables()) {
        const JetBook::Table *found = SourceTable(book, table.name);
        if (found)
            positions.push_back(MapJetColumns(*found, table, report));
        else if (LegacyTables().contains(table.name))
            report.problems << QStringLiteral("缺少表：%1").arg(table.name);
        else
            positions.emplace_back();
    }
    for (const JetBook::Table &table : book.tables())
        if (!BookTable(table.name))
            report.leftAlone << QStringLiteral("table %1").arg(table.name);
    // Every table has been checked by now, so one run reports all layout problems, and the target
    // has not been touched.
    if (!report.problems.isEmpty())
        return report;

    WriteTransaction transaction(to);
    to.createTables(BookTables());
    for (std::size_t t = 0; t < BookTables().size(); ++t) {
        const TableSpec &table = BookTables()[t];
        if (positions[t].empty())
            report.counts.push_back({table.name, 0, 0});
        else
            LoadJetTable(book, table, positions[t], to, options, report);
    }
    // The rows written must leave someone who can keep the users.
    if (report.problems.isEmpty() && (options.skipBadRows || report.rejected.empty()))
        report.problems << AdministratorProblems(to);
    // Leaving here skips the commit. The loaders have already counted rows as written, so the
    // counts go back to 0: one rejected row among 500 without skipBadRows means that none are
    // kept.
    if (!report.problems.isEmpty() || !(options.skipBadRows || report.rejected.empty())) {
        for (ImportReport::Count &count : report.counts)
            count.written = 0;
        return report;
    }
    // The planner's statistics for the first desks' queries; inside the
    // transaction, so that whatever is reported as done is done.
    for (const TableSpec &table : BookTables())
        to.execute(QStringLiteral("ANALYZE %1").arg(Quote(table.name)));
    transaction.commit();
    report.written = true;
    return report;
}

ImportReport ImportCsv(const QString &source, const QString &tableName, Connection &to, const ImportOptions &options)
{
    ImportReport report;
    const TableSpec *table = BookTable(tableName);
    if (!table) {
        report.problems << QStringLiteral("账套中没有表“%1”").arg(tableName);
        return report;
    }
    // The log holds what the program stored, written by it alone.
    if (IsChangeLogTable(tableName)) {
        report.problems << QStringLiteral("表“%1”只由程序写入，不能导入").arg(tableName);
        return report;
    }
    CsvFile file(source);
    QStringList headings;
    qint64 line = 0;
    if (!file.next(headings, line)) {
        report.problems << QStringLiteral("%1 是空的：没有列名行").arg(source);
        return report;
    }
    // Maps declared columns to headings, not the reverse: for columns A, B, C and the headings
    // "B,A" it holds 1, 0, -1.
    std::vector<int> positions(table->columns.size(), -1);
    QStringList unknown;
    for (int h = 0; h < headings.size(); ++h) {
        const int position = table->columnPosition(headings[h]);
        if (position < 0)
            unknown << headings[h];
        else if (positions[std::size_t(position)] >= 0)
            report.problems << QStringLiteral("列名“%1”出现了两次").arg(headings[h]);
        else
            positions[std::size_t(position)] = h;
    }
    // With no known heading at all, the first line is probably data or the file belongs to another
    // table. A few unknown headings among known ones do not stop the import.
    if (std::all_of(positions.begin(), positions.end(), [](int p) { return p < 0; }))
        report.problems << QStringLiteral("第一行没有表“%1”的列名").arg(tableName);
    if (!unknown.isEmpty())
        report.leftAlone << QStringLiteral("columns %1 (%2 has none of that name)").arg(unknown.join(u','), tableName);
    if (!report.problems.isEmpty())
        return report;

    WriteTransaction transaction(to);
    TableLoader loader(to, *table, true, options, report);
    QStringList fields;
    QVariantList values;
    while (file.next(fields, line)) {
        values.clear();
        QString fault;
        // A wrong field count is set as the fault before any conversion, so the fields of such a
        // row are passed on as raw text.
        if (fields.size() != headings.size())
            fault = QStringLiteral("有 %1 个字段，列名行有 %2 个").arg(fields.size()).arg(headings.size());
        for (std::size_t c = 0; c < table->columns.size(); ++c) {
            const ColumnSpec &column = table->columns[c];
            const int at = positions[c];
            // A column without a heading, or beyond the end of a short row, gets empty text if it
            // is a text column and null otherwise. After the first fault the remaining fields are
            // no longer converted, so the fault reported is the first one met.
            if (at < 0 || at >= fields.size())
                values << (IsText(column) ? QVariant(QString()) : QVariant());
            else if (fault.isEmpty())
                values << FromCsv(fields[at], column, fault);
            else
                values << fields[at];
        }
        // The line number comes from the CSV reader, so a rejected row can be found in the file.
        loader.take(line, values, fault);
    }
    report.counts.push_back(loader.finish());
    // Without skipBadRows a single rejected row is enough to leave the transaction uncommitted.
    if (options.skipBadRows || report.rejected.empty()) {
        transaction.commit();
        report.written = true;
    }
    return report;
}
