#include "platform/SqlIdentifier.h"

QString Quote(const QString &identifier)
{
    return u'"' + QString(identifier).replace(u'"', QStringLiteral("\"\"")) + u'"';
}
