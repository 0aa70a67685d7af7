/*
 * Lets the operator save a grid's rows to a file. ShowMenu() runs a pop-up whose first two actions
 * call Export(), which asks for a path, wraps the GridSource in a SourceTable, passes that to
 * ExportToFile() under a progress dialog and reports the outcome. The rows are read in chunks
 * while the file is written, not copied beforehand, and SourceTable holds just a reference, so the
 * source must outlive it.
 */
#include "screens/GridExport.h"

#include "book/Schema.h"
#include "platform/Platform.h"
#include "screens/GridSource.h"
#include "toolkit/FileChooser.h"
#include "toolkit/MessageBox.h"

#include <QAction>
#include <QDir>
#include <QMenu>
#include <QProgressDialog>
#include <QWidget>

namespace GridExport {

namespace {

const QString MenuTitle = QStringLiteral("导出");

// A table or column that BookTables() does not declare gives Text, so it is exported as it reads.
ExportTable::Kind KindOf(const QString &table, const QString &column)
{
    for (const TableSpec &declared : BookTables()) {
        if (declared.name != table)
            continue;
        for (const ColumnSpec &each : declared.columns) {
            if (each.name != column)
                continue;
            switch (each.kind) {
            case ColumnKind::Number:
                return ExportTable::Kind::Number;
            case ColumnKind::Date:
                return ExportTable::Kind::Date;
            case ColumnKind::DateTime:
                return ExportTable::Kind::DateTime;
            case ColumnKind::Text:
            case ColumnKind::LongText:
                // This leaves the switch alone; the loops run on and, with no further match, end
                // at Text below.
                break;
            }
        }
    }
    return ExportTable::Kind::Text;
}

// The grid's rows as its source holds them, read in long chunks in order.
class SourceTable : public ExportTable {
public:
    explicit SourceTable(GridSource &source) : source_(source) {}

    QList<Column> columns() const override
    {
        QList<Column> columns;
        for (int c = 0; c < source_.columnCount(); ++c)
            columns.push_back({source_.columnName(c), KindOf(source_.table(), source_.columnName(c))});
        return columns;
    }
    qint64 rowCount() const override { return source_.rowCount(); }
    // An empty text becomes an invalid QVariant, so an exporter sees no value where rowTexts()
    // gives an empty string.
    QVariantList row(qint64 index) const override
    {
        QVariantList values;
        for (const QString &text : rowTexts(index))
            values.push_back(text.isEmpty() ? QVariant() : QVariant(text));
        return values;
    }
    QStringList rowTexts(qint64 index) const override
    {
        // Rows asked for in order cost one read per 4096: with rows 0 to 4095 held, row 4096 reads
        // the next chunk. A step back before first_ reads again from that row, so jumping about is
        // slow. The index must lie below rowCount(), as the row is then taken from the chunk by
        // position.
        if (index < first_ || index >= first_ + qint64(chunk_.size())) {
            first_ = index;
            chunk_ = source_.readRows(int(index), ChunkRows);
        }
        return chunk_[std::size_t(index - first_)];
    }

private:
    static constexpr int ChunkRows = 4096;
    GridSource &source_;
    mutable qint64 first_ = 0;
    // Empty at first, so the first call finds its index outside the chunk and reads.
    mutable std::vector<QStringList> chunk_;
};

// The caption of the task window the grid stands in.
QString Caption(QWidget *grid)
{
    // The nearest title wins: the search starts at the grid itself and climbs its parents until
    // one has a title.
    for (QWidget *w = grid; w; w = w->parentWidget()) {
        if (!w->windowTitle().isEmpty())
            return w->windowTitle().trimmed();
    }
    return QStringLiteral("Kelvane");
}

QString ProposedPath(QWidget *grid, Format format)
{
    const QString name = QStringLiteral("%1-%2.%3")
                             .arg(Caption(grid), Today().toString(QStringLiteral("yyyy-MM-dd")),
                                  format == Format::Excel ? QStringLiteral("xlsx") : QStringLiteral("csv"));
    return QDir::home().filePath(name);
}

} // namespace

QString GridCaption(QWidget *grid)
{
    return Caption(grid);
}

std::unique_ptr<ExportTable> TableOf(GridSource &source)
{
    return std::make_unique<SourceTable>(source);
}

void ShowMenu(QWidget *grid, GridSource &source, const QPoint &globalPlace, const QList<GridCommand> &more)
{
    // The menu lives on the stack, and exec() below returns only once it has closed and the picked
    // action has run. The source captured by reference must live that long.
    QMenu menu(grid);
    QAction *excel = menu.addAction(QStringLiteral("导出为 Excel 文件…"));
    excel->setObjectName(QStringLiteral("mnuExportExcel"));
    QAction *csv = menu.addAction(QStringLiteral("导出为 CSV 文件…"));
    csv->setObjectName(QStringLiteral("mnuExportCsv"));
    QObject::connect(excel, &QAction::triggered, grid, [grid, &source] { Export(grid, source, Format::Excel); });
    QObject::connect(csv, &QAction::triggered, grid, [grid, &source] { Export(grid, source, Format::Csv); });
    if (!more.isEmpty())
        menu.addSeparator();
    for (const GridCommand &command : more) {
        QAction *action = menu.addAction(command.caption);
        action->setObjectName(command.name);
        // The function is copied into the lambda, so the action does not depend on the list it
        // came from.
        QObject::connect(action, &QAction::triggered, grid, [grid, &source, run = command.run] { run(grid, source); });
    }
    menu.exec(globalPlace);
}

void Export(QWidget *grid, GridSource &source, Format format)
{
    const bool excel = format == Format::Excel;
    QString path = ChooseSaveFile({excel ? QStringLiteral("导出为 Excel 文件") : QStringLiteral("导出为 CSV 文件"),
                                   ProposedPath(grid, format),
                                   excel ? QStringLiteral("Excel 工作簿 (*.xlsx)") : QStringLiteral("CSV 文件 (*.csv)")});
    // An empty path means that the operator closed the dialog without choosing.
    if (path.isEmpty())
        return;
    // The comparison ignores case: "list" becomes "list.xlsx" and "LIST.XLSX" stays, while
    // "list.csv" chosen for Excel becomes "list.csv.xlsx".
    const QString suffix = excel ? QStringLiteral(".xlsx") : QStringLiteral(".csv");
    if (!path.endsWith(suffix, Qt::CaseInsensitive))
        path += suffix;

    const std::unique_ptr<ExportTable> exported = TableOf(source);
    const ExportTable &table = *exported;
    // Application-modal: while it runs nothing can start a new query; the
    // grid itself does not refresh under it (see RecordGrid).
    QProgressDialog progress(QStringLiteral("正在导出…"), QStringLiteral("取消"), 0, 1000, grid);
    progress.setWindowTitle(MenuTitle);
    progress.setWindowModality(Qt::ApplicationModal);
    // In milliseconds: an export expected to end sooner shows no dialog.
    progress.setMinimumDuration(500);
    ExportOptions options;
    options.sheetName = Caption(grid);
    options.progress = [&progress](qint64 done, qint64 total) {
        // Scaled to thousandths, so that large row counts fit the dialog's int range: 500 rows of
        // 2000 give 250. A total of 0 counts as finished and avoids a division by zero. On a modal
        // dialog setValue() also handles pending events, which is how a click on the cancel button
        // is noticed before the next line asks.
        progress.setValue(total > 0 ? int(done * 1000 / total) : 1000);
        return !progress.wasCanceled();
    };
    const ExportOutcome outcome = ExportToFile(table, excel ? ExportFormat::Excel : ExportFormat::Csv, path, options);
    // Takes the progress dialog down before a message box appears.
    progress.reset();
    switch (outcome.status) {
    case ExportOutcome::Status::Written:
        // The count is filled in first and the path last, so a percent sign with a digit in the
        // path is not taken for a placeholder.
        ShowMessage(QStringLiteral("已导出 %1 条记录到\r\n%2").arg(table.rowCount()).arg(QDir::toNativeSeparators(path)),
                    MenuTitle, MessageIcon::Information);
        break;
    case ExportOutcome::Status::Failed:
        ShowMessage(QStringLiteral("导出未完成，没有留下文件。\r\n") + outcome.reason, MenuTitle, MessageIcon::Warning);
        break;
    case ExportOutcome::Status::Cancelled:
        // The operator asked for this, so no message follows.
        break;
    }
}

} // namespace GridExport
