#pragma once

#include "JetBook.h"

#include <mdbtools.h>

// The rows of one table of an open Jet book, walked page by page over the
// table's usage map (JetBook::rows).
std::unique_ptr<JetBook::Rows> ReadJetRows(MdbHandle *mdb, MdbTableDef *table, qint64 filePages,
                                           std::vector<int> columns);
