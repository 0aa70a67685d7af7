#pragma once

#include "platform/Engine.h"

struct sqlite3;

// A statement on a file handle the caller opened its own way (the book
// check's read-only handle); the handle must outlive it.
std::unique_ptr<EngineStatement> PrepareOnFile(sqlite3 *db, const QString &sql);
