/*
 * Makes the captions, entry boxes and push buttons of small forms, turning each place from twips
 * into pixels. The parent passed in owns what is made, and the object name is set so that a
 * control can be found later.
 */
#include "shell/EntryControls.h"

#include "platform/Platform.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

QFont EntryFont()
{
    QFont font(QStringLiteral("宋体"));
    font.setPointSize(9);
    font.setBold(true);
    return font;
}

QLabel *EntryColumns::label(QWidget *parent, const QString &name, const QString &caption, int top) const
{
    auto *label = new QLabel(caption, parent);
    label->setObjectName(name);
    if (font)
        label->setFont(*font);
    // The font is set before this point because adjustSize measures the caption in it. With a
    // labelWidth of 0 the labelHeight is not used either.
    if (labelWidth > 0) {
        label->setGeometry(Twips(labelLeft), Twips(top), Twips(labelWidth), Twips(labelHeight));
    } else {
        label->move(Twips(labelLeft), Twips(top));
        label->adjustSize();
    }
    return label;
}

QLineEdit *EntryColumns::box(QWidget *parent, const QString &name, int maxLength, int top) const
{
    auto *box = new QLineEdit(parent);
    box->setObjectName(name);
    if (font)
        box->setFont(*font);
    box->setMaxLength(maxLength);
    box->setGeometry(Twips(boxLeft), Twips(top), Twips(boxWidth), Twips(boxHeight));
    return box;
}

QLineEdit *EntryColumns::passwordBox(QWidget *parent, const QString &name, int maxLength, int top) const
{
    // Takes place, font and length limit from box, so a change there reaches password boxes too.
    QLineEdit *secret = box(parent, name, maxLength, top);
    secret->setEchoMode(QLineEdit::Password);
    return secret;
}

QPushButton *NewCommandButton(QWidget *parent, const QString &name, const QString &caption, const QRect &twips)
{
    auto *button = new QPushButton(caption, parent);
    button->setObjectName(name);
    button->setGeometry(Twips(twips.x()), Twips(twips.y()), Twips(twips.width()), Twips(twips.height()));
    return button;
}
