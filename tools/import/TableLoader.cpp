/*
 * Takes source rows one at a time, tests each against the table's rules, and either records why it
 * was rejected or queues it for a multi-row insert. TableLoader does the checking and counting,
 * and RowWriter gathers the values and runs the statements. The report passed in is shared state:
 * a rejection in it stops the writing unless bad rows are skipped. The caller must call finish()
 * after the last row, or the rows still queued are not written.
 */
#include "TableLoader.h"

#include "ImportFailure.h"
#include "platform/Connection.h"
#include "platform/SqlIdentifier.h"
#include "platform/Statement.h"

#include <algorithm>

namespace {

// Values per insert, as a book copy writes them: far below what either
// engine takes in one statement, few round trips to a server.
constexpr int ValuesPerInsert = 8000;
constexpr int MaxRowsPerInsert = 500;
// How often the progress is told: rarely enough to cost nothing.
constexpr qint64 ProgressStep = 5000;

QString PlaceText(qint64 place)
{
    return QStringLiteral("第 %1 行").arg(place);
}

} // namespace

// Writes one table's accepted rows, many to a statement; the engine gives
// the keys in the order written.
class RowWriter {
public:
    // The table needs at least one column, as its width is a divisor. 20 columns give 400 rows to
    // a statement; 12 would give 666, which is cut to 500.
    RowWriter(Connection &to, const TableSpec &table)
        : to_(to), table_(table), width_(int(table.columns.size())),
          rowsPerInsert_(std::clamp(ValuesPerInsert / width_, 1, MaxRowsPerInsert))
    {
    }

    void add(const QVariantList &values)
    {
        // The rows are laid end to end in one flat list, so each must bring exactly width_ values
        // or the later ones shift into wrong columns.
        pending_ << values;
        if (pending_.size() == qsizetype(rowsPerInsert_) * width_) {
            // Prepared at the first full batch and used again for the others; a table too small to
            // fill one never needs it.
            if (!full_)
                full_ = std::make_unique<Statement>(to_, insertSql(rowsPerInsert_));
            write(*full_);
        }
    }

    void finish()
    {
        if (pending_.isEmpty())
            return;
        // The leftover has fewer rows and so needs a statement of its own: 1200 rows of 12 columns
        // go as 500, 500 and 200.
        Statement rest(to_, insertSql(int(pending_.size() / width_)));
        write(rest);
    }

private:
    QString insertSql(int rows) const
    {
        QStringList names;
        for (const ColumnSpec &column : table_.columns)
            names << Quote(column.name);
        QString marks = QStringLiteral("?,").repeated(width_);
        marks.chop(1);
        QString values = QStringLiteral("(%1),").arg(marks).repeated(rows);
        values.chop(1);
        return QStringLiteral("INSERT INTO %1 (%2) VALUES %3").arg(Quote(table_.name), names.join(u','), values);
    }

    void write(Statement &insert)
    {
        insert.bindAll(pending_);
        insert.execute();
        pending_.clear();
    }

    Connection &to_;
    const TableSpec &table_;
    const int width_;
    // Computed from width_, so it must stay declared after it.
    const int rowsPerInsert_;
    std::unique_ptr<Statement> full_;
    QVariantList pending_;
};

TableLoader::TableLoader(Connection &to, const TableSpec &table, bool addsToBook, const ImportOptions &options,
                         ImportReport &report)
    : table_(table), options_(options), report_(report), writer_(std::make_unique<RowWriter>(to, table)),
      count_{table.name, 0, 0}
{
    for (std::size_t c = 0; c < table.columns.size(); ++c) {
        const ColumnSpec &column = table.columns[c];
        if (!column.unique)
            continue;
        Unique unique{int(c), {}, nullptr};
        if (addsToBook)
            unique.inBook = std::make_shared<Statement>(
                to, QStringLiteral("SELECT count(*) FROM %1 WHERE %2 = ?").arg(Quote(table.name), Quote(column.name)));
        uniques_.push_back(std::move(unique));
    }
}

// Defined here because the header only declares RowWriter, and unique_ptr needs the whole type to
// delete it.
TableLoader::~TableLoader() = default;

void TableLoader::take(qint64 place, const QVariantList &values, QString fault)
{
    if (++count_.read % ProgressStep == 0 && options_.progress && !options_.progress(table_.name, count_.read))
        throw ImportFailure(QStringLiteral("导入已取消"));
    // A row that could not be read keeps its own fault; its values are neither checked nor
    // remembered as seen.
    if (fault.isEmpty())
        fault = brokenRule(place, values);
    if (!fault.isEmpty()) {
        report_.rejected.push_back({table_.name, keyOf(place, values), fault});
        return;
    }
    if (writing()) {
        writer_->add(values);
        ++count_.written;
    }
}

ImportReport::Count TableLoader::finish()
{
    // Batches may have been inserted before the first rejection, so the zero count holds only once
    // the caller rolls its transaction back.
    if (writing())
        writer_->finish();
    else
        count_.written = 0;
    return count_;
}

bool TableLoader::writing() const
{
    // Looks at the whole report, so a rejection recorded before this loader was made stops its
    // writing too.
    return options_.skipBadRows || report_.rejected.empty();
}

QString TableLoader::keyOf(qint64 place, const QVariantList &values) const
{
    const QString first = values.isEmpty() ? QString() : values[0].toString();
    if (first.isEmpty())
        return PlaceText(place);
    // Filling all the places in one arg() call keeps a "%1" inside a value from being taken for a
    // place.
    return QStringLiteral("%1（%2 %3）").arg(PlaceText(place), table_.columns[0].name, first);
}

// Returns the first broken rule, or an empty text. It also remembers unique values, so it must run
// once a row, in source order.
QString TableLoader::brokenRule(qint64 place, const QVariantList &values)
{
    for (std::size_t c = 0; c < table_.columns.size(); ++c) {
        const ColumnSpec &column = table_.columns[c];
        if (column.required && (values[qsizetype(c)].isNull() || values[qsizetype(c)].toString().isEmpty()))
            return QStringLiteral("必填的“%1”是空的").arg(column.name);
    }
    for (Unique &unique : uniques_) {
        const ColumnSpec &column = table_.columns[std::size_t(unique.position)];
        const QString value = values[unique.position].toString();
        // Empty values are not compared, so many rows may leave an optional unique column blank.
        if (value.isEmpty())
            continue;
        const quint64 key = qHash(column.ignoreCase ? value.toCaseFolded() : value, 0x6b656c76616e65);
        const auto earlier = unique.seen.constFind(key);
        // Tested before the book, because the query also sees batches this import has already
        // inserted; a repeat within the source is thus reported with its earlier row.
        if (earlier != unique.seen.constEnd())
            return QStringLiteral("“%1”为“%2”，与%3重复").arg(column.name, value, PlaceText(*earlier));
        if (unique.inBook) {
            unique.inBook->bind(1, value);
            const bool found = unique.inBook->step() && unique.inBook->int64(0) > 0;
            // The answer is read out first, so that the statement is reset for the next row
            // whether or not a match was found.
            unique.inBook->reset();
            if (found)
                return QStringLiteral("账套中已有“%1”为“%2”的行").arg(column.name, value);
        }
        unique.seen.insert(key, place);
    }
    return {};
}
