#include "screens/GridSource.h"

#include "platform/Connection.h"
#include "platform/DbError.h"
#include "platform/SqlIdentifier.h"
#include "platform/Statement.h"
#include "screens/DisplayText.h"
#include "screens/RowCache.h"

#include <algorithm>
#include <iterator>
#include <map>

namespace {

// Resets a kept statement however its use ends, so none stays stepping.
class Use {
public:
    explicit Use(Statement &statement) : statement_(statement) {}
    ~Use() { statement_.reset(); }
    Use(const Use &) = delete;
    Use &operator=(const Use &) = delete;
    Statement *operator->() const { return &statement_; }
    Statement &operator*() const { return statement_; }

private:
    Statement &statement_;
};

qint64 Scalar(const Connection &connection, const QString &sql)
{
    Statement statement(connection, sql);
    return statement.step() ? statement.int64(0) : 0;
}

QStringList TableColumns(const Connection &connection, const QString &table)
{
    const QStringList names = connection.columnNames(table);
    if (names.isEmpty()) // no such table: let the engine say so in its words
        Statement(connection, QStringLiteral("SELECT 1 FROM %1").arg(Quote(table)));
    return names;
}

} // namespace

struct GridSource::State {
    const Connection &book;
    QString table;
    QString where;
    QVariantList parameters;
    bool query = false;
    QStringList names;

    Connection own;
    bool holdsPicture = false;
    qint64 version = -1; // the own connection's count of commits at the picture
    bool counted = false;
    int count = 0;

    std::vector<qint64> resultRowids; // a query's result, in the engine's order
    std::map<int, qint64> places;     // a table's known places: position to rowid

    std::unique_ptr<Statement> readFrom;   // a table's rows from a rowid on
    std::unique_ptr<Statement> rowidsFrom; // a table's rowids after a rowid
    std::unique_ptr<Statement> readRowid;  // a query's row by rowid

    State(const Connection &book, const QString &table) : book(book), table(table) {}

    QString from() const { return Quote(table); }

    QString columnList() const
    {
        QStringList quoted;
        for (const QString &name : names)
            quoted << Quote(name);
        return quoted.join(u',');
    }

    void beginPicture()
    {
        if (holdsPicture)
            own.beginPicture();
        version = own.commitsSeen();
    }

    QStringList texts(const Statement &statement, int firstColumn) const
    {
        QStringList row;
        row.reserve(names.size());
        for (int column = 0; column < names.size(); ++column)
            row << DisplayText(statement.value(firstColumn + column));
        return row;
    }
};

GridSource::GridSource(std::unique_ptr<State> state) : d(std::move(state))
{
    d->own.openReadOnlyBeside(d->book);
    d->holdsPicture = d->own.holdsPictures();
}

std::unique_ptr<GridSource> GridSource::Table(const Connection &book, const QString &table,
                                              const QStringList &columns)
{
    return Query(book, table, {}, {}, columns);
}

std::unique_ptr<GridSource> GridSource::Query(const Connection &book, const QString &table, const QString &where,
                                              const QVariantList &parameters, const QStringList &columns)
{
    auto state = std::make_unique<State>(book, table);
    // Without a condition the engine's order is the rowid order: such a
    // query is read as the table is, without collecting its rowids.
    state->query = !where.trimmed().isEmpty();
    state->where = where;
    state->parameters = parameters;
    std::unique_ptr<GridSource> source(new GridSource(std::move(state)));
    State &s = *source->d;
    s.names = columns.isEmpty() ? TableColumns(s.own, table) : columns;
    if (s.query) {
        s.readRowid = std::make_unique<Statement>(
            s.own, QStringLiteral("SELECT %1 FROM %2 WHERE rowid=?").arg(s.columnList(), s.from()));
    } else {
        s.readFrom = std::make_unique<Statement>(
            s.own, QStringLiteral("SELECT rowid,%1 FROM %2 WHERE rowid>=? ORDER BY rowid LIMIT ?")
                                .arg(s.columnList(), s.from()));
        s.rowidsFrom = std::make_unique<Statement>(
            s.own, QStringLiteral("SELECT rowid FROM %1 WHERE rowid>? ORDER BY rowid LIMIT ?").arg(s.from()));
    }
    return source;
}

GridSource::~GridSource() = default;

void GridSource::refresh()
{
    d->counted = false;
    refreshIfChanged();
}

bool GridSource::refreshIfChanged()
{
    State &s = *d;
    const qint64 version = s.version;
    s.beginPicture();
    if (s.counted && s.version == version)
        return false; // nothing committed since: the new picture shows what the last one did
    s.counted = false;
    // Rows may have gone anywhere: only the ends are known again.
    s.places.clear();
    if (s.query)
        countQuery();
    else
        countTable();
    s.counted = true;
    return true;
}

void GridSource::release()
{
    d->own.endPicture();
}

const QString &GridSource::table() const
{
    return d->table;
}

int GridSource::rowCount() const
{
    return d->count;
}

int GridSource::columnCount() const
{
    return int(d->names.size());
}

const QString &GridSource::columnName(int column) const
{
    return d->names[column];
}

void GridSource::countTable()
{
    State &s = *d;
    s.count = int(Scalar(s.own, QStringLiteral("SELECT count(*) FROM %1").arg(s.from())));
    if (s.count > 0) {
        s.places[0] = Scalar(s.own, QStringLiteral("SELECT rowid FROM %1 ORDER BY rowid LIMIT 1").arg(s.from()));
        s.places[s.count - 1] =
            Scalar(s.own, QStringLiteral("SELECT rowid FROM %1 ORDER BY rowid DESC LIMIT 1").arg(s.from()));
    }
}

void GridSource::countQuery()
{
    State &s = *d;
    Statement result(s.own, s.own.selectedRowidsSql(s.table, s.where));
    result.bindAll(s.parameters);
    std::vector<qint64> rowids;
    while (result.step())
        rowids.push_back(result.int64(0));
    s.resultRowids = std::move(rowids);
    s.count = int(s.resultRowids.size());
}

std::vector<QStringList> GridSource::readRows(int first, int count)
{
    count = std::min(count, rowCount() - first);
    if (first < 0 || count <= 0)
        return {};
    std::vector<QStringList> rows = d->query ? readQueryRows(first, count) : readTableRows(first, count);
    // Only a file read without a held picture can have lost rows meanwhile.
    rows.resize(count, QStringList(columnCount()));
    return rows;
}

qint64 GridSource::rowidAt(int position)
{
    State &s = *d;
    const auto after = s.places.upper_bound(position);
    const auto at = std::prev(after); // position 0 is always known
    if (at->first == position)
        return at->second;
    if (after != s.places.end() && after->second - at->second == qint64(after->first - at->first))
        return at->second + (position - at->first);
    Use rowids(*s.rowidsFrom);
    rowids->bind(1, at->second);
    rowids->bind(2, position - at->first);
    int reached = at->first;
    qint64 rowid = at->second;
    while (rowids->step()) {
        rowid = rowids->int64(0);
        if (++reached % RowCache::ChunkRows == 0)
            s.places.emplace(reached, rowid);
    }
    s.places[reached] = rowid;
    return rowid;
}

std::vector<QStringList> GridSource::readTableRows(int first, int count)
{
    const qint64 start = rowidAt(first);
    Use read(*d->readFrom);
    read->bind(1, start);
    read->bind(2, count);
    std::vector<QStringList> rows;
    rows.reserve(count);
    qint64 last = start;
    while (read->step()) {
        last = read->int64(0);
        rows.push_back(d->texts(*read, 1));
    }
    if (!rows.empty())
        d->places[first + int(rows.size()) - 1] = last;
    return rows;
}

std::vector<QStringList> GridSource::readQueryRows(int first, int count)
{
    std::vector<QStringList> rows;
    rows.reserve(count);
    for (int index = first; index < first + count; ++index) {
        Use read(*d->readRowid);
        read->bind(1, d->resultRowids[index]);
        rows.push_back(read->step() ? d->texts(*read, 0) : QStringList(columnCount()));
    }
    return rows;
}
