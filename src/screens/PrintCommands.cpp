/*
 * Runs the operator's print and export commands: checks that a grid has rows, shows a document in
 * the print preview or saves it as a PDF. Preview and SavePdf leave the painting to PaintPages and
 * WritePdf and pass them a ProgressDialog callback, which shows the progress, lets window events
 * in and carries a cancel back. Both tell a failure in a message box, while a cancelled job ends
 * without one. HasRows stands apart: the other two do not call it.
 */
#include "screens/PrintCommands.h"

#include "platform/Platform.h"
#include "screens/GridSource.h"
#include "screens/PrintDocument.h"
#include "screens/PrintRun.h"
#include "toolkit/FileChooser.h"
#include "toolkit/MessageBox.h"
#include "toolkit/PrintPreview.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QPrinter>
#include <QProgressDialog>

namespace PrintCommands {

namespace {

const QString PrintTitle = QStringLiteral("打印");
const QString ExportTitle = QStringLiteral("导出");

// The window's events come in whenever a slice of pages has taken this long.
constexpr int SliceMs = 8;

// Application-modal: while a job runs nothing can start a new query, and
// the grid does not refresh under it (see RecordGrid).
class ProgressDialog {
public:
    ProgressDialog(QWidget *grid, const QString &text)
        : dialog_(text, QStringLiteral("取消"), 0, 1000, grid)
    {
        dialog_.setWindowTitle(PrintTitle);
        dialog_.setWindowModality(Qt::ApplicationModal);
        // Qt shows the dialog only for a job it expects to take longer than this, so short jobs do
        // not make it flash up.
        dialog_.setMinimumDuration(500);
        dialog_.setValue(0);
        slice_.start();
    }

    PrintProgress progress()
    {
        // The callback holds this, so the ProgressDialog must outlive the job. Calls within the
        // same 8 ms only read the cancel flag and leave the bar as it is.
        return [this](int perMille) {
            if (slice_.elapsed() >= SliceMs) {
                dialog_.setValue(perMille);
                // Until the dialog shows and holds the input, the operator's
                // clicks wait: a new query would take the rows from the job.
                QCoreApplication::processEvents(dialog_.isVisible() ? QEventLoop::AllEvents
                                                                    : QEventLoop::ExcludeUserInputEvents);
                // Restarted after the events are handled, so the time they took does not count
                // towards the next slice of pages.
                slice_.restart();
            }
            return !dialog_.wasCanceled();
        };
    }

private:
    QProgressDialog dialog_;
    QElapsedTimer slice_;
};

QString ProposedPath(const QString &name)
{
    return QDir::home().filePath(
        QStringLiteral("%1-%2.pdf").arg(name, Today().toString(QStringLiteral("yyyy-MM-dd"))));
}

} // namespace

bool HasRows(const GridSource &source)
{
    if (source.rowCount() > 0)
        return true;
    ShowMessage(QStringLiteral("没有可打印的记录。"), PrintTitle, MessageIcon::Information);
    return false;
}

void Preview(QWidget *grid, PrintDocument &document, const QString &title)
{
    QPrinter printer(QPrinter::HighResolution);
    printer.setPageLayout(document.pageLayout());
    printer.setDocName(title);
    QString failure;
    // Set while PaintPages runs, because its progress callback processes events, and these can
    // bring the same request in again.
    bool painting = false;
    // The callback captures locals by reference, so it may run only until ShowPrintPreview
    // returns. A failure is kept in the meantime and told after that.
    ShowPrintPreview({title, &printer, [&](QPrinter *target) {
                          // Only the preview's own changes ask again, never while it paints.
                          if (painting)
                              return true;
                          painting = true;
                          ProgressDialog progress(grid, QStringLiteral("正在排版打印页…"));
                          const PrintOutcome outcome = PaintPages(document, *target, progress.progress());
                          painting = false;
                          if (outcome.status == PrintOutcome::Status::Failed)
                              failure = outcome.reason;
                          return outcome.status == PrintOutcome::Status::Done;
                      }});
    if (!failure.isEmpty())
        ShowMessage(QStringLiteral("打印未完成。\r\n") + failure, PrintTitle, MessageIcon::Warning);
}

void SavePdf(QWidget *grid, PrintDocument &document, const QString &title, const QString &name)
{
    QString path = ChooseSaveFile({title, ProposedPath(name), QStringLiteral("PDF 文件 (*.pdf)")});
    if (path.isEmpty())
        return;
    // Case is ignored: "a.PDF" stays as it is, "a.txt" becomes "a.txt.pdf".
    if (!path.endsWith(QStringLiteral(".pdf"), Qt::CaseInsensitive))
        path += QStringLiteral(".pdf");
    PrintOutcome outcome;
    {
        // The block closes the progress dialog before a message box opens.
        ProgressDialog progress(grid, QStringLiteral("正在导出 PDF 文件…"));
        outcome = WritePdf(document, path, title, progress.progress());
    }
    switch (outcome.status) {
    case PrintOutcome::Status::Done:
        // The path is filled in last, so a "%1" within it is not taken for a placeholder.
        ShowMessage(QStringLiteral("已导出 %1 页到\r\n%2").arg(outcome.pages).arg(QDir::toNativeSeparators(path)),
                    ExportTitle, MessageIcon::Information);
        break;
    case PrintOutcome::Status::Failed:
        ShowMessage(QStringLiteral("导出未完成，没有留下文件。\r\n") + outcome.reason, ExportTitle,
                    MessageIcon::Warning);
        break;
    case PrintOutcome::Status::Cancelled:
        break;
    }
}

} // namespace PrintCommands
