#include "platform/SqlIdentifier.h"

// Asked for every column of every statement a grid or a save writes: a name
// without a quote, nearly every one, is copied once into its quotes.
QString Quote(const QString &identifier)
{
    const qsizetype inner = identifier.count(u'"');
    QString quoted;
    quoted.reserve(identifier.size() + inner + 2);
    quoted += u'"';
    if (inner == 0) {
        quoted += identifier;
    } else {
        for (const QChar c : identifier) {
            quoted += c;
            if (c == u'"')
                quoted += c;
        }
    }
    quoted += u'"';
    return quoted;
}
