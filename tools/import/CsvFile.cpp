/*
 * Splits a UTF-8 file into CSV records one at a time. next() examines one character after another
 * from buffer_ and calls fill() when it runs out. They share at_, the place of the next unread
 * character; line_ is the physical line reached, which fail() puts in its message. Each call of
 * next() carries on where the last one stopped.
 */
#include "CsvFile.h"

#include "ImportFailure.h"

CsvFile::CsvFile(const QString &path) : path_(path), file_(path)
{
    if (!file_.open(QIODevice::ReadOnly))
        throw ImportFailure(QStringLiteral("无法读取 %1：%2").arg(path, file_.errorString()));
}

void CsvFile::fail(const QString &reason) const
{
    throw ImportFailure(QStringLiteral("%1 第 %2 行：%3").arg(path_).arg(line_).arg(reason));
}

// Moves the next piece of the file into the buffer; false at its end.
bool CsvFile::fill()
{
    if (atEnd_)
        return false;
    const QByteArray bytes = file_.read(1 << 16);
    if (bytes.isEmpty()) {
        atEnd_ = true;
        if (file_.error() != QFile::NoError)
            throw ImportFailure(QStringLiteral("无法读取 %1：%2").arg(path_, file_.errorString()));
        return false;
    }
    // Drops what was consumed and keeps what was not, so the buffer does not grow with the file.
    // The decoder remembers a character cut in two by the read and completes it here.
    buffer_ = buffer_.mid(at_) + decoder_.decode(bytes);
    at_ = 0;
    if (decoder_.hasError())
        fail(QStringLiteral("不是 UTF-8 编码的文字"));
    if (first_ && buffer_.startsWith(QChar(0xFEFF)))
        buffer_.remove(0, 1);
    first_ = false;
    return true;
}

bool CsvFile::next(QStringList &fields, qint64 &line)
{
    fields.clear();
    QString field;
    bool quoted = false;     // inside a quoted field
    bool wasQuoted = false;  // the field began with a quote
    bool any = false;        // the record has a character
    line = line_;
    for (;;) {
        if (at_ >= buffer_.size() && !fill()) {
            if (quoted)
                fail(QStringLiteral("引号没有结束"));
            if (!any)
                return false;
            fields << field;
            return true;
        }
        const QChar ch = buffer_[at_++];
        if (quoted) {
            if (ch == u'"') {
                // The second quote of a pair may lie in the next piece, so it is fetched before
                // deciding: "a""b" gives a"b.
                if (at_ >= buffer_.size())
                    fill();
                if (at_ < buffer_.size() && buffer_[at_] == u'"') {
                    field += u'"';
                    ++at_;
                } else {
                    quoted = false;
                }
            } else {
                if (ch == u'\n')
                    ++line_;
                field += ch;
            }
            continue;
        }
        if (ch == u'\r' || ch == u'\n') {
            if (ch == u'\r') {
                if (at_ >= buffer_.size())
                    fill();
                if (at_ < buffer_.size() && buffer_[at_] == u'\n')
                    ++at_;
            }
            ++line_;
            if (!any) {
                line = line_;
                continue;
            }
            fields << field;
            return true;
        }
        // Commas and quotes count too, so a line of just "" is a record with one empty field.
        any = true;
        if (ch == u',') {
            fields << field;
            field.clear();
            wasQuoted = false;
        } else if (ch == u'"' && field.isEmpty() && !wasQuoted) {
            quoted = wasQuoted = true;
        } else if (wasQuoted) {
            fail(QStringLiteral("引号后面只能是逗号或行尾"));
        } else {
            field += ch;
        }
    }
}
