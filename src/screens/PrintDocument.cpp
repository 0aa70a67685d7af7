#include "screens/PrintDocument.h"

#include <QStringList>

QFont PrintFont(int height)
{
    QFont font;
    font.setFamilies({QStringLiteral("WenQuanYi Micro Hei"), QStringLiteral("Noto Sans CJK SC"),
                      QStringLiteral("Noto Sans SC")});
    font.setStyleHint(QFont::SansSerif);
    // In painter units, which the job scales to tenths of a millimetre.
    font.setPixelSize(height);
    return font;
}
