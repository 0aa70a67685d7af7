/*
 * Adds one rule to the attendance window built from its description: six counts must be filled in.
 * Spaces alone count as empty, while 0 passes.
 */
#include "attendance/FrmCheck.h"

#include <QLineEdit>

FrmCheck::FrmCheck() : DesignedMaintenance(QStringLiteral("FrmCheck")) {}

bool FrmCheck::CheckFields()
{
    // The counts marked "*" must not be left empty.
    for (const char *count : {"TxtOtherDay", "TxtLate", "TxtHlrdayDate", "TxtOverTime", "TxtVacetion", "TxtKuangon"}) {
        if (designed().control<QLineEdit>(count)->text().trimmed().isEmpty()) {
            refuseEntries(QStringLiteral("带 * 不能为空,若没有请填数字 0"));
            return false;
        }
    }
    return true;
}
