#pragma once

#include <QSizeF>
#include <QString>
#include <QStringList>

// A PDF file read back as a person opening it would: its text as poppler's
// pdftotext extracts it (what a search or a copy finds), its pages by
// pdfinfo.
namespace PdfFile {

// The text of one page (from 1), or of all pages (0), line by line as it
// stands on the page.
QString Text(const QString &path, int page = 0);
// The same with every blank and line break taken out, so that a caption
// spaced out with blanks ("底    薪：") reads as its characters.
QString Squeezed(const QString &path, int page = 0);
int Pages(const QString &path);
// The first page's size in millimetres, rounded.
QSizeF PageSizeMm(const QString &path);

} // namespace PdfFile
