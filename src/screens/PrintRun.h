#pragma once

#include <QString>
#include <functional>

class PrintDocument;
class QPagedPaintDevice;

struct PrintOutcome {
    enum class Status { Done, Cancelled, Failed };
    Status status = Status::Done;
    QString reason; // why it failed, for the operator
    int pages = 0;
};

// Told how far a job has come, in thousandths; answers false to cancel it.
// It is asked before every page, so it can let the window's events in.
using PrintProgress = std::function<bool(int perMille)>;

// Paints every page of the document on a printer or a PDF writer, laid out
// on the device's page. A cancelled job aborts a printer's job.
PrintOutcome PaintPages(PrintDocument &document, QPagedPaintDevice &device, const PrintProgress &progress = {});

// Writes the document as a PDF file beside `path` and renames it into place
// only once it is whole, so a cancelled or failed job leaves no file (and an
// older file of that name as it was).
PrintOutcome WritePdf(PrintDocument &document, const QString &path, const QString &title,
                      const PrintProgress &progress = {});
