#pragma once

#include <QString>
#include <QStringList>

// Stands in for the operator at the print preview and the choice boxes
// while it lives: the preview "prints" into a PDF file, as printing to a
// file does, and each choice box gets the option given.
class PrintStandIns {
public:
    PrintStandIns();
    ~PrintStandIns();

    // The file the preview's printing goes to; empty: the operator closes
    // the preview without printing.
    void printInto(const QString &path) { path_ = path; }
    void choose(int option) { option_ = option; }

    int previews() const { return previews_; }
    int previewPages() const { return previewPages_; }
    const QString &previewTitle() const { return previewTitle_; }
    const QString &choiceTitle() const { return choiceTitle_; }
    const QStringList &choiceOptions() const { return choiceOptions_; }

private:
    QString path_;
    int option_ = 0;
    int previews_ = 0;
    int previewPages_ = 0;
    QString previewTitle_;
    QString choiceTitle_;
    QStringList choiceOptions_;
};
