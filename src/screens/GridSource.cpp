#include "screens/GridSource.h"

#include "platform/Connection.h"
#include "platform/DbError.h"
#include "platform/SqlIdentifier.h"
#include "platform/Statement.h"
#include "screens/DisplayText.h"
#include "screens/RowCache.h"

#include <algorithm>
#include <functional>
#include <iterator>
#include <limits>
#include <map>
#include <utility>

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

qint64 Scalar(const Connection &connection, const QString &sql, const QVariantList &parameters)
{
    Statement statement(connection, sql);
    statement.bindAll(parameters);
    return statement.step() ? statement.int64(0) : 0;
}

QStringList TableColumns(const Connection &connection, const QString &table)
{
    const QStringList names = connection.columnNames(table);
    if (names.isEmpty()) // no such table: let the engine say so in its words
        Statement(connection, QStringLiteral("SELECT 1 FROM %1 LIMIT 0").arg(Quote(table))).step();
    return names;
}

// The columns as the statements name them. Every press of 查询 makes a
// source over the same columns as the last one: their list is quoted once.
QString ColumnList(const QStringList &names)
{
    thread_local QStringList lastNames;
    thread_local QString lastList;
    if (names != lastNames) {
        QStringList quoted;
        quoted.reserve(names.size());
        for (const QString &name : names)
            quoted << Quote(name);
        lastList = quoted.join(u',');
        lastNames = names;
    }
    return lastList;
}

} // namespace

struct GridSource::State {
    const Connection &book;
    QString table;
    QString where;
    QVariantList parameters;
    bool filtered = false; // a condition selects the rows
    bool collects = false; // the rows come in the engine's order: their rowids are collected
    bool newestFirst = false;
    QStringList names; // a table's own are read with its count, when first asked for

    Connection own;
    bool holdsPicture = false;
    qint64 version = -1; // the own connection's count of commits at the picture
    bool versionDue = false; // to be read after the count, in the same picture
    bool counted = false;
    int count = 0;

    std::vector<qint64> resultRowids; // a collected result's first rowids, in the engine's order
    std::map<int, qint64> places;     // known places of rows in rowid order: position to rowid

    std::unique_ptr<Statement> readFrom;     // rows from a rowid on
    std::unique_ptr<Statement> rowidsAfter;  // rowids after a rowid, made at the first jump
    std::unique_ptr<Statement> rowidsBefore; // a filtered result's rowids before a rowid, descending
    std::unique_ptr<Statement> readRowid;    // a collected result's row by rowid
    std::unique_ptr<Statement> collectFrom;  // a collected result's rowids from a place in it
    std::unique_ptr<Statement> firstScreen;  // a result's first rows, sent along with its count
    std::unique_ptr<Statement> sentEnds[2];  // a table's first and last rowid, sent along with its count

    State(const Connection &book, const QString &table) : book(book), table(table) {}

    // Keeps the place of a row. Beyond MaxPlaces (a sweep through a large
    // table leaves one a chunk) every second place goes, the ends kept: a
    // jump then reads a few more rowids, and a refresh has few to drop.
    void keepPlace(int position, qint64 rowid)
    {
        places.insert_or_assign(position, rowid);
        if (int(places.size()) <= MaxPlaces)
            return;
        bool drop = false;
        for (auto place = std::next(places.begin()); place != std::prev(places.end()); drop = !drop)
            place = drop ? places.erase(place) : std::next(place);
    }

    QString from() const { return Quote(table); }

    // The condition comes first in every statement, so that its own "?" or
    // "?N" take the parameters 1..n as written; the keyset's values follow.
    QString condition() const { return filtered ? QStringLiteral(" WHERE (%1)").arg(where) : QString(); }
    QString whereRowid(const char *comparison) const
    {
        const QString key = QStringLiteral("rowid%1?%2").arg(QLatin1String(comparison)).arg(parameters.size() + 1);
        return filtered ? QStringLiteral(" WHERE (%1) AND %2").arg(where, key) : QStringLiteral(" WHERE ") + key;
    }
    QString limit() const { return QStringLiteral(" LIMIT ?%1").arg(parameters.size() + 2); }

    // Binds the condition's parameters, then the keyset's rowid and limit.
    void bindKeyset(Statement &statement, qint64 rowid, int rows) const
    {
        statement.bindAll(parameters);
        statement.bind(int(parameters.size()) + 1, rowid);
        statement.bind(int(parameters.size()) + 2, rows);
    }

    Statement &kept(std::unique_ptr<Statement> &statement, const QString &sql)
    {
        if (!statement)
            statement = std::make_unique<Statement>(own, sql);
        return *statement;
    }

    const QStringList &columnNames()
    {
        if (names.isEmpty())
            names = TableColumns(own, table);
        return names;
    }

    QString columnList() { return ColumnList(columnNames()); }

    Statement &rowReader()
    {
        if (!readFrom)
            readFrom = std::make_unique<Statement>(
                own, QStringLiteral("SELECT rowid,%1 FROM %2%3 ORDER BY rowid%4")
                         .arg(columnList(), from(), whereRowid(">="), limit()));
        return *readFrom;
    }

    // A result's first screen, sent along with its count where that saves a
    // round trip. Its columns are named when known; otherwise every column
    // is read, their list coming in the same round trip.
    void sendFirstScreenWithCount()
    {
        if (!own.sendsReadsTogether())
            return;
        const QString columns = names.isEmpty() ? QStringLiteral("*") : columnList();
        firstScreen = std::make_unique<Statement>(own, QStringLiteral("SELECT rowid,%1 FROM %2%3 ORDER BY rowid%4")
                                                           .arg(columns, from(), whereRowid(">="), limit()));
        bindKeyset(*firstScreen, std::numeric_limits<qint64>::min(), RowCache::ChunkRows);
        if (!firstScreen->sendWithNextRead())
            firstScreen.reset();
    }

    QString endSql(bool last) const
    {
        return QStringLiteral("SELECT rowid FROM %1%2 ORDER BY rowid%3 LIMIT 1")
            .arg(from(), condition(), last ? QStringLiteral(" DESC") : QString());
    }

    // Both ends, sent along with the next read where that saves round trips.
    void sendEndsAlong()
    {
        if (!own.sendsReadsTogether())
            return;
        for (const bool last : {false, true}) {
            auto end = std::make_unique<Statement>(own, endSql(last));
            end->bindAll(parameters);
            if (end->sendWithNextRead())
                sentEnds[last] = std::move(end);
        }
    }

    // What was sent along for the last picture.
    void dropSentReads()
    {
        firstScreen.reset();
        for (std::unique_ptr<Statement> &end : sentEnds)
            end.reset();
    }

    // Whether a read of every column gives, after the rowid, the columns
    // shown, in order (and at most the table's own rowid after them):
    // another desk may have changed the table since its list was read.
    bool showsColumnsOf(const Statement &read)
    {
        const QStringList &shown = columnNames();
        if (read.columnCount() < shown.size() + 1)
            return false;
        for (int column = 0; column < shown.size(); ++column)
            if (read.columnName(column + 1) != shown[column])
                return false;
        for (int column = int(shown.size()) + 1; column < read.columnCount(); ++column)
            if (read.columnName(column) != u"rowid")
                return false;
        return true;
    }

    Statement &rowidReader()
    {
        if (!readRowid)
            readRowid = std::make_unique<Statement>(
                own, QStringLiteral("SELECT %1 FROM %2 WHERE rowid=?").arg(columnList(), from()));
        return *readRowid;
    }

    // A held picture not counted yet reads its count of commits after the
    // count, in the same picture: an engine that begins a picture with its
    // first read then begins it with the count. Without a held picture the
    // count of commits must come first, or a commit between the two would
    // go unseen.
    void beginPicture(bool countFollows = false)
    {
        if (holdsPicture)
            own.beginPicture();
        versionDue = countFollows && holdsPicture;
        if (!versionDue)
            version = own.commitsSeen();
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
                                              const QVariantList &parameters, const QStringList &columns,
                                              Order order)
{
    auto state = std::make_unique<State>(book, table);
    state->newestFirst = order == Order::NewestFirst;
    state->filtered = !where.trimmed().isEmpty();
    state->where = where;
    state->parameters = parameters;
    std::unique_ptr<GridSource> source(new GridSource(std::move(state)));
    State &s = *source->d;
    // Without a condition, or where the engine gives a result in rowid order,
    // the rows are read as a table's are, without collecting their rowids.
    s.collects = s.newestFirst || (s.filtered && !s.own.selectsInRowidOrder());
    s.names = columns;
    if (s.names.isEmpty())
        s.own.readColumnsWithNextRead(table);
    return source;
}

GridSource::~GridSource() = default;

void GridSource::refresh()
{
    d->counted = false;
    refreshIfChanged();
}

void GridSource::refreshKnowingCount(int count)
{
    State &s = *d;
    if (s.filtered || s.collects) {
        refresh();
        return;
    }
    s.dropSentReads();
    // The count of commits is read after the ends, in their picture: the
    // picture's beginning goes with them.
    s.beginPicture(true);
    s.places.clear();
    s.count = count;
    if (count > 0) {
        s.sendFirstScreenWithCount();
        s.sendEndsAlong();
        knownEnd(false);
        knownEnd(true);
    }
    if (std::exchange(s.versionDue, false))
        s.version = s.own.commitsSeen();
    s.counted = true;
}

bool GridSource::refreshIfChanged()
{
    if (!beginRefresh())
        return false;
    countNow();
    return true;
}

bool GridSource::beginRefresh()
{
    State &s = *d;
    s.dropSentReads(); // of the last picture
    const qint64 version = s.version;
    s.beginPicture(!s.counted);
    if (s.counted && s.version == version)
        return false; // nothing committed since: the new picture shows what the last one did
    s.counted = false;
    // Rows may have gone anywhere: no place is known but what the count finds.
    s.places.clear();
    return true;
}

void GridSource::countNow()
{
    State &s = *d;
    if (s.collects)
        collectRowids();
    else
        countInRowidOrder();
    if (std::exchange(s.versionDue, false))
        s.version = s.own.commitsSeen();
    s.counted = true;
}

qint64 GridSource::countBound()
{
    State &s = *d;
    if (s.filtered || s.collects)
        return -1;
    // Each end on its own: the engine finds one end of an index at once,
    // but reads every row for both in one aggregate.
    return Scalar(s.own,
                  QStringLiteral("SELECT coalesce((SELECT max(rowid) FROM %1) - (SELECT min(rowid) FROM %1) + 1, 0)")
                      .arg(s.from()),
                  {});
}

// What was sent along stays: it was read in the picture the count was.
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

int GridSource::placesKept() const
{
    return int(d->places.size());
}

int GridSource::columnCount() const
{
    return int(d->columnNames().size());
}

const QString &GridSource::columnName(int column) const
{
    return d->columnNames()[column];
}

void GridSource::countInRowidOrder()
{
    State &s = *d;
    s.sendFirstScreenWithCount();
    // A filtered result's ends are read when a jump needs them: its first
    // screen reads from its start, which costs nothing to find.
    if (!s.filtered)
        s.sendEndsAlong();
    s.count = int(Scalar(s.own, QStringLiteral("SELECT count(*) FROM %1%2").arg(s.from(), s.condition()),
                         s.parameters));
    if (s.count > 0 && !s.filtered) {
        knownEnd(false);
        knownEnd(true);
    }
}

// The rowid of the first or the last row, read when not known.
qint64 GridSource::knownEnd(bool last)
{
    State &s = *d;
    const int position = last ? s.count - 1 : 0;
    if (const auto known = s.places.find(position); known != s.places.end())
        return known->second;
    std::unique_ptr<Statement> end = std::exchange(s.sentEnds[last], nullptr);
    if (!end) {
        end = std::make_unique<Statement>(s.own, s.endSql(last));
        end->bindAll(s.parameters);
    }
    const qint64 rowid = end->step() ? end->int64(0) : 0;
    s.keepPlace(position, rowid);
    return rowid;
}

// A result in the engine's order is counted, and its rowids are collected
// only as far as the rows read need them: its first screen does not wait
// for every rowid of a large result. The first rowids are collected before
// the count: a result no longer than them (a code's few rows) is counted
// by that one read.
void GridSource::collectRowids()
{
    State &s = *d;
    if (s.newestFirst) {
        // Falling rowids are no order the engine keeps an index in: the
        // whole list is collected once and turned round.
        Statement result(s.own, QStringLiteral("SELECT rowid FROM %1%2").arg(s.from(), s.condition()));
        result.bindAll(s.parameters);
        std::vector<qint64> rowids;
        while (result.step())
            rowids.push_back(result.int64(0));
        std::sort(rowids.begin(), rowids.end(), std::greater<>());
        s.resultRowids = std::move(rowids);
        s.count = int(s.resultRowids.size());
        return;
    }
    s.resultRowids.clear();
    s.count = FirstCollected + 1; // not known yet: collectUpTo reads up to the count
    collectUpTo(s.count);
    s.count = int(s.resultRowids.size()) <= FirstCollected
                  ? int(s.resultRowids.size())
                  : int(Scalar(s.own, QStringLiteral("SELECT count(*) FROM %1%2").arg(s.from(), s.condition()),
                               s.parameters));
}

// Collects at least `needed` rowids, at least doubling what is held, so that
// reading a result through from its start costs its rowids about twice.
void GridSource::collectUpTo(int needed)
{
    State &s = *d;
    const int held = int(s.resultRowids.size());
    if (needed <= held)
        return;
    const int wanted = std::min(std::max(needed, 2 * held), s.count) - held;
    Use rowids(s.kept(s.collectFrom, s.own.selectedRowidsSql(s.table, s.where)
                                         + QStringLiteral(" LIMIT ?%1 OFFSET ?%2")
                                               .arg(s.parameters.size() + 1)
                                               .arg(s.parameters.size() + 2)));
    rowids->bindAll(s.parameters);
    rowids->bind(int(s.parameters.size()) + 1, wanted);
    rowids->bind(int(s.parameters.size()) + 2, held);
    s.resultRowids.reserve(std::size_t(held + wanted));
    while (rowids->step())
        s.resultRowids.push_back(rowids->int64(0));
}

std::vector<QStringList> GridSource::readRows(int first, int count)
{
    std::vector<QStringList> rows;
    const int columns = columnCount();
    const auto keep = [&](const SourceRow &row) {
        QStringList texts;
        texts.reserve(columns);
        for (int column = 0; column < columns; ++column)
            texts << DisplayText(row.cell(column));
        rows.push_back(std::move(texts));
    };
    try {
        visitRows(first, count, keep);
    } catch (const DbError &error) {
        if (!error.connectionLost())
            throw;
        // The picture went with the connection (a server restarted): the
        // rows come from a new one, which the next refreshIfChanged reports
        // as a change, so that the grid takes its count.
        refresh();
        d->version = -1;
        rows.clear();
        visitRows(first, count, keep);
    }
    // Only a file read without a held picture can have lost rows meanwhile.
    if (!rows.empty() || (first >= 0 && first < rowCount()))
        rows.resize(std::min(count, rowCount() - first), QStringList(columns));
    return rows;
}

int GridSource::visitRows(int first, int count, const RowVisitor &visit)
{
    count = std::min(count, rowCount() - first);
    if (first < 0 || count <= 0)
        return 0;
    return d->collects ? visitCollectedRows(first, count, visit) : visitInRowidOrder(first, count, visit);
}

qint64 GridSource::rowidAt(int position)
{
    State &s = *d;
    knownEnd(false);
    knownEnd(true);
    const auto after = s.places.upper_bound(position);
    const auto at = std::prev(after); // position 0 is known
    if (at->first == position)
        return at->second;
    const bool bounded = after != s.places.end(); // always, the last position being known too
    // Rowids rise along the positions, a filtered result's too: when two
    // known places are as far apart in rowids as in positions, every rowid
    // between them is there.
    if (bounded && after->second - at->second == qint64(after->first - at->first))
        return at->second + (position - at->first);
    const int back = bounded ? after->first - position : 0;
    if (bounded && s.filtered && back < position - at->first) {
        Use rowids(s.kept(s.rowidsBefore, QStringLiteral("SELECT rowid FROM %1%2 ORDER BY rowid DESC%3")
                                              .arg(s.from(), s.whereRowid("<"), s.limit())));
        s.bindKeyset(*rowids, after->second, back);
        return walk(*rowids, after->first, after->second, -1);
    }
    Use rowids(s.kept(s.rowidsAfter, QStringLiteral("SELECT rowid FROM %1%2 ORDER BY rowid%3")
                                         .arg(s.from(), s.whereRowid(">"), s.limit())));
    s.bindKeyset(*rowids, at->second, position - at->first);
    return walk(*rowids, at->first, at->second, 1);
}

int GridSource::positionOf(qint64 rowid)
{
    State &s = *d;
    if (s.count <= 0)
        return -1;
    if (s.collects) {
        collectUpTo(s.count);
        const auto found = std::find(s.resultRowids.begin(), s.resultRowids.end(), rowid);
        return found == s.resultRowids.end() ? -1 : int(found - s.resultRowids.begin());
    }
    const qint64 first = knownEnd(false);
    const qint64 last = knownEnd(true);
    if (rowid < first || rowid > last)
        return -1;
    // The known places on either side; rowids rise with the positions.
    auto after = std::find_if(s.places.begin(), s.places.end(), [rowid](const auto &place) { return place.second >= rowid; });
    if (after->second == rowid)
        return after->first;
    const auto at = std::prev(after);
    if (after->second - at->second == qint64(after->first - at->first))
        return at->first + int(rowid - at->second);
    // Counted from the nearer of the two, in rowids.
    const bool fromBelow = rowid - at->second <= after->second - rowid;
    const qint64 known = fromBelow ? at->second : after->second;
    Statement counted(s.own, QStringLiteral("SELECT count(*), coalesce(%1(rowid), 0) FROM %2%3 AND rowid %4 ?%5")
                                 .arg(fromBelow ? QStringLiteral("max") : QStringLiteral("min"), s.from(),
                                      s.whereRowid(fromBelow ? ">" : "<"),
                                      fromBelow ? QStringLiteral("<=") : QStringLiteral(">="))
                                 .arg(s.parameters.size() + 2));
    counted.bindAll(s.parameters);
    counted.bind(int(s.parameters.size()) + 1, known);
    counted.bind(int(s.parameters.size()) + 2, rowid);
    if (!counted.step() || counted.int64(1) != rowid)
        return -1;
    const int between = int(counted.int64(0));
    const int position = fromBelow ? at->first + between : after->first - between;
    s.keepPlace(position, rowid);
    return position;
}

// Steps through rowids from a known place, one position each in `direction`,
// keeping a place every chunk; returns the last rowid reached.
qint64 GridSource::walk(Statement &rowids, int reached, qint64 rowid, int direction)
{
    State &s = *d;
    while (rowids.step()) {
        rowid = rowids.int64(0);
        reached += direction;
        if (reached % RowCache::ChunkRows == 0)
            s.keepPlace(reached, rowid);
    }
    s.keepPlace(reached, rowid);
    return rowid;
}

int GridSource::visitInRowidOrder(int first, int count, const RowVisitor &visit)
{
    State &s = *d;
    const std::unique_ptr<Statement> screen = std::exchange(s.firstScreen, nullptr);
    const bool readAlong = screen && first == 0 && count <= RowCache::ChunkRows && s.showsColumnsOf(*screen);
    const bool fromTheStart = readAlong || (first == 0 && !s.places.contains(0));
    const qint64 start = fromTheStart ? std::numeric_limits<qint64>::min() : rowidAt(first);
    Use read(readAlong ? *screen : s.rowReader());
    if (!readAlong)
        s.bindKeyset(*read, start, count);
    int visited = 0;
    qint64 last = start;
    while (visited < count && read->step()) {
        last = read->int64(0);
        if (fromTheStart && visited == 0)
            s.keepPlace(0, last);
        visit(SourceRow(&*read, 1));
        ++visited;
    }
    if (visited > 0)
        s.keepPlace(first + visited - 1, last);
    return visited;
}

int GridSource::visitCollectedRows(int first, int count, const RowVisitor &visit)
{
    collectUpTo(first + count);
    // Only a file read without a held picture can have lost rows meanwhile.
    const int collected = std::min(first + count, int(d->resultRowids.size()));
    int visited = 0;
    for (int index = first; index < collected; ++index) {
        Use read(d->rowidReader());
        read->bind(1, d->resultRowids[std::size_t(index)]);
        visit(SourceRow(read->step() ? &*read : nullptr, 0));
        ++visited;
    }
    return visited;
}
