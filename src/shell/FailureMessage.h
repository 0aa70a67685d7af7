#pragma once

#include "book/FailureText.h"

// Shows FailureText in the error box titled "非法操作".
void ReportFailure(const DbError &error);

// Whether the book's server was out of reach or the connection to it broke
// off: a commit sent may have reached the book or not, and the recordset
// finds out at its next store of the same pending row.
bool ConnectionFailed(const DbError &error);

// Whether the failure says nothing about the entries: the book was busy, or
// the connection failed. The same save may succeed later.
bool BookUnavailable(const DbError &error);

// For a handler that tells a failed store in words of its own ("用户已存在"
// and the like): an unavailable book is told by ReportFailure instead,
// since nothing was wrong with the entries. True when it was unavailable.
bool ReportIfUnavailable(const DbError &error);
