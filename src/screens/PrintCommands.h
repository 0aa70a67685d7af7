#pragma once

#include <QString>

class GridSource;
class PrintDocument;
class QWidget;

// How an operator prints a document made from a grid's rows: Qt's print
// preview first, or straight into a PDF file. The job runs in slices between
// the window's events under a progress dialog that cancels it; a failure is
// told in a message box.
namespace PrintCommands {

// False, after telling the operator, when the grid shows no rows.
bool HasRows(const GridSource &source);

// The preview of the document; printing from it prints the document anew.
void Preview(QWidget *grid, PrintDocument &document, const QString &title);

// Asks where to save (proposing `name` and today's date), then writes the
// document there as a PDF file.
void SavePdf(QWidget *grid, PrintDocument &document, const QString &title, const QString &name);

} // namespace PrintCommands
