#pragma once

#include <QString>
#include <optional>

// The one grammar of a number typed into a box: an optional sign, decimal
// digits with at most one "." as the decimal mark, then optionally an
// exponent (E or D in either case, an optional sign, digits). Blanks, tabs
// and line feeds are skipped wherever they stand.

struct ScannedNumber {
    double value = 0;
    qsizetype consumed = 0; // characters of the text that belong to the number
};

// The number at the start of the text, if the text starts with one.
std::optional<ScannedNumber> ScanLeadingNumber(const QString &text);

// The text as a number when, after trimming blanks, the whole of it is one
// finite number of the grammar; otherwise nothing.
std::optional<double> ParseWholeNumber(const QString &text);
