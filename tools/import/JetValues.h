#pragma once

#include <QByteArrayView>
#include <QDate>
#include <QTime>
#include <QString>
#include <optional>

// Decoding of a Jet 4 field's own bytes. The library's conversions lose
// characters outside the basic plane and dates before 1899-12-30, so the
// importer reads the bytes itself.

// A text or memo value: UCS-2 (read as UTF-16, so surrogate pairs are kept),
// or compressed unicode (FF FE, then each 00 byte switches between one-byte
// and two-byte characters). Nothing when the bytes are no whole text.
std::optional<QString> DecodeJetText(QByteArrayView bytes);

// A Date/Time value: days since 1899-12-30, the time of day as the fraction
// (before that day the days count back and the fraction still counts
// forward), rounded to the second. Nothing when the number is no date Jet
// keeps (years 100 to 9999).
struct JetMoment {
    QDate date;
    QTime time;
};
std::optional<JetMoment> DecodeJetMoment(double days);
