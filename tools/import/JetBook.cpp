/*
 * Opens a Jet 4 file through libmdb and loads the definitions of its user tables at once, so a
 * damaged definition stops the import before a row is read. rows() then pairs a table's name with
 * its loaded definition and hands both to ReadJetRows. The Rows it returns borrow the handle, its
 * page buffer and the definition: they must not outlive the JetBook, and two of them must not be
 * read in turns.
 */
#include "JetBook.h"

#include "ImportFailure.h"
#include "JetRows.h"

#include <QFile>
#include <QFileInfo>

namespace {

constexpr int PageSize = 4096;

} // namespace

QString JetTypeName(int type)
{
    switch (type) {
    case JetBook::Bool:
        return QStringLiteral("Yes/No");
    case JetBook::Byte:
        return QStringLiteral("Byte");
    case JetBook::Int:
        return QStringLiteral("Integer");
    case JetBook::Long:
        return QStringLiteral("Long Integer");
    case JetBook::Money:
        return QStringLiteral("Currency");
    case JetBook::Single:
        return QStringLiteral("Single");
    case JetBook::Double:
        return QStringLiteral("Double");
    case JetBook::DateTime:
        return QStringLiteral("Date/Time");
    case JetBook::Text:
        return QStringLiteral("Text");
    case JetBook::Ole:
        return QStringLiteral("OLE Object");
    case JetBook::Memo:
        return QStringLiteral("Memo");
    default:
        return QStringLiteral("type %1").arg(type);
    }
}


// Owns the libmdb handle and definitions. As a member it is destroyed even when the JetBook
// constructor throws, so a failed opening releases what it had acquired.
struct JetBook::State {
    MdbHandle *mdb = nullptr;
    qint64 pages = 0; // whole pages in the file
    std::vector<Table> tables;
    // Parallel to tables: definitions[i] describes tables[i], and rows() relies on that.
    std::vector<MdbTableDef *> definitions;

    ~State()
    {
        for (MdbTableDef *definition : definitions)
            mdb_free_tabledef(definition);
        if (mdb)
            mdb_close(mdb);
    }
};


JetBook::JetBook(const QString &path) : d(std::make_unique<State>())
{
    const QFileInfo file(path);
    if (!file.isFile())
        throw ImportFailure(QStringLiteral("%1 不存在").arg(path));
    // Rounds down, so a cut-off last page does not count: 10000 bytes give 2 pages, numbered 0 and
    // 1.
    d->pages = file.size() / PageSize;
    d->mdb = mdb_open(QFile::encodeName(path).constData(), MDB_NOFLAGS);
    if (!d->mdb)
        throw ImportFailure(QStringLiteral("%1 不是 Jet 数据库文件").arg(path));
    if (d->mdb->f->jet_version != MDB_VER_JET4)
        throw ImportFailure(QStringLiteral("%1 不是 Jet 4 数据库（Access 2000 及以后的格式）").arg(path));
    if (!mdb_read_catalog(d->mdb, MDB_TABLE))
        throw ImportFailure(QStringLiteral("%1 的目录读不出（文件已损坏）").arg(path));
    for (unsigned i = 0; i < d->mdb->num_catalog; ++i) {
        auto *entry = static_cast<MdbCatalogEntry *>(g_ptr_array_index(d->mdb->catalog, i));
        if (!mdb_is_user_table(entry))
            continue;
        const QString name = QString::fromUtf8(entry->object_name);
        if (qint64(entry->table_pg) >= d->pages)
            throw ImportFailure(QStringLiteral("表“%1”的定义不在文件中（文件不完整）").arg(name));
        MdbTableDef *definition = mdb_read_table(entry);
        if (!definition || !mdb_read_columns(definition)) {
            // Not yet in the list that State frees, so it has to be freed here before the throw.
            if (definition)
                mdb_free_tabledef(definition);
            throw ImportFailure(QStringLiteral("表“%1”的定义读不出（文件已损坏）").arg(name));
        }
        d->definitions.push_back(definition);
        Table table{name, {}, definition->num_rows};
        for (unsigned c = 0; c < definition->num_cols; ++c) {
            const auto *column = static_cast<MdbColumn *>(g_ptr_array_index(definition->columns, c));
            // Kept in the definition's order, since rows() takes these positions as its column
            // numbers.
            table.columns.push_back({QString::fromUtf8(column->name), column->col_type, column->col_size});
        }
        d->tables.push_back(std::move(table));
    }
}

// Defined here because the header knows State only by its declaration, and unique_ptr needs the
// whole type to delete it.
JetBook::~JetBook() = default;

const std::vector<JetBook::Table> &JetBook::tables() const
{
    return d->tables;
}

// The name must match exactly, case included; an unknown one gives null, not an exception.
std::unique_ptr<JetBook::Rows> JetBook::rows(const QString &table, const std::vector<int> &columns)
{
    for (std::size_t i = 0; i < d->tables.size(); ++i)
        if (d->tables[i].name == table)
            return ReadJetRows(d->mdb, d->definitions[i], d->pages, columns);
    return nullptr;
}
