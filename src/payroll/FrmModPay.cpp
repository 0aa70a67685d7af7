/*
 * Connects the pay boxes to the net-pay rule and reruns it after clearing.
 */
#include "payroll/FrmModPay.h"

FrmModPay::FrmModPay() : DesignedMaintenance(QStringLiteral("FrmModPay")), pay_(PayFields::Of(designed(), this)) {}

void FrmModPay::fieldsCleared()
{
    pay_.ComputeNetPay();
}
