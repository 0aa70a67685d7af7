#include "screens/TableExport.h"

#include "platform/DbError.h"
#include "screens/DisplayText.h"
#include "screens/ExportFile.h"
#include "shell/FailureMessage.h"

#include <QDate>
#include <QByteArray>
#include <QDir>
#include <QRegularExpression>
#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>
#include <xlsxwriter.h>

namespace {

QString CannotWrite(const QString &path, const QString &reason)
{
    return QStringLiteral("无法写入文件 %1\r\n%2").arg(QDir::toNativeSeparators(path), reason);
}

// A row of stored values held as Qt values, seen as the engine's cells.
class VariantRow : public ExportRow {
public:
    explicit VariantRow(const QVariantList &values)
    {
        cells_.reserve(values.size());
        texts_.reserve(values.size());
        for (const QVariant &value : values) {
            CellValue cell;
            if (value.isNull()) {
            } else if (value.typeId() == QMetaType::Double || value.typeId() == QMetaType::LongLong
                       || value.typeId() == QMetaType::Int) {
                cell.type = CellValue::Type::Number;
                cell.number = value.toDouble();
            } else {
                texts_.push_back(value.toString().toUtf8());
                cell.type = CellValue::Type::Text;
                cell.text = texts_.back().constData();
                cell.size = int(texts_.back().size());
            }
            cells_.push_back(cell);
        }
    }
    CellValue cell(int column) const override
    {
        return column < int(cells_.size()) ? cells_[std::size_t(column)] : CellValue();
    }

private:
    std::vector<CellValue> cells_;
    std::vector<QByteArray> texts_; // reserved ahead: the cells point into them
};

// Appends a CSV field as spreadsheet programs read it: quoted when it holds
// a separator, a quote or a line break, quotes doubled inside.
void AppendCsvText(QByteArray &line, const char *text, int size)
{
    const char *end = text + size;
    if (std::find_if(text, end, [](char ch) { return ch == ',' || ch == '"' || ch == '\n' || ch == '\r'; }) == end) {
        line.append(text, size);
        return;
    }
    line += '"';
    for (const char *p = text; p != end; ++p) {
        if (*p == '"')
            line += '"';
        line += *p;
    }
    line += '"';
}

// The cell as the grid shows it.
void AppendCsvField(QByteArray &line, const CellValue &cell)
{
    switch (cell.type) {
    case CellValue::Type::Number:
        AppendDisplayNumber(line, cell.number);
        break;
    case CellValue::Type::Text:
        AppendCsvText(line, cell.text, cell.size);
        break;
    case CellValue::Type::Null:
        break;
    }
}

// A stored date "yyyy-MM-dd" or date-time "yyyy-MM-dd HH:mm:ss", read
// without the cost of a general date parser: a grid's dates are millions.
bool ReadMoment(const char *text, int length, lxw_datetime &moment, bool &hasTime)
{
    if (length != 10 && length != 19)
        return false;
    auto number = [&](int from, int digits, int &out) {
        out = 0;
        for (int i = from; i < from + digits; ++i) {
            if (text[i] < '0' || text[i] > '9')
                return false;
            out = out * 10 + (text[i] - '0');
        }
        return true;
    };
    int second = 0;
    if (text[4] != '-' || text[7] != '-' || !number(0, 4, moment.year) || !number(5, 2, moment.month)
        || !number(8, 2, moment.day) || !QDate::isValid(moment.year, moment.month, moment.day))
        return false;
    moment.hour = moment.min = 0;
    moment.sec = 0;
    hasTime = length == 19;
    if (!hasTime)
        return true;
    if (text[10] != ' ' || text[13] != ':' || text[16] != ':' || !number(11, 2, moment.hour)
        || !number(14, 2, moment.min) || !number(17, 2, second) || moment.hour > 23 || moment.min > 59 || second > 59)
        return false;
    moment.sec = second;
    return true;
}

ExportOutcome Cancelled()
{
    return {ExportOutcome::Status::Cancelled, {}};
}

ExportOutcome Failed(const QString &reason)
{
    return {ExportOutcome::Status::Failed, reason};
}

bool GoOn(const ExportOptions &options, qint64 done, qint64 total)
{
    return !options.progress || options.progress(done, total);
}

void RowsRead(const ExportOptions &options, FinishingProgress finishing)
{
    if (options.rowsRead)
        options.rowsRead(std::move(finishing));
}

// How many rows are read at a time, and how often the progress is told:
// often enough for a smooth bar and a quick cancel, rarely enough to cost
// nothing beside the writing.
constexpr qint64 ProgressStep = 2048;

// Reads the table in steps, telling the progress before each; false when
// the export was cancelled.
bool ReadAll(const ExportTable &table, const ExportOptions &options, const ExportTable::RowVisitor &visit)
{
    const qint64 rows = table.rowCount();
    for (qint64 first = 0; first < rows; first += ProgressStep) {
        if (!GoOn(options, first, rows))
            return false;
        table.readRows(first, std::min(ProgressStep, rows - first), visit);
    }
    return true;
}

// The last word of the progress, which may still cancel, then the name.
ExportOutcome Finish(ExportPartFile &part, const QString &path, const ExportOptions &options, qint64 rows)
{
    if (!GoOn(options, rows, rows))
        return Cancelled();
    if (!part.takeName())
        return Failed(CannotWrite(path, SystemReason(part.error())));
    return {};
}

ExportOutcome WriteCsv(const ExportTable &table, const QString &path, const ExportOptions &options)
{
    ExportPartFile file(path);
    if (!file.isOpen())
        return Failed(CannotWrite(path, SystemReason(file.error())));
    const QList<ExportTable::Column> columns = table.columns();
    const int columnCount = int(columns.size());
    QByteArray line = "\xEF\xBB\xBF";
    for (int c = 0; c < columnCount; ++c) {
        if (c)
            line += ',';
        const QByteArray heading = columns[c].heading.toUtf8();
        AppendCsvText(line, heading.constData(), int(heading.size()));
    }
    line += "\r\n";
    const qint64 rows = table.rowCount();
    bool written = true;
    const bool complete = ReadAll(table, options, [&](const ExportRow &row) {
        for (int c = 0; c < columnCount; ++c) {
            if (c)
                line += ',';
            AppendCsvField(line, row.cell(c));
        }
        line += "\r\n";
        if (line.size() > 1 << 16 && written) {
            written = file.write(line.constData(), line.size());
            line.clear();
        }
    });
    if (!complete)
        return Cancelled();
    RowsRead(options, {});
    if (!written || !file.write(line.constData(), line.size()) || !file.sync())
        return Failed(CannotWrite(path, SystemReason(file.error())));
    return Finish(file, path, options, rows);
}

// The library's reason in the operator's words where the system gave none.
QString LibraryReason(lxw_error error)
{
    switch (error) {
    case LXW_ERROR_MEMORY_MALLOC_FAILED:
        return QStringLiteral("内存不足。");
    case LXW_ERROR_CREATING_XLSX_FILE:
    case LXW_ERROR_CREATING_TMPFILE:
    case LXW_ERROR_READING_TMPFILE:
    case LXW_ERROR_ZIP_FILE_OPERATION:
    case LXW_ERROR_ZIP_PARAMETER_ERROR:
    case LXW_ERROR_ZIP_BAD_ZIP_FILE:
    case LXW_ERROR_ZIP_INTERNAL_ERROR:
    case LXW_ERROR_ZIP_FILE_ADD:
    case LXW_ERROR_ZIP_CLOSE:
        return QStringLiteral("写入工作簿时出错（%1）。").arg(QString::fromUtf8(lxw_strerror(error)));
    default:
        return QStringLiteral("无法生成工作簿（%1）。").arg(QString::fromUtf8(lxw_strerror(error)));
    }
}

class Workbook {
public:
    explicit Workbook(const QString &path)
    {
        lxw_workbook_options options{};
        options.constant_memory = LXW_TRUE;
        options.use_zip64 = LXW_TRUE;
        book_ = workbook_new_opt(QFile::encodeName(path).constData(), &options);
        if (!book_)
            return;
        date_ = workbook_add_format(book_);
        format_set_num_format(date_, "yyyy-mm-dd");
        dateTime_ = workbook_add_format(book_);
        format_set_num_format(dateTime_, "yyyy-mm-dd hh:mm:ss");
        heading_ = workbook_add_format(book_);
        format_set_bold(heading_);
    }
    ~Workbook()
    {
        if (book_)
            lxw_workbook_free(book_);
    }
    Workbook(const Workbook &) = delete;
    Workbook &operator=(const Workbook &) = delete;

    bool isValid() const { return book_ != nullptr; }

    void addSheet(const QString &name, const QList<ExportTable::Column> &columns)
    {
        sheet_ = workbook_add_worksheet(book_, name.toUtf8().constData());
        sheets_.push_back(sheet_);
        kinds_.clear();
        for (int c = 0; c < columns.size(); ++c) {
            kinds_.push_back(columns[c].kind);
            worksheet_set_column(sheet_, lxw_col_t(c), lxw_col_t(c), HeadingWidth(columns[c].heading), nullptr);
            worksheet_write_string(sheet_, 0, lxw_col_t(c), columns[c].heading.toUtf8().constData(), heading_);
        }
        worksheet_freeze_panes(sheet_, 1, 0);
    }

    void writeRow(lxw_row_t row, const ExportRow &values)
    {
        for (std::size_t c = 0; c < kinds_.size(); ++c)
            writeCell(row, lxw_col_t(c), kinds_[c], values.cell(int(c)));
    }

    // Writes the file; returns why it could not, or the empty text.
    QString close()
    {
        lxw_workbook *book = book_;
        book_ = nullptr;
        errno = 0;
        const lxw_error error = workbook_close(book);
        if (error == LXW_NO_ERROR)
            return {};
        // The library keeps the system's reason to itself; what errno holds
        // right after is it (a full disk, mostly).
        const int system = errno;
        return system != 0 ? SystemReason(system) : LibraryReason(error);
    }

    // The library does not tell a failed write of the temporary files that
    // hold a sheet's rows until the close: on a full disk it would give a
    // file without them and no error. Ask the files themselves.
    int sheetFileError() const
    {
        for (lxw_worksheet *sheet : sheets_) {
            FILE *rows = sheet->optimize_tmpfile;
            errno = 0;
            if (rows && (std::fflush(rows) != 0 || std::ferror(rows)))
                return errno ? errno : EIO;
        }
        return 0;
    }

    // How far the close has come, told by the size the file `fd` (the
    // library's output) has reached beside the size it is expected to have:
    // the sheets' rows as the temporary files hold them, compressed as a
    // sample of them compresses.
    FinishingProgress finishing(int fd) const
    {
        qint64 rows = 0;
        QByteArray sample;
        for (lxw_worksheet *sheet : sheets_) {
            struct stat file {};
            if (!sheet->optimize_tmpfile || std::fflush(sheet->optimize_tmpfile) != 0
                || fstat(fileno(sheet->optimize_tmpfile), &file) != 0)
                return {};
            rows += file.st_size;
            if (sample.isEmpty() && file.st_size > 0) {
                sample.resize(qsizetype(std::min<qint64>(file.st_size, SampleBytes)));
                const ssize_t read = pread(fileno(sheet->optimize_tmpfile), sample.data(), std::size_t(sample.size()),
                                           file.st_size - sample.size());
                sample.resize(read > 0 ? qsizetype(read) : 0);
            }
        }
        if (sample.isEmpty())
            return {};
        const double ratio = double(qCompress(sample).size()) / double(sample.size());
        const double expected = std::max(1.0, double(rows) * ratio);
        return [fd, expected] {
            struct stat file {};
            if (fstat(fd, &file) != 0)
                return -1;
            return int(std::min(double(file.st_size) * 1000 / expected, 999.0));
        };
    }

private:
    // Wide enough for the heading: Chinese characters take two places.
    static double HeadingWidth(const QString &heading)
    {
        double width = 2;
        for (QChar ch : heading)
            width += ch.unicode() < 0x80 ? 1.1 : 2.1;
        return std::max(width, 8.43);
    }

    void writeCell(lxw_row_t row, lxw_col_t col, ExportTable::Kind kind, const CellValue &cell)
    {
        if (cell.type == CellValue::Type::Null)
            return;
        if (cell.type == CellValue::Type::Number) {
            worksheet_write_number(sheet_, row, col, cell.number, nullptr);
            return;
        }
        if (kind == ExportTable::Kind::Number) {
            // Text in a column of numbers (rows from an older book): a
            // number still when it reads as one.
            bool isNumber = false;
            const double number = QString::fromUtf8(cell.text, cell.size).toDouble(&isNumber);
            if (isNumber) {
                worksheet_write_number(sheet_, row, col, number, nullptr);
                return;
            }
        }
        lxw_datetime moment{};
        bool hasTime = false;
        if ((kind == ExportTable::Kind::Date || kind == ExportTable::Kind::DateTime)
            && ReadMoment(cell.text, cell.size, moment, hasTime)) {
            worksheet_write_datetime(sheet_, row, col, &moment, hasTime ? dateTime_ : date_);
            return;
        }
        if (cell.size == 0)
            return;
        worksheet_write_string(sheet_, row, col, cell.text, nullptr);
    }

    lxw_workbook *book_ = nullptr;
    lxw_worksheet *sheet_ = nullptr;
    lxw_format *date_ = nullptr;
    lxw_format *dateTime_ = nullptr;
    lxw_format *heading_ = nullptr;
    std::vector<ExportTable::Kind> kinds_;
    std::vector<lxw_worksheet *> sheets_;
    static constexpr qint64 SampleBytes = 1 << 20;
};

QString SheetName(const QString &base, int number)
{
    // A sheet name holds at most 31 characters and none of []:*?/\ .
    QString name = base;
    name.remove(QRegularExpression(QStringLiteral("[\\[\\]:*?/\\\\]")));
    if (name.isEmpty())
        name = QStringLiteral("Sheet");
    const QString suffix = number > 1 ? QStringLiteral(" (%1)").arg(number) : QString();
    return name.left(31 - suffix.size()) + suffix;
}

ExportOutcome WriteExcel(const ExportTable &table, const QString &path, const ExportOptions &options)
{
    // The library writes the whole file at its close, under the name it was
    // given: the part file's, renamed at the end.
    ExportPartFile part(path);
    if (!part.isOpen())
        return Failed(CannotWrite(path, SystemReason(part.error())));
    Workbook book(part.path());
    if (!book.isValid())
        return Failed(CannotWrite(path, SystemReason(errno ? errno : ENOMEM)));
    const QList<ExportTable::Column> columns = table.columns();
    const qint64 perSheet = std::max<qint64>(1, options.sheetRows);
    int sheets = 0;
    qint64 r = 0;
    book.addSheet(SheetName(options.sheetName, ++sheets), columns);
    const bool complete = ReadAll(table, options, [&](const ExportRow &row) {
        if (r > 0 && r % perSheet == 0)
            book.addSheet(SheetName(options.sheetName, ++sheets), columns);
        book.writeRow(lxw_row_t(r % perSheet + 1), row);
        ++r;
    });
    if (!complete)
        return Cancelled();
    if (const int error = book.sheetFileError())
        return Failed(CannotWrite(path, SystemReason(error)));
    RowsRead(options, book.finishing(part.fd()));
    const QString reason = book.close();
    if (!reason.isEmpty())
        return Failed(CannotWrite(path, reason));
    if (!part.sync())
        return Failed(CannotWrite(path, SystemReason(part.error())));
    return Finish(part, path, options, r);
}

} // namespace

void ExportTable::readRows(qint64 first, qint64 count, const RowVisitor &visit) const
{
    for (qint64 index = first; index < first + count; ++index)
        visit(VariantRow(row(index)));
}

ExportOutcome ExportToFile(const ExportTable &table, ExportFormat format, const QString &path,
                           const ExportOptions &options)
{
    try {
        return format == ExportFormat::Csv ? WriteCsv(table, path, options) : WriteExcel(table, path, options);
    } catch (const DbError &error) {
        return Failed(FailureText(error));
    }
}
