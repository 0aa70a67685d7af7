#pragma once

#include <QFont>
#include <QRect>
#include <QString>
#include <optional>

class QLabel;
class QLineEdit;
class QPushButton;
class QWidget;

// The captioned entries of the small forms (sign-in, lock screen, add user,
// change password): captions in one column, boxes in the next. Places and
// sizes are the design's twips. Any window may use them; the maintenance
// windows use the field helpers of src/screens instead.

// The bold 9-point 宋体 of the sign-in and lock screens' entries.
QFont EntryFont();

struct EntryColumns {
    int labelLeft = 0;
    int labelWidth = 0; // 0: each caption sized to its text
    int boxLeft = 0;
    int boxWidth = 0;
    int labelHeight = 270;
    int boxHeight = 270;
    std::optional<QFont> font = std::nullopt; // none: the window's font

    QLabel *label(QWidget *parent, const QString &name, const QString &caption, int top) const;
    QLineEdit *box(QWidget *parent, const QString &name, int maxLength, int top) const;
    // A box that shows "*" for each character typed (InstallOperatorConventions).
    QLineEdit *passwordBox(QWidget *parent, const QString &name, int maxLength, int top) const;
};

// A push button at the design's place; `twips` is left, top, width, height.
QPushButton *NewCommandButton(QWidget *parent, const QString &name, const QString &caption, const QRect &twips);
