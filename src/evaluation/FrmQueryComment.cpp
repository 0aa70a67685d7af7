/*
 * Supplies QueryScreen with the JSON design for querying evaluations.
 */
#include "evaluation/FrmQueryComment.h"

FrmQueryComment::FrmQueryComment() : QueryScreen(QStringLiteral(":/query/FrmQueryComment.json")) {}
