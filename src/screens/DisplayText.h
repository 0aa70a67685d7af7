#pragma once

#include <QString>
#include <QVariant>

// The one conversion of a stored value to the text a control or a grid
// shows: no value as the empty text, reals in the fewest digits that read
// back as the same number (no trailing ".0"), every other value as stored.
QString DisplayText(const QVariant &value);
