/*
 * Turns placeholders into the server's form in one pass that tracks only open quotes, and packs an
 * SQLSTATE into one int.
 */
#include "platform/ServerSql.h"

#include <algorithm>

ServerSql ToServerSql(const QString &sql)
{
    ServerSql out;
    out.text.reserve(sql.size() + 8);
    int next = 0;
    QChar quote;
    for (qsizetype i = 0; i < sql.size(); ++i) {
        const QChar c = sql.at(i);
        if (!quote.isNull()) {
            // A doubled quote closes and reopens at once, so 'it''s ?' stays quoted throughout.
            if (c == quote)
                quote = QChar();
            out.text += c;
            continue;
        }
        if (c == u'\'' || c == u'"') {
            quote = c;
            out.text += c;
            continue;
        }
        if (c != u'?') {
            out.text += c;
            continue;
        }
        qsizetype end = i + 1;
        while (end < sql.size() && sql.at(end).isDigit())
            ++end;
        const int number = end > i + 1 ? sql.mid(i + 1, end - i - 1).toInt() : ++next;
        // A bare "?" continues after the highest number so far: "?3, ?" becomes "$3, $4".
        next = std::max(next, number);
        out.parameterCount = std::max(out.parameterCount, number);
        out.text += u'$' + QString::number(number);
        i = end - 1;
    }
    return out;
}

int ServerStateCode(const char *sqlstate)
{
    int code = 0;
    for (int i = 0; i < 5 && sqlstate[i]; ++i) {
        const char c = sqlstate[i];
        // Base 36, capitals expected: "08006" gives 373254, returned as 438790.
        code = code * 36 + (c >= '0' && c <= '9' ? c - '0' : c - 'A' + 10);
    }
    return 0x10000 + code;
}
