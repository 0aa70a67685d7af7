/*
 * Runs the employee records from their design and refuses entries whose TxtForID is empty or only
 * blanks.
 */
#include "employees/FrmRecord.h"

#include <QLineEdit>

FrmRecord::FrmRecord() : DesignedMaintenance(QStringLiteral("FrmRecord")) {}

bool FrmRecord::CheckFields()
{
    if (!designed().control<QLineEdit>("TxtForID")->text().trimmed().isEmpty())
        return true;
    refuseEntries(QStringLiteral("原身份不能为空"));
    return false;
}
