#pragma once

#include <QFile>
#include <QStringDecoder>
#include <QStringList>

// Reads the CSV the program's export writes, and what spreadsheet programs
// save: UTF-8 with or without a byte-order mark, fields separated by commas,
// quoted where they hold a comma, a quote or a line break (quotes doubled
// inside), records ended by CR LF or LF. Streams the file: memory does not
// grow with its length. Throws ImportFailure when the file cannot be read or
// is not such a file.
class CsvFile {
public:
    explicit CsvFile(const QString &path);

    // The next record and the line it starts on; false at the end. Blank
    // lines are no records.
    bool next(QStringList &fields, qint64 &line);

private:
    bool fill();
    [[noreturn]] void fail(const QString &reason) const;

    QString path_;
    QFile file_;
    QStringDecoder decoder_{QStringDecoder::Utf8};
    QString buffer_;
    qsizetype at_ = 0;
    bool atEnd_ = false;
    bool first_ = true;
    qint64 line_ = 1;
};
