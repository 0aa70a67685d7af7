/*
 * Inspects a SQLite file without changing it. The raw header is read first, because its format
 * bytes and the presence of a log decide how ReadOnlyHandle opens the file; queries then run on
 * that handle, which closes at the end of the call. ReadBookFileLayout stops early when the header
 * is not a database's, while the other two functions leave such a file to the engine to judge.
 */
#include "platform/BookFile.h"

#include "platform/DbError.h"
#include "platform/SqlIdentifier.h"
#include "platform/SqliteStatement.h"

#include <QFile>
#include <QFileInfo>
#include <QUrl>
#include <QtEndian>
#include <sqlite3.h>

namespace {

constexpr qint64 HeaderSize = 100;
// The explicit length keeps the closing zero byte, which is part of the 16-byte signature; without
// it the array would end before that byte.
const QByteArray Magic("SQLite format 3\0", 16);

// Header numbers are stored big-endian. There is no bounds check, so the caller first makes sure
// the header is complete.
quint32 Read32(const QByteArray &header, int offset)
{
    return qFromBigEndian<quint32>(header.constData() + offset);
}

QString LogPath(const QString &path)
{
    return path + QStringLiteral("-wal");
}

// A read-only handle that creates nothing beside the file. A file in log
// mode whose log is absent holds everything itself and is read as
// unchanging, because the engine would otherwise create the log and its
// index beside it even for reading; with a log present both are used as
// they stand.
class ReadOnlyHandle {
public:
    ReadOnlyHandle(const QString &path, bool readAsUnchanging)
    {
        // Full encoding keeps a `?`, `#` or `%` in a file name from being taken as URI syntax,
        // which would cut the path short or alter it.
        QString uri = QUrl::fromLocalFile(QFileInfo(path).absoluteFilePath()).toString(QUrl::FullyEncoded)
            + QStringLiteral("?mode=ro");
        if (readAsUnchanging)
            uri += QStringLiteral("&immutable=1");
        const int rc = sqlite3_open_v2(uri.toUtf8().constData(), &db_, SQLITE_OPEN_READONLY | SQLITE_OPEN_URI,
                                       nullptr);
        sqlite3_extended_result_codes(db_, 1);
        if (rc != SQLITE_OK)
            fail(rc);
    }
    ~ReadOnlyHandle() { sqlite3_close_v2(db_); }
    ReadOnlyHandle(const ReadOnlyHandle &) = delete;
    ReadOnlyHandle &operator=(const ReadOnlyHandle &) = delete;
    sqlite3 *get() const { return db_; }

private:
    // Closes the handle itself, since no destructor runs when the constructor throws. Text and
    // code are fetched before the close because they belong to the handle.
    [[noreturn]] void fail(int rc)
    {
        const QString text = db_ ? QString::fromUtf8(sqlite3_errmsg(db_)) : QString::fromUtf8(sqlite3_errstr(rc));
        const int code = db_ ? sqlite3_extended_errcode(db_) : rc;
        sqlite3_close_v2(db_);
        db_ = nullptr;
        throw DbError(code, text, code);
    }
    sqlite3 *db_ = nullptr;
};

bool LogModeHeader(const QByteArray &header)
{
    return header.at(18) == 2 || header.at(19) == 2;
}

// A file shorter than 100 bytes gives a shorter array, not an error; IsDatabaseHeader turns it
// down by its size.
QByteArray ReadHeader(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        throw DbError(SQLITE_CANTOPEN, QStringLiteral("unable to open database file"), SQLITE_CANTOPEN);
    return file.read(HeaderSize);
}

bool IsDatabaseHeader(const QByteArray &header)
{
    return header.size() == HeaderSize && header.startsWith(Magic);
}

bool ReadAsUnchanging(const QString &path, const QByteArray &header)
{
    // IsDatabaseHeader must come first: LogModeHeader reads bytes 18 and 19, which a short header
    // lacks.
    return IsDatabaseHeader(header) && LogModeHeader(header) && !QFileInfo::exists(LogPath(path));
}

} // namespace

BookFileLayout ReadBookFileLayout(const QString &path)
{
    const QByteArray header = ReadHeader(path);
    BookFileLayout layout;
    layout.size = QFileInfo(path).size();
    layout.databaseHeader = IsDatabaseHeader(header);
    if (!layout.databaseHeader)
        return layout;
    const quint16 rawPageSize = qFromBigEndian<quint16>(header.constData() + 16);
    // 65536 does not fit in the 16-bit field, so the format stores it as 1; other sizes, such as
    // 4096, stand as they are.
    layout.pageSize = rawPageSize == 1 ? 65536 : rawPageSize;
    // The declared count is trustworthy only while both change counters agree.
    if (Read32(header, 24) == Read32(header, 92))
        layout.declaredPages = Read32(header, 28);
    const QFileInfo log(LogPath(path));
    // An empty log holds no pages and is not pending, yet its presence alone keeps
    // ReadAsUnchanging from treating the file as immutable.
    layout.logPending = log.exists() && log.size() > 0;

    const ReadOnlyHandle handle(path, ReadAsUnchanging(path, header));
    const auto tables =
        PrepareOnFile(handle.get(), QStringLiteral("SELECT name FROM sqlite_master WHERE type = 'table' ORDER BY rowid"));
    const auto columns = PrepareOnFile(handle.get(), QStringLiteral("SELECT name FROM pragma_table_info(?) ORDER BY cid"));
    while (tables->step()) {
        const QString table = tables->value(0).toString();
        columns->bind(1, table);
        QStringList names;
        while (columns->step())
            names << columns->value(0).toString();
        // SQLite refuses a new binding on a statement that has been stepped but not reset, so the
        // next table depends on this.
        columns->reset();
        layout.tables.emplace_back(table, names);
    }
    return layout;
}

QStringList IntegrityProblems(const QString &path)
{
    const ReadOnlyHandle handle(path, ReadAsUnchanging(path, ReadHeader(path)));
    const auto check = PrepareOnFile(handle.get(), QStringLiteral("PRAGMA integrity_check"));
    QStringList problems;
    while (check->step())
        problems << check->value(0).toString();
    // A sound file yields the single row "ok"; the whole list is compared, so that row alone
    // counts as no problems.
    if (problems == QStringList{QStringLiteral("ok")})
        problems.clear();
    return problems;
}

bool BookFileHoldsValue(const QString &path, const QString &table, const QString &column, const QString &value)
{
    const ReadOnlyHandle handle(path, ReadAsUnchanging(path, ReadHeader(path)));
    // Names cannot be bound as parameters, so they are quoted into the text, while the value is
    // bound. One matching row is enough, hence the limit.
    const auto find = PrepareOnFile(handle.get(), QStringLiteral("SELECT 1 FROM %1 WHERE %2 = ? LIMIT 1")
                                                      .arg(Quote(table), Quote(column)));
    find->bind(1, value);
    return find->step();
}
