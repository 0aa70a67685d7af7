/*
 * Supplies QueryScreen with the JSON design that defines the shift query.
 */
#include "employees/FrmQueryPB.h"

FrmQueryPB::FrmQueryPB() : QueryScreen(QStringLiteral(":/query/FrmQueryPB.json")) {}
