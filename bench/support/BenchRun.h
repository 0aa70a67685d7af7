#pragma once

#include "BenchFail.h"

#include <QString>
#include <QtGlobal>

// What every bench of windows does around its figures, besides Fail.

// Lets the windows take the events a step posted.
void Settle();

// The offscreen platform warns at every drop-down of a list; nothing else
// from Qt is expected in a bench, so anything else is printed.
void QuietPopupWarnings(QtMsgType type, const QMessageLogContext &context, const QString &message);
