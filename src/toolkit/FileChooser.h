#pragma once

#include <QString>
#include <functional>

// The file dialog asking where to save, as every box goes through one
// function: a real QFileDialog (Qt's own, so it speaks the program's
// language), or, in tests, a stand-in that answers with a path.
struct SaveFileRequest {
    QString title;
    QString proposedPath;
    QString filter; // "Excel 工作簿 (*.xlsx)"
};

// The path chosen, or the empty text when the operator cancelled.
QString ChooseSaveFile(const SaveFileRequest &request);

using SaveFileResponder = std::function<QString(const SaveFileRequest &)>;
// Replaces the real dialog; an empty responder restores it.
void SetSaveFileResponder(SaveFileResponder responder);
