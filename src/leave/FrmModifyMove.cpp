/*
 * Leaves all behaviour to DesignedMaintenance, which gets only the design's name.
 */
#include "leave/FrmModifyMove.h"

FrmModifyMove::FrmModifyMove() : DesignedMaintenance(QStringLiteral("FrmModifyMove")) {}
