#include "platform/TableDeclaration.h"

int TableSpec::columnPosition(const QString &column) const
{
    for (std::size_t position = 0; position < columns.size(); ++position)
        if (columns[position].name == column)
            return int(position);
    return -1;
}
