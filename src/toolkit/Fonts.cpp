/*
 * Registers replacement families with QFont, which turns to them in list order when the requested
 * family is not installed.
 */
#include "toolkit/Fonts.h"

#include <QFont>
#include <QStringList>

void RegisterFontSubstitutions()
{
    const QStringList sans{QStringLiteral("Noto Sans CJK SC"), QStringLiteral("Noto Sans SC"),
                           QStringLiteral("WenQuanYi Micro Hei")};
    // The last entry is a sans family, so Chinese text still renders where neither serif family
    // exists.
    const QStringList serif{QStringLiteral("Noto Serif CJK SC"), QStringLiteral("Noto Serif SC"),
                            QStringLiteral("Noto Sans CJK SC")};
    QFont::insertSubstitutions(QStringLiteral("宋体"), sans);
    QFont::insertSubstitutions(QStringLiteral("楷体_GB2312"), serif);
    QFont::insertSubstitutions(QStringLiteral("华文行楷"), serif);
}
