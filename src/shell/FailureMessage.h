#pragma once

#include "book/FailureText.h"

// Shows FailureText in the error box titled "非法操作".
void ReportFailure(const DbError &error);

// For a handler that tells a failed store in words of its own ("用户已存在"
// and the like): a busy book is told by ReportFailure instead, since
// nothing was wrong with the entries. True when the book was busy.
bool ReportIfBusy(const DbError &error);
