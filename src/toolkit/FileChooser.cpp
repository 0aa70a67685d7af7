/*
 * Asks for a path to save to, through the responder if one is set and otherwise through Qt's own
 * dialog over the active window. It only returns the path; nothing is written here.
 */
#include "toolkit/FileChooser.h"

#include <QApplication>
#include <QFileDialog>

namespace {

SaveFileResponder &Responder()
{
    static SaveFileResponder responder;
    return responder;
}

} // namespace

QString ChooseSaveFile(const SaveFileRequest &request)
{
    if (Responder())
        return Responder()(request);
    return QFileDialog::getSaveFileName(QApplication::activeWindow(), request.title, request.proposedPath,
                                        request.filter, nullptr, QFileDialog::DontUseNativeDialog);
}

void SetSaveFileResponder(SaveFileResponder responder)
{
    Responder() = std::move(responder);
}
