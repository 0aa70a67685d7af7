#pragma once

#include <QString>
#include <array>

// The net-pay rule of the pay windows. Nothing here touches a window or the
// database: it runs on every keystroke in an item box.

// The number at the start of a text, in the grammar the database layer reads
// numbers with (blanks, tabs and line feeds skipped wherever they stand;
// "." the decimal mark in every locale; an exponent with E or D). A text
// that does not start with a number, the empty text included, reads as 0.
// A number beyond the range of a double reads as an infinity.
double LeadingNumber(const QString &text);

// The text the net-pay box shows for a number: at most 15 significant
// digits, no separators, no trailing zeros, "." as the decimal mark in every
// locale (so that the text is stored back through the same grammar), a
// leading "-" for a negative value; magnitudes from 10^15 and fractions below
// 10^-4 in exponent form ("1E+20"). A value outside the range of a double
// (an infinity, or no number at all) shows as Overflow, which the numeric
// column then refuses like any other text that is not a number.
QString NumberText(double value);
inline const QString Overflow = QStringLiteral("溢出");

// The texts of the eight item boxes in this order: 底薪, 加班费, 补贴, 房贴,
// 奖金, 其它 (added), 养老金, 医疗保险 (deducted).
using PayItemTexts = std::array<QString, 8>;

// The net pay of the items as the box shows it: the six additions and the
// two deductions summed left to right in that order, in double precision,
// with no rounding but NumberText's.
QString ComputeNetPay(const PayItemTexts &items);

// Why items that hold numbers of a kind cannot be stored, told plainly: an
// item written in full-width characters (which reads as a number once they
// are the ASCII ones), an item beyond the range of a double, or a net pay
// beyond it. Empty when nothing of the kind stands in the way, also when the
// first unreadable item is simply not a number (the store's own refusal
// tells that).
QString PayItemsProblem(const PayItemTexts &items);
