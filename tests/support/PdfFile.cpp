/*
 * Reads a PDF back by running poppler's command-line tools and picking values out of what they
 * print. The text functions use pdftotext, the page count and size pdfinfo, all by way of Run().
 */
#include "PdfFile.h"

#include <QProcess>
#include <QRegularExpression>
#include <cmath>

namespace PdfFile {

namespace {

QString Run(const QString &program, const QStringList &arguments)
{
    QProcess process;
    process.start(program, arguments);
    // A failure comes back as text in angle brackets, so a comparison in a test shows its cause.
    // Pages() finds no page line in it and gives -1, PageSizeMm() an invalid size.
    if (!process.waitForFinished(60000) || process.exitCode() != 0)
        return QStringLiteral("<%1 failed: %2>").arg(program, QString::fromUtf8(process.readAllStandardError()));
    return QString::fromUtf8(process.readAllStandardOutput());
}

QString Info(const QString &path)
{
    return Run(QStringLiteral("pdfinfo"), {path});
}

} // namespace

QString Text(const QString &path, int page)
{
    QStringList arguments;
    // First and last page are the same, which limits the output to that page; without them the
    // whole document is read.
    if (page > 0)
        arguments << QStringLiteral("-f") << QString::number(page) << QStringLiteral("-l") << QString::number(page);
    // The closing "-" sends the text to standard output, where Run() collects it.
    arguments << QStringLiteral("-layout") << QStringLiteral("-enc") << QStringLiteral("UTF-8") << path
              << QStringLiteral("-");
    return Run(QStringLiteral("pdftotext"), arguments);
}

QString Squeezed(const QString &path, int page)
{
    return Text(path, page).remove(QRegularExpression(QStringLiteral("\\s+")));
}

int Pages(const QString &path)
{
    const QRegularExpressionMatch match =
        QRegularExpression(QStringLiteral("^Pages:\\s+(\\d+)"), QRegularExpression::MultilineOption).match(Info(path));
    return match.hasMatch() ? match.captured(1).toInt() : -1;
}

QSizeF PageSizeMm(const QString &path)
{
    const QRegularExpressionMatch match =
        QRegularExpression(QStringLiteral("^Page size:\\s+([\\d.]+) x ([\\d.]+) pts"), QRegularExpression::MultilineOption)
            .match(Info(path));
    if (!match.hasMatch())
        return {};
    // A point is 1/72 inch, an inch 25.4 mm: 595.28 points give 210 and 841.89 give 297, the size
    // of A4.
    auto mm = [](const QString &points) { return std::round(points.toDouble() * 25.4 / 72); };
    return QSizeF(mm(match.captured(1)), mm(match.captured(2)));
}

} // namespace PdfFile
