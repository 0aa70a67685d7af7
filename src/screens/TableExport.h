#pragma once

#include <QList>
#include <QString>
#include <QVariant>
#include <functional>

// What a grid shows, as an export reads it: its headings with the kind of
// value each column holds, and its rows in the grid's order.
class ExportTable {
public:
    enum class Kind { Text, Number, Date, DateTime };
    struct Column {
        QString heading;
        Kind kind = Kind::Text;
    };

    virtual ~ExportTable() = default;
    virtual QList<Column> columns() const = 0;
    virtual qint64 rowCount() const = 0;
    // The stored values of one row, a null value for an empty cell. Rows are
    // asked for in order, from 0 up. Throws DbError when the read fails.
    virtual QVariantList row(qint64 index) const = 0;
    // The same row as the grid shows its values; a source that holds texts
    // already hands them over without the round trip through row().
    virtual QStringList rowTexts(qint64 index) const;
};

enum class ExportFormat { Excel, Csv };

struct ExportOutcome {
    enum class Status { Written, Cancelled, Failed };
    Status status = Status::Written;
    QString reason; // why it failed, for the operator
};

// Told how far the export has come; answers false to cancel it.
using ExportProgress = std::function<bool(qint64 rowsWritten, qint64 rowCount)>;

struct ExportOptions {
    QString sheetName;
    // Data rows an Excel sheet takes below its heading: what fits in the
    // format's 1,048,576 rows.
    qint64 sheetRows = 1048575;
    ExportProgress progress;
};

// Writes the table to a file beside `path` and renames it into place once it
// is complete, so a cancelled or failed export leaves no file (and an older
// file of that name as it was). Rows beyond an Excel sheet's room go on to
// further sheets, each headed again. Memory does not grow with the number of
// rows: Excel sheets are written row by row, CSV streamed.
ExportOutcome ExportToFile(const ExportTable &table, ExportFormat format, const QString &path,
                           const ExportOptions &options);
