#include "screens/GridExport.h"

#include "book/Schema.h"
#include "platform/Platform.h"
#include "screens/GridSource.h"
#include "toolkit/FileChooser.h"
#include "toolkit/MessageBox.h"

#include <QAction>
#include <QDir>
#include <QEventLoop>
#include <QMenu>
#include <QProgressDialog>
#include <QTimer>
#include <QWidget>
#include <atomic>
#include <thread>

namespace GridExport {

namespace {

const QString MenuTitle = QStringLiteral("导出");

ExportTable::Kind KindOf(ColumnKind kind)
{
    switch (kind) {
    case ColumnKind::Number:
        return ExportTable::Kind::Number;
    case ColumnKind::Date:
        return ExportTable::Kind::Date;
    case ColumnKind::DateTime:
        return ExportTable::Kind::DateTime;
    case ColumnKind::Text:
    case ColumnKind::LongText:
        break;
    }
    return ExportTable::Kind::Text;
}

ExportTable::Kind KindOf(const QString &table, const QString &column)
{
    const TableSpec *declared = BookTable(table);
    const int position = declared ? declared->columnPosition(column) : -1;
    return position < 0 ? ExportTable::Kind::Text : KindOf(declared->columns[std::size_t(position)].kind);
}

// The grid's rows as its source holds them, handed to the writer as the
// engine gives them.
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
    QVariantList row(qint64 index) const override
    {
        QVariantList values;
        for (const QString &text : source_.readRows(int(index), 1).at(0))
            values.push_back(text.isEmpty() ? QVariant() : QVariant(text));
        return values;
    }
    void readRows(qint64 first, qint64 count, const RowVisitor &visit) const override
    {
        struct Row : ExportRow {
            const SourceRow *row = nullptr;
            CellValue cell(int column) const override { return row->cell(column); }
        } exported;
        const int visited = source_.visitRows(int(first), int(count), [&](const SourceRow &row) {
            exported.row = &row;
            visit(exported);
        });
        // Rows lost at the end (a file read without a held picture) go out
        // empty, so the file has as many rows as the grid said.
        const SourceRow empty(nullptr, 0);
        exported.row = &empty;
        for (int missing = visited; missing < count; ++missing)
            visit(exported);
    }

private:
    GridSource &source_;
};

class HeadingsTable : public ExportTable {
public:
    explicit HeadingsTable(const QString &table)
    {
        if (const TableSpec *declared = BookTable(table))
            for (const ColumnSpec &column : declared->columns)
                columns_.push_back({column.name, KindOf(column.kind)});
    }
    QList<Column> columns() const override { return columns_; }
    qint64 rowCount() const override { return 0; }
    QVariantList row(qint64) const override { return {}; }

private:
    QList<Column> columns_;
};

// The caption of the task window the grid stands in.
QString Caption(QWidget *grid)
{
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

// What the export's thread and the window's thread share. The window's
// thread looks at it on a timer; nothing is posted across.
struct Job {
    std::atomic<qint64> done{0};
    std::atomic<qint64> total{0};
    std::atomic<bool> cancelled{false};
    std::atomic<bool> rowsRead{false};
    FinishingProgress finishing; // set before `rowsRead`
    std::atomic<bool> finished{false};
    ExportOutcome outcome; // set before `finished`
};

constexpr int ProgressSteps = 1000;
// Reading the rows takes about a quarter of an Excel export, compressing them
// the rest.
constexpr int ExcelRowSteps = 250;

QString FinishingText(bool excel)
{
    return excel ? QStringLiteral("正在压缩 Excel 文件…") : QStringLiteral("正在写入磁盘…");
}
constexpr int PollMs = 25;

} // namespace

QString GridCaption(QWidget *grid)
{
    return Caption(grid);
}

std::unique_ptr<ExportTable> TableOf(GridSource &source)
{
    return std::make_unique<SourceTable>(source);
}

std::unique_ptr<ExportTable> HeadingsOf(const QString &table)
{
    return std::make_unique<HeadingsTable>(table);
}

void ShowMenu(QWidget *grid, GridSource *source, const QString &table, const QPoint &globalPlace,
              const QList<GridCommand> &more)
{
    QMenu menu(grid);
    QAction *excel = menu.addAction(QStringLiteral("导出为 Excel 文件…"));
    excel->setObjectName(QStringLiteral("mnuExportExcel"));
    QAction *csv = menu.addAction(QStringLiteral("导出为 CSV 文件…"));
    csv->setObjectName(QStringLiteral("mnuExportCsv"));
    QObject::connect(excel, &QAction::triggered, grid,
                     [grid, source, table] { Export(grid, source, table, Format::Excel); });
    QObject::connect(csv, &QAction::triggered, grid, [grid, source, table] { Export(grid, source, table, Format::Csv); });
    if (!more.isEmpty())
        menu.addSeparator();
    for (const GridCommand &command : more) {
        QAction *action = menu.addAction(command.caption);
        action->setObjectName(command.name);
        // The further commands work on rows: none to work on before the first.
        action->setEnabled(source != nullptr);
        if (source)
            QObject::connect(action, &QAction::triggered, grid,
                             [grid, source, run = command.run] { run(grid, *source); });
    }
    menu.exec(globalPlace);
}

void Export(QWidget *grid, GridSource *source, const QString &table, Format format)
{
    const bool excel = format == Format::Excel;
    QString path = ChooseSaveFile({excel ? QStringLiteral("导出为 Excel 文件") : QStringLiteral("导出为 CSV 文件"),
                                   ProposedPath(grid, format),
                                   excel ? QStringLiteral("Excel 工作簿 (*.xlsx)") : QStringLiteral("CSV 文件 (*.csv)")});
    if (path.isEmpty())
        return;
    const QString suffix = excel ? QStringLiteral(".xlsx") : QStringLiteral(".csv");
    if (!path.endsWith(suffix, Qt::CaseInsensitive))
        path += suffix;

    std::shared_ptr<const ExportTable> exported(source ? TableOf(*source) : HeadingsOf(table));
    const qint64 rows = exported->rowCount();
    auto job = std::make_shared<Job>();
    job->total = rows;
    ExportOptions options;
    options.sheetName = Caption(grid);
    options.progress = [job](qint64 done, qint64) {
        job->done = done;
        return !job->cancelled;
    };
    options.rowsRead = [job](FinishingProgress finishing) {
        job->finishing = std::move(finishing);
        job->rowsRead = true;
    };
    // Detached: a cancel while an Excel file is being compressed lets the
    // operator go on at once; the thread finishes on its own, reading
    // nothing of the grid any more, and leaves no file.
    std::thread([job, exported, path, options, excel] {
        job->outcome = ExportToFile(*exported, excel ? ExportFormat::Excel : ExportFormat::Csv, path, options);
        job->finished = true;
    }).detach();

    // Application-modal: while it runs nothing can start a new query; the
    // grid itself does not refresh under it (see RecordGrid).
    QProgressDialog progress(QStringLiteral("正在导出…"), QStringLiteral("取消"), 0, ProgressSteps, grid);
    progress.setWindowTitle(MenuTitle);
    progress.setWindowModality(Qt::ApplicationModal);
    progress.setMinimumDuration(500);
    progress.setAutoReset(false);
    progress.setAutoClose(false);
    QEventLoop loop;
    QTimer poll;
    poll.setInterval(PollMs);
    // An Excel file's rows are the first part of the bar, its compression
    // the rest; a CSV file's rows are all of it.
    const int rowSteps = excel ? ExcelRowSteps : ProgressSteps - 1;
    QObject::connect(&poll, &QTimer::timeout, &loop, [&] {
        if (job->finished) {
            loop.quit();
            return;
        }
        if (!job->rowsRead) {
            progress.setValue(rows > 0 ? int(job->done * rowSteps / rows) : 0);
            return;
        }
        const int finished = job->finishing ? job->finishing() : -1;
        if (progress.labelText() != FinishingText(excel))
            progress.setLabelText(FinishingText(excel));
        if (finished >= 0)
            progress.setValue(rowSteps + finished * (ProgressSteps - 1 - rowSteps) / 1000);
        else if (progress.maximum() != 0)
            progress.setRange(0, 0); // no telling how far: a busy bar
    });
    QObject::connect(&progress, &QProgressDialog::canceled, &loop, [&] {
        job->cancelled = true;
        if (job->rowsRead)
            loop.quit(); // the grid is not read any more: no need to wait
    });
    poll.start();
    if (!job->finished)
        loop.exec();
    poll.stop();
    progress.reset();
    if (!job->finished)
        return; // cancelled while the file was being finished
    const ExportOutcome &outcome = job->outcome;
    switch (outcome.status) {
    case ExportOutcome::Status::Written:
        ShowMessage(QStringLiteral("已导出 %1 条记录到\r\n%2").arg(rows).arg(QDir::toNativeSeparators(path)), MenuTitle,
                    MessageIcon::Information);
        break;
    case ExportOutcome::Status::Failed:
        ShowMessage(QStringLiteral("导出未完成，没有留下文件。\r\n") + outcome.reason, MenuTitle, MessageIcon::Warning);
        break;
    case ExportOutcome::Status::Cancelled:
        break;
    }
}

} // namespace GridExport
