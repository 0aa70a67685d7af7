/*
 * Drives a PrintDocument onto a paged device and turns the way it ended into a PrintOutcome.
 * PaintPages calls Paint, which runs the preparation steps, begins the painter and hands it to
 * PaintAll for the layout and the pages; WritePdf wraps the same path in a QSaveFile. The progress
 * callback is asked before each step and page, and false from it ends the job as Cancelled. A
 * DbError becomes a Failed outcome with its text.
 */
#include "screens/PrintRun.h"

#include "book/FailureText.h"
#include "platform/DbError.h"
#include "screens/PrintDocument.h"

#include <QDir>
#include <QPaintEngine>
#include <QPainter>
#include <QPdfWriter>
#include <QPrinter>
#include <QSaveFile>

namespace {

PrintOutcome Cancelled()
{
    return {PrintOutcome::Status::Cancelled, {}, 0};
}

PrintOutcome Failed(const QString &reason)
{
    return {PrintOutcome::Status::Failed, reason, 0};
}

bool GoOn(const PrintProgress &progress, int perMille)
{
    return !progress || progress(perMille);
}

// A printer's job is dropped before the painter ends, which would send
// the pages so far. The preview's pages are only shown: they stay until the
// preview closes.
void StopPrinterJob(QPagedPaintDevice &device)
{
    auto *printer = dynamic_cast<QPrinter *>(&device);
    if (printer && printer->paintEngine()->type() != QPaintEngine::Picture)
        printer->abort();
}

// The share of the bar the pass before the layout takes, when there is one.
constexpr int PreparationShare = 200;

// Paints the pages on a begun painter.
PrintOutcome PaintAll(PrintDocument &document, QPagedPaintDevice &device, QPainter &painter,
                      const PrintProgress &progress, int first)
{
    // A printable width of 190 mm gives 1900 units. The scale below turns units into device dots:
    // at 508 dpi it is 508 / 254 = 2 dots for a unit.
    const QSizeF area = device.pageLayout().paintRect(QPageLayout::Millimeter).size() * PrintDocument::UnitsPerMm;
    painter.scale(device.logicalDpiX() / (25.4 * PrintDocument::UnitsPerMm),
                  device.logicalDpiY() / (25.4 * PrintDocument::UnitsPerMm));
    const QTransform units = painter.transform();
    const int pages = document.layOut(area);
    for (int page = 0; page < pages; ++page) {
        // With first = 200 and 4 pages the bar shows 200, 400, 600 and 800; Paint adds the 1000
        // once the painter has ended.
        if (!GoOn(progress, first + (1000 - first) * page / pages))
            return Cancelled();
        // A begun painter already stands on the first page, so newPage comes before the later ones
        // only.
        if (page > 0 && !device.newPage())
            return Failed(QStringLiteral("无法开始新的一页"));
        // Each page starts from the same scale, and save and restore keep its pen, font or
        // clipping from reaching the next.
        painter.setTransform(units);
        painter.save();
        document.paintPage(painter, page);
        painter.restore();
    }
    return {PrintOutcome::Status::Done, {}, pages};
}

PrintOutcome Paint(PrintDocument &document, QPagedPaintDevice &device, const PrintProgress &progress)
{
    // The painter begins after these steps, so a cancel here leaves the device untouched. A
    // DbError from prepare passes through to PaintPages.
    const int steps = document.preparationSteps();
    for (int step = 0; step < steps; ++step) {
        if (!GoOn(progress, PreparationShare * step / steps))
            return Cancelled();
        document.prepare(step);
    }
    QPainter painter;
    if (!painter.begin(&device))
        return Failed(QStringLiteral("无法开始打印"));
    PrintOutcome outcome;
    // Caught while the painter is still active, because StopPrinterJob must abort before the
    // painter's destructor ends the job.
    try {
        outcome = PaintAll(document, device, painter, progress, steps > 0 ? PreparationShare : 0);
    } catch (const DbError &error) {
        outcome = Failed(FailureText(error));
    }
    if (outcome.status != PrintOutcome::Status::Done) {
        StopPrinterJob(device);
        return outcome;
    }
    if (!painter.end())
        return Failed(QStringLiteral("无法完成打印"));
    // The answer is ignored, as the job is finished and can no longer be cancelled.
    GoOn(progress, 1000);
    return outcome;
}

} // namespace

PrintOutcome PaintPages(PrintDocument &document, QPagedPaintDevice &device, const PrintProgress &progress)
{
    try {
        return Paint(document, device, progress);
    } catch (const DbError &error) { // in the pass before the layout: nothing was painted
        return Failed(FailureText(error));
    }
}

PrintOutcome WritePdf(PrintDocument &document, const QString &path, const QString &title,
                      const PrintProgress &progress)
{
    const QString native = QDir::toNativeSeparators(path);
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        return Failed(QStringLiteral("无法写入文件 %1\r\n%2").arg(native, file.errorString()));
    PrintOutcome outcome;
    {
        // The writer is destroyed at the end of this block, while the file it writes to is still
        // open.
        QPdfWriter writer(&file);
        writer.setTitle(title);
        writer.setCreator(QStringLiteral("Kelvane"));
        writer.setPageLayout(document.pageLayout());
        outcome = PaintPages(document, writer, progress);
    }
    if (outcome.status != PrintOutcome::Status::Done) {
        file.cancelWriting();
        return outcome;
    }
    if (!file.commit())
        return Failed(QStringLiteral("无法写入文件 %1\r\n%2").arg(native, file.errorString()));
    return outcome;
}
