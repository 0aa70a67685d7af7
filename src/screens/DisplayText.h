#pragma once

#include "platform/Statement.h"

#include <QByteArray>
#include <QString>
#include <QVariant>

// The one conversion of a stored value to the text a control or a grid
// shows: no value as the empty text, reals in the fewest digits that read
// back as the same number (no trailing ".0"), every other value as stored.
QString DisplayText(const QVariant &value);
QString DisplayText(const CellValue &value);
// A number's display text appended as UTF-8, for writers of millions.
void AppendDisplayNumber(QByteArray &out, double number);
