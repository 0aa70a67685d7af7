/*
 * Reads a form's text boxes in the order given and refuses the entries if one is empty.
 */
#include "shell/TypedEntries.h"

#include <QLineEdit>
#include <algorithm>

QStringList TypedTexts(std::initializer_list<const QLineEdit *> boxes)
{
    QStringList typed;
    for (const QLineEdit *box : boxes)
        typed << box->text().trimmed();
    return typed;
}

bool RefusedAsIncomplete(const QStringList &typed, const MessageRequest &refusal)
{
    // Entries arrive trimmed from TypedTexts(), so blanks alone count as empty. An empty list is
    // not refused.
    if (std::none_of(typed.begin(), typed.end(), [](const QString &entry) { return entry.isEmpty(); }))
        return false;
    ShowMessage(refusal.text, refusal.title, refusal.icon);
    return true;
}
