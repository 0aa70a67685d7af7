#pragma once

#include "BenchFail.h"

#include <QString>
#include <QtGlobal>

// What every bench of windows does around its figures, besides Fail.

// Lets the windows take the events a step posted.
void Settle();

// A message box in a bench is a fault of the bench or of the program.
void FailOnAnyBox();

// How the bench passes the sign-in: as the program does, the toolkit warmed
// up and the book's tables counted once a first window shows, as while the
// sign-in window waits (how long, and the longest turn, printed), or
// straight on, to show what that saves.
enum class SignIn { WarmingUp, Skipped };

// The program as an operator starts it on a generated book file: its
// conventions and style installed, that book's folder as the application
// folder, the one connection open, the main window shown.
void StartProgramOn(const QString &applicationFolder, SignIn signIn = SignIn::WarmingUp);

// The offscreen platform warns at every drop-down of a list; nothing else
// from Qt is expected in a bench, so anything else is printed.
void QuietPopupWarnings(QtMsgType type, const QMessageLogContext &context, const QString &message);
