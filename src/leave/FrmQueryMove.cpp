/*
 * Supplies QueryScreen with the JSON design for querying leave records.
 */
#include "leave/FrmQueryMove.h"

FrmQueryMove::FrmQueryMove() : QueryScreen(QStringLiteral(":/query/FrmQueryMove.json")) {}
