#pragma once

#include "toolkit/MessageBox.h"

#include <QStringList>
#include <initializer_list>

class QLineEdit;

// What the operator typed into each box, without the blanks around it, as
// the small forms read their entries.
QStringList TypedTexts(std::initializer_list<const QLineEdit *> boxes);

// True when one of the entries is empty, once the operator has been told
// `refusal`.
bool RefusedAsIncomplete(const QStringList &typed, const MessageRequest &refusal);
