/*
 * Answers the print preview and the choice boxes for tests through two responders, installed on
 * construction and emptied on destruction. Each keeps what it was asked for the test to read
 * afterwards.
 */
#include "PrintStandIns.h"

#include "toolkit/ChoiceBox.h"
#include "toolkit/PrintPreview.h"

#include <QPrintPreviewWidget>
#include <QPrinter>

PrintStandIns::PrintStandIns()
{
    SetPrintPreviewResponder([this](const PrintPreviewRequest &request) {
        ++previews_;
        previewTitle_ = request.title;
        // The preview paints its pages first, as the real one does.
        bool painted = false;
        QPrintPreviewWidget preview(request.printer);
        // Connected before updatePreview(), which asks for the painting through this signal.
        QObject::connect(&preview, &QPrintPreviewWidget::paintRequested,
                         [&](QPrinter *printer) { painted = request.paint(printer); });
        preview.updatePreview();
        previewPages_ = preview.pageCount();
        // A failed painting or an empty path ends the preview unprinted; otherwise the same paint
        // callback runs again, now into the PDF.
        if (!painted || path_.isEmpty())
            return false;
        request.printer->setOutputFormat(QPrinter::PdfFormat);
        request.printer->setOutputFileName(path_);
        return request.paint(request.printer);
    });
    SetChoiceResponder([this](const ChoiceRequest &request) {
        choiceTitle_ = request.title;
        choiceOptions_ = request.options;
        return option_;
    });
}

PrintStandIns::~PrintStandIns()
{
    SetPrintPreviewResponder({});
    SetChoiceResponder({});
}
