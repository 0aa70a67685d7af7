#pragma once

#include <QString>

// A table or column name as SQL text: in double quotes, inner quotes doubled.
QString Quote(const QString &identifier);
