/*
 * Runs a modal print preview, or passes the request to the installed responder, and answers
 * whether the preview was accepted.
 */
#include "toolkit/PrintPreview.h"

#include <QApplication>
#include <QPrintPreviewDialog>
#include <QPrinter>

namespace {

PrintPreviewResponder &Responder()
{
    static PrintPreviewResponder responder;
    return responder;
}

} // namespace

bool ShowPrintPreview(const PrintPreviewRequest &request)
{
    if (Responder())
        return Responder()(request);
    QPrintPreviewDialog dialog(request.printer, QApplication::activeWindow());
    dialog.setObjectName(QStringLiteral("PrintPreview"));
    dialog.setWindowTitle(request.title);
    // A cancelled painting can be reported while the preview is still painting, so the reject is
    // queued and closes it once control is back in exec()'s event loop.
    QObject::connect(&dialog, &QPrintPreviewDialog::paintRequested, &dialog, [&](QPrinter *printer) {
        if (!request.paint(printer))
            QMetaObject::invokeMethod(&dialog, &QDialog::reject, Qt::QueuedConnection);
    });
    return dialog.exec() == QDialog::Accepted;
}

void SetPrintPreviewResponder(PrintPreviewResponder responder)
{
    Responder() = std::move(responder);
}
