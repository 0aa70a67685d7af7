/*
 * Sends text to a widget as input events rather than through a setter, so the widget handles it as
 * operator input. ReplaceText clears the kinds of control it knows, then leaves the typing to
 * TypeText.
 */
#include "Typing.h"

#include <QApplication>
#include <QInputMethodEvent>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTest>
#include <QTextEdit>
#include <QComboBox>

void TypeText(QWidget *control, const QString &text)
{
    control->setFocus();
    QWidget *target = control;
    // An editable combo box takes its text in the inner line edit, so the events go there.
    if (auto *combo = qobject_cast<QComboBox *>(control); combo && combo->lineEdit())
        target = combo->lineEdit();
    bool ascii = true;
    // One character outside space to "~" sends the whole text as a single commit; "A工" is not
    // split, and a tab or line break counts as outside too.
    for (QChar c : text)
        ascii = ascii && c.unicode() >= 0x20 && c.unicode() < 0x7f;
    if (ascii) {
        QTest::keyClicks(target, text);
        return;
    }
    QInputMethodEvent commit;
    commit.setCommitString(text);
    QApplication::sendEvent(target, &commit);
}

void ReplaceText(QWidget *control, const QString &text)
{
    if (auto *line = qobject_cast<QLineEdit *>(control))
        line->clear();
    else if (auto *plain = qobject_cast<QPlainTextEdit *>(control))
        plain->clear();
    else if (auto *rich = qobject_cast<QTextEdit *>(control))
        rich->clear();
    else if (auto *combo = qobject_cast<QComboBox *>(control); combo && combo->lineEdit())
        combo->lineEdit()->clear();
    TypeText(control, text);
}
