#include "screens/TableExport.h"

#include "platform/DbError.h"
#include "screens/DisplayText.h"
#include "shell/FailureMessage.h"

#include <QDate>
#include <QDir>
#include <QFileInfo>
#include <QRegularExpression>
#include <QSaveFile>
#include <QStringEncoder>
#include <QTemporaryFile>
#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <xlsxwriter.h>

namespace {

QString CannotWrite(const QString &path, const QString &reason)
{
    return QStringLiteral("无法写入文件 %1\r\n%2").arg(QDir::toNativeSeparators(path), reason);
}

// Appends a CSV field as spreadsheet programs read it: quoted when it holds
// a separator, a quote or a line break, quotes doubled inside. Encoded
// straight into the line: a large export has tens of millions of fields.
void AppendCsvField(QByteArray &line, QStringView text)
{
    bool quote = false;
    for (QChar ch : text) {
        if (ch == u',' || ch == u'"' || ch == u'\n' || ch == u'\r') {
            quote = true;
            break;
        }
    }
    if (!quote) {
        const qsizetype start = line.size();
        line.resize(start + text.size() * 3);
        QStringEncoder encoder(QStringEncoder::Utf8);
        char *end = encoder.appendToBuffer(line.data() + start, text);
        line.resize(end - line.constData());
        return;
    }
    line += '"';
    line += text.toString().replace(u'"', QStringLiteral("\"\"")).toUtf8();
    line += '"';
}

// A stored date "yyyy-MM-dd" or date-time "yyyy-MM-dd HH:mm:ss", read
// without the cost of a general date parser: a grid's dates are millions.
bool ReadMoment(const QString &text, lxw_datetime &moment, bool &hasTime)
{
    const int length = int(text.size());
    if (length != 10 && length != 19)
        return false;
    auto number = [&](int from, int digits, int &out) {
        out = 0;
        for (int i = from; i < from + digits; ++i) {
            const char16_t ch = text[i].unicode();
            if (ch < u'0' || ch > u'9')
                return false;
            out = out * 10 + int(ch - u'0');
        }
        return true;
    };
    int second = 0;
    if (text[4] != u'-' || text[7] != u'-' || !number(0, 4, moment.year) || !number(5, 2, moment.month)
        || !number(8, 2, moment.day) || !QDate::isValid(moment.year, moment.month, moment.day))
        return false;
    moment.hour = moment.min = 0;
    moment.sec = 0;
    hasTime = length == 19;
    if (!hasTime)
        return true;
    if (text[10] != u' ' || text[13] != u':' || text[16] != u':' || !number(11, 2, moment.hour)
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

// How often the progress is told: often enough for a smooth bar, rarely
// enough to cost nothing beside the writing.
constexpr qint64 ProgressStep = 2000;

ExportOutcome WriteCsv(const ExportTable &table, const QString &path, const ExportOptions &options)
{
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        return Failed(CannotWrite(path, file.errorString()));
    const QList<ExportTable::Column> columns = table.columns();
    QByteArray line = "\xEF\xBB\xBF";
    for (int c = 0; c < columns.size(); ++c) {
        if (c)
            line += ',';
        AppendCsvField(line, columns[c].heading);
    }
    line += "\r\n";
    const qint64 rows = table.rowCount();
    for (qint64 r = 0; r < rows; ++r) {
        if (r % ProgressStep == 0 && !GoOn(options, r, rows)) {
            file.cancelWriting();
            return Cancelled();
        }
        const QStringList texts = table.rowTexts(r);
        for (int c = 0; c < texts.size(); ++c) {
            if (c)
                line += ',';
            AppendCsvField(line, texts[c]);
        }
        line += "\r\n";
        if (line.size() > 1 << 16) {
            if (file.write(line) != line.size())
                return Failed(CannotWrite(path, file.errorString()));
            line.clear();
        }
    }
    if (file.write(line) != line.size() || !file.commit())
        return Failed(CannotWrite(path, file.errorString()));
    GoOn(options, rows, rows);
    return {};
}

class Workbook {
public:
    explicit Workbook(const QString &path)
        : path_(path.toUtf8())
    {
        lxw_workbook_options options{};
        options.constant_memory = LXW_TRUE;
        options.use_zip64 = LXW_TRUE;
        book_ = workbook_new_opt(path_.constData(), &options);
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
        for (int c = 0; c < columns.size(); ++c) {
            worksheet_set_column(sheet_, lxw_col_t(c), lxw_col_t(c), HeadingWidth(columns[c].heading), nullptr);
            worksheet_write_string(sheet_, 0, lxw_col_t(c), columns[c].heading.toUtf8().constData(), heading_);
        }
        worksheet_freeze_panes(sheet_, 1, 0);
    }

    void writeRow(lxw_row_t row, const QList<ExportTable::Column> &columns, const QVariantList &values)
    {
        for (int c = 0; c < values.size() && c < columns.size(); ++c)
            writeCell(row, lxw_col_t(c), columns[c].kind, values[c]);
    }

    // Writes the file; returns the library's reason when it could not.
    QString close()
    {
        lxw_workbook *book = book_;
        book_ = nullptr;
        const lxw_error error = workbook_close(book);
        return error == LXW_NO_ERROR ? QString() : QString::fromUtf8(lxw_strerror(error));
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

    void writeCell(lxw_row_t row, lxw_col_t col, ExportTable::Kind kind, const QVariant &value)
    {
        if (value.isNull())
            return;
        if (value.typeId() == QMetaType::Double || value.typeId() == QMetaType::LongLong
            || value.typeId() == QMetaType::Int) {
            worksheet_write_number(sheet_, row, col, value.toDouble(), nullptr);
            return;
        }
        const QString text = value.toString();
        bool isNumber = false;
        const double number = kind == ExportTable::Kind::Number ? text.toDouble(&isNumber) : 0;
        if (isNumber) {
            worksheet_write_number(sheet_, row, col, number, nullptr);
            return;
        }
        lxw_datetime moment{};
        bool hasTime = false;
        if ((kind == ExportTable::Kind::Date || kind == ExportTable::Kind::DateTime) && ReadMoment(text, moment, hasTime)) {
            worksheet_write_datetime(sheet_, row, col, &moment, hasTime ? dateTime_ : date_);
            return;
        }
        if (text.isEmpty())
            return;
        worksheet_write_string(sheet_, row, col, text.toUtf8().constData(), nullptr);
    }

    QByteArray path_;
    lxw_workbook *book_ = nullptr;
    lxw_worksheet *sheet_ = nullptr;
    lxw_format *date_ = nullptr;
    lxw_format *dateTime_ = nullptr;
    lxw_format *heading_ = nullptr;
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
    // given: give it a fresh name beside the target and rename it at the end.
    QTemporaryFile part(QFileInfo(path).absoluteDir().filePath(QStringLiteral(".kelvane-export-XXXXXX.xlsx")));
    if (!part.open())
        return Failed(CannotWrite(path, part.errorString()));
    part.close();
    Workbook book(part.fileName());
    if (!book.isValid())
        return Failed(CannotWrite(path, QStringLiteral("无法创建工作簿")));
    const QList<ExportTable::Column> columns = table.columns();
    const qint64 rows = table.rowCount();
    const qint64 perSheet = std::max<qint64>(1, options.sheetRows);
    int sheets = 0;
    for (qint64 r = 0; r < rows || sheets == 0; ++r) {
        if (r % perSheet == 0)
            book.addSheet(SheetName(options.sheetName, ++sheets), columns);
        if (r == rows)
            break;
        if (r % ProgressStep == 0 && !GoOn(options, r, rows))
            return Cancelled();
        book.writeRow(lxw_row_t(r % perSheet + 1), columns, table.row(r));
    }
    const QString reason = book.close();
    if (!reason.isEmpty())
        return Failed(CannotWrite(path, reason));
    // A temporary file is private to its maker; the export is an ordinary file.
    part.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ReadGroup
                        | QFileDevice::ReadOther);
    if (std::rename(QFile::encodeName(part.fileName()).constData(), QFile::encodeName(path).constData()) != 0)
        return Failed(CannotWrite(path, QString::fromLocal8Bit(std::strerror(errno))));
    GoOn(options, rows, rows);
    return {};
}

} // namespace

QStringList ExportTable::rowTexts(qint64 index) const
{
    QStringList texts;
    for (const QVariant &value : row(index))
        texts << DisplayText(value);
    return texts;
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
