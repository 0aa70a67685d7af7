/*
 * Supplies QueryScreen with the JSON design for querying employee records.
 */
#include "employees/FrmQueryRecord.h"

FrmQueryRecord::FrmQueryRecord() : QueryScreen(QStringLiteral(":/query/FrmQueryRecord.json")) {}
