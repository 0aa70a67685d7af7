#include "JetRows.h"

#include <QLocale>
#include <charconv>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <set>
#include <string>
#include <unordered_set>

namespace {

constexpr int PageSize = 4096;
constexpr int OffsetMask = 0x1FFF;
// Flags of a row's offset (mdbtools' HACKING.md): a deleted row, and a row
// whose place holds only a pointer to where its data is kept (an overflow
// row). libmdb 1.0 takes them the other way round: it returns deleted rows
// and leaves moved ones out, so the importer walks the rows itself.
constexpr int DeletedRow = 0x8000;
constexpr int MovedRow = 0x4000;
// The memo header: its length with two flags, then where it is kept.
constexpr int MemoHeader = 12;
constexpr quint32 MemoInline = 0x80000000u;
constexpr quint32 MemoOnePage = 0x40000000u;
constexpr quint32 MemoLength = 0x3FFFFFFFu;

quint32 U32(const unsigned char *at)
{
    return quint32(at[0]) | quint32(at[1]) << 8 | quint32(at[2]) << 16 | quint32(at[3]) << 24;
}

quint16 U16(const unsigned char *at)
{
    return quint16(at[0] | at[1] << 8);
}

template <typename T> T Read(const unsigned char *at)
{
    T value;
    std::memcpy(&value, at, sizeof value);
    return value;
}

int FixedSize(int type)
{
    switch (type) {
    case JetBook::Byte:
        return 1;
    case JetBook::Int:
        return 2;
    case JetBook::Long:
    case JetBook::Single:
        return 4;
    case JetBook::Money:
    case JetBook::Double:
    case JetBook::DateTime:
        return 8;
    default:
        return -1;
    }
}

// One row of a table's data page or an LVAL page: where it lies in the
// page buffer, checked against the page.
struct PageRow {
    const unsigned char *data = nullptr;
    int size = 0;
};

// Where row `row` of a page lies (its offset with the row's flags, and its
// size): false when the page has no such row or the row reaches outside it.
bool FindRow(const unsigned char *page, int row, int &start, int &size)
{
    const int rows = U16(page + 12);
    if (row < 0 || row >= rows || 14 + 2 * rows > PageSize)
        return false;
    start = U16(page + 14 + 2 * row);
    const int end = row == 0 ? PageSize : U16(page + 14 + 2 * (row - 1)) & OffsetMask;
    const int from = start & OffsetMask;
    size = end - from;
    return from >= 14 + 2 * rows && end <= PageSize && size >= 0;
}


class TableRows : public JetBook::Rows {
public:
    TableRows(MdbHandle *mdb, MdbTableDef *table, qint64 filePages, std::vector<int> columns)
        : mdb_(mdb), table_(table), filePages_(filePages), wanted_(std::move(columns)), fields_(table->num_cols)
    {
        mdb_rewind_table(table_);
    }

    bool next(std::vector<JetBook::Value> &values, QString &fault) override
    {
        if (!walking_) {
            collectMovedRows();
            walking_ = true;
        }
        for (;;) {
            if (row_ >= rowsOnPage_ && !nextPage())
                return false;
            int start = 0;
            int size = 0;
            const int row = row_++;
            if (!FindRow(mdb_->pg_buf, row, start, size)) {
                fault = QStringLiteral("第 %1 页的第 %2 行的位置在页外").arg(page_).arg(row);
                values.assign(wanted_.size(), {});
                return true;
            }
            // A moved row's data is read where its pointer is met.
            if ((start & DeletedRow) || movedTo_.count(page_ << 8 | guint32(row)))
                continue;
            values.assign(wanted_.size(), {});
            fault.clear();
            if (start & MovedRow)
                readMovedRow(start & OffsetMask, size, values, fault);
            else
                readRow(start & OffsetMask, size, values, fault);
            return true;
        }
    }

    QStringList pageProblems() const override { return problems_; }

private:
    // The next page the table's usage map names that is one of its data
    // pages; the pages that are not are told when `tell`.
    bool nextPage(bool tell = true)
    {
        for (;;) {
            const gint32 next = table_->usage_map
                                    ? mdb_map_find_next(mdb_, table_->usage_map, guint32(table_->map_sz), guint32(page_))
                                    : -1;
            if (next < 0) {
                if (tell)
                    problems_ << QStringLiteral("表“%1”的页表已损坏，其后的页未能读出").arg(QString::fromUtf8(table_->name));
                return false;
            }
            if (next == 0 || guint32(next) <= page_)
                return false;
            page_ = guint32(next);
            const QString problem = loadPage(page_);
            if (!problem.isEmpty()) {
                if (tell)
                    problems_ << QStringLiteral("表“%1”的第 %2 页%3").arg(QString::fromUtf8(table_->name)).arg(page_).arg(problem);
                continue;
            }
            rowsOnPage_ = U16(mdb_->pg_buf + 12);
            row_ = 0;
            return true;
        }
    }

    // Reads one of the table's data pages into the page buffer; why not, else empty.
    QString loadPage(guint32 page)
    {
        if (qint64(page) >= filePages_ || mdb_read_pg(mdb_, page) != PageSize)
            return QStringLiteral("不在文件中（文件不完整）");
        if (mdb_->pg_buf[0] != 0x01 || U32(mdb_->pg_buf + 4) != table_->entry->table_pg)
            return QStringLiteral("不是它的数据页（已损坏）");
        return {};
    }

    // Where the table's moved rows are kept, so that the walk takes each of
    // them once, at its pointer, whether or not it is also flagged deleted.
    void collectMovedRows()
    {
        while (nextPage(false)) {
            for (int row = 0; row < rowsOnPage_; ++row) {
                int start = 0;
                int size = 0;
                if (FindRow(mdb_->pg_buf, row, start, size) && (start & MovedRow) && !(start & DeletedRow) && size >= 4)
                    movedTo_.insert(U32(mdb_->pg_buf + (start & OffsetMask)));
            }
        }
        mdb_rewind_table(table_);
        page_ = 0;
        rowsOnPage_ = row_ = 0;
    }

    // A moved row, read where its pointer says, then the page being walked
    // read back.
    void readMovedRow(int start, int size, std::vector<JetBook::Value> &values, QString &fault)
    {
        const quint32 place = size >= 4 ? U32(mdb_->pg_buf + start) : 0;
        const guint32 home = page_;
        const QString problem = place ? loadPage(place >> 8) : QStringLiteral("不是它的数据页（已损坏）");
        int at = 0;
        int length = 0;
        if (!problem.isEmpty())
            fault = QStringLiteral("此行被移到的第 %1 页%2").arg(place >> 8).arg(problem);
        else if (!FindRow(mdb_->pg_buf, int(place & 0xFF), at, length) || (at & (MovedRow | DeletedRow)) == MovedRow)
            fault = QStringLiteral("此行被移到的位置已损坏");
        else
            readRow(at & OffsetMask, length, values, fault);
        if (!loadPage(home).isEmpty())
            fault = QStringLiteral("第 %1 页读不回来").arg(home);
    }

    void readRow(int start, int size, std::vector<JetBook::Value> &values, QString &fault)
    {
        if (size < 2 || mdb_crack_row(table_, start, size_t(size), fields_.data()) < 0) {
            fault = QStringLiteral("行的结构已损坏");
            return;
        }
        for (std::size_t i = 0; i < wanted_.size(); ++i) {
            const MdbColumn *column = static_cast<MdbColumn *>(g_ptr_array_index(table_->columns, wanted_[i]));
            const MdbField &field = fields_[std::size_t(wanted_[i])];
            if (field.is_null)
                continue;
            if (field.siz < 0 || field.start < start || field.start + field.siz > start + size) {
                fault = QStringLiteral("“%1”的值在行外（已损坏）").arg(QString::fromUtf8(column->name));
                return;
            }
            const QString problem = decode(*column, mdb_->pg_buf + field.start, field.siz, values[i]);
            if (!problem.isEmpty()) {
                fault = QStringLiteral("“%1”%2").arg(QString::fromUtf8(column->name), problem);
                return;
            }
        }
    }

    QString decode(const MdbColumn &column, const unsigned char *bytes, int size, JetBook::Value &value)
    {
        using Kind = JetBook::Value::Kind;
        const int type = column.col_type;
        if (type == JetBook::Text || type == JetBook::Memo) {
            QByteArray memo;
            QByteArrayView raw(bytes, size);
            if (type == JetBook::Memo) {
                const QString problem = readMemo(bytes, size, memo);
                if (!problem.isEmpty())
                    return problem;
                raw = memo;
            }
            std::optional<QString> text = DecodeJetText(raw);
            if (!text)
                return QStringLiteral("的文字读不出（字节已损坏）");
            if (type == JetBook::Text && column.col_size > 0 && text->size() > column.col_size / 2)
                return QStringLiteral("的文字比列宽（%1 字）长（已损坏）").arg(column.col_size / 2);
            value.kind = Kind::Text;
            value.text = std::move(*text);
            return {};
        }
        if (size != FixedSize(type))
            return QStringLiteral("的值长度不对（已损坏）");
        value.kind = Kind::Number;
        switch (type) {
        case JetBook::Byte:
            value.number = bytes[0];
            return {};
        case JetBook::Int:
            value.number = Read<qint16>(bytes);
            return {};
        case JetBook::Long:
            value.number = Read<qint32>(bytes);
            return {};
        case JetBook::Money:
            value.number = double(Read<qint64>(bytes)) / 10000.0;
            return {};
        case JetBook::Single: {
            // The float's shortest decimal form, so 0.1 stays 0.1.
            const float single = Read<float>(bytes);
            char shortest[32];
            const std::to_chars_result end = std::to_chars(shortest, shortest + sizeof shortest, single);
            value.number = std::strtod(std::string(shortest, end.ptr).c_str(), nullptr);
            return std::isfinite(single) ? QString() : QStringLiteral("不是数（已损坏）");
        }
        case JetBook::Double:
            value.number = Read<double>(bytes);
            return std::isfinite(value.number) ? QString() : QStringLiteral("不是数（已损坏）");
        case JetBook::DateTime: {
            const std::optional<JetMoment> moment = DecodeJetMoment(Read<double>(bytes));
            if (!moment)
                return QStringLiteral("不是日期（已损坏）");
            value.kind = Kind::Moment;
            value.moment = *moment;
            return {};
        }
        default:
            return QStringLiteral("的类型（%1）不能导入").arg(JetTypeName(type));
        }
    }

    // A memo's bytes: kept in the row, in one row of an LVAL page, or in a
    // chain of LVAL rows, each beginning with the place of the next.
    QString readMemo(const unsigned char *header, int size, QByteArray &memo)
    {
        if (size < MemoHeader)
            return QStringLiteral("的备注头已损坏");
        const quint32 word = U32(header);
        const qsizetype length = qsizetype(word & MemoLength);
        if (word & MemoInline) {
            if (size - MemoHeader != length)
                return QStringLiteral("的备注长度不对（已损坏）");
            memo = QByteArray(reinterpret_cast<const char *>(header + MemoHeader), length);
            return {};
        }
        if (length > filePages_ * PageSize)
            return QStringLiteral("的备注长度超出文件（已损坏）");
        memo.reserve(length);
        quint32 place = U32(header + 4);
        const bool chained = !(word & MemoOnePage);
        std::set<quint32> visited;
        while (memo.size() < length) {
            if (place == 0 || !visited.insert(place).second)
                return QStringLiteral("的备注链断了（已损坏）");
            PageRow piece;
            if (!lvalRow(place, piece))
                return QStringLiteral("的备注所在的页读不出（已损坏）");
            int skip = 0;
            if (chained) {
                if (piece.size < 4)
                    return QStringLiteral("的备注链已损坏");
                place = U32(piece.data);
                skip = 4;
            }
            const qsizetype take = std::min<qsizetype>(piece.size - skip, length - memo.size());
            memo.append(reinterpret_cast<const char *>(piece.data + skip), take);
            if (!chained)
                break;
        }
        if (memo.size() != length)
            return QStringLiteral("的备注比记下的短（已损坏）");
        return {};
    }

    bool lvalRow(quint32 place, PageRow &row)
    {
        const quint32 page = place >> 8;
        if (page == 0 || qint64(page) >= filePages_ || mdb_read_alt_pg(mdb_, page) != PageSize)
            return false;
        const unsigned char *buffer = mdb_->alt_pg_buf;
        if (buffer[0] != 0x01 || std::memcmp(buffer + 4, "LVAL", 4) != 0)
            return false;
        int start = 0;
        int size = 0;
        if (!FindRow(buffer, int(place & 0xFF), start, size))
            return false;
        row = {buffer + (start & OffsetMask), size};
        return true;
    }

    MdbHandle *mdb_;
    MdbTableDef *table_;
    const qint64 filePages_;
    const std::vector<int> wanted_;
    std::vector<MdbField> fields_;
    guint32 page_ = 0;
    int rowsOnPage_ = 0;
    int row_ = 0;
    bool walking_ = false;
    std::unordered_set<quint32> movedTo_; // page << 8 | row
    QStringList problems_;
};


} // namespace

std::unique_ptr<JetBook::Rows> ReadJetRows(MdbHandle *mdb, MdbTableDef *table, qint64 filePages,
                                           std::vector<int> columns)
{
    return std::make_unique<TableRows>(mdb, table, filePages, std::move(columns));
}
