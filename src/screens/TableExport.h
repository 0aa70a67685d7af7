#pragma once

#include "platform/Statement.h"

#include <QList>
#include <QString>
#include <QVariant>
#include <functional>

// One row of a table as an export reads it: its cells by column, as the
// engine holds them, valid only while the row is being visited.
class ExportRow {
public:
    virtual ~ExportRow() = default;
    virtual CellValue cell(int column) const = 0;
};

// What a grid shows, as an export reads it: its headings with the kind of
// value each column holds, and its rows in the grid's order.
class ExportTable {
public:
    enum class Kind { Text, Number, Date, DateTime };
    struct Column {
        QString heading;
        Kind kind = Kind::Text;
    };
    using RowVisitor = std::function<void(const ExportRow &)>;

    virtual ~ExportTable() = default;
    virtual QList<Column> columns() const = 0;
    virtual qint64 rowCount() const = 0;
    // The stored values of one row, a null value for an empty cell. Throws
    // DbError when the read fails.
    virtual QVariantList row(qint64 index) const = 0;
    // Hands the rows from first on, at most `count`, to `visit` in order; the
    // writers read only through this. By default through row(); a source
    // that holds the engine's values hands them over unconverted. Rows are
    // asked for in order, from 0 up. Throws DbError when the read fails.
    virtual void readRows(qint64 first, qint64 count, const RowVisitor &visit) const;
};

enum class ExportFormat { Excel, Csv };

struct ExportOutcome {
    enum class Status { Written, Cancelled, Failed };
    Status status = Status::Written;
    QString reason; // why it failed, for the operator
};

// Told how far the export has come; answers false to cancel it.
using ExportProgress = std::function<bool(qint64 rowsWritten, qint64 rowCount)>;
// How far the finishing of a file has come, in thousandths, -1 when it
// cannot be told; may be asked from any thread while the file is finished.
using FinishingProgress = std::function<int()>;

struct ExportOptions {
    QString sheetName;
    // Data rows an Excel sheet takes below its heading: what fits in the
    // format's 1,048,576 rows.
    qint64 sheetRows = 1048575;
    ExportProgress progress;
    // Told once every row has been read, before the file is finished (an
    // Excel file is compressed then, with no call of `progress` meanwhile):
    // from here on the table is not read.
    std::function<void(FinishingProgress)> rowsRead;
};

// Writes the table to a hidden part file beside `path` (".kelvane-export-"
// and six characters, with the format's suffix), locked while it is
// written, and renames it into place once it is complete and on the disk,
// so a cancelled or failed export leaves no file (and an older file of that
// name as it was). Part files left in that folder by an export that died
// and that no process holds any more are removed first. The file's mode
// follows the umask. Rows beyond an Excel sheet's room go on to further
// sheets, each headed again. Memory does not grow with the number of rows:
// Excel sheets are written row by row, CSV streamed. The progress is told
// on the calling thread, which may be any thread.
ExportOutcome ExportToFile(const ExportTable &table, ExportFormat format, const QString &path,
                           const ExportOptions &options);
