#pragma once

#include <QString>
#include <functional>

class QPrinter;

// Qt's print preview before printing, as every dialog that tests answer goes
// through one function: a real QPrintPreviewDialog, or, in tests, a stand-in.
struct PrintPreviewRequest {
    QString title;
    QPrinter *printer = nullptr;
    // Paints every page on the printer: the preview's pages, and again the
    // printed ones when the operator prints. Answers false when the operator
    // cancelled the painting, which closes the preview.
    std::function<bool(QPrinter *)> paint;
};

// Whether the operator printed from the preview.
bool ShowPrintPreview(const PrintPreviewRequest &request);

using PrintPreviewResponder = std::function<bool(const PrintPreviewRequest &)>;
// Replaces the real dialog; an empty responder restores it.
void SetPrintPreviewResponder(PrintPreviewResponder responder);
