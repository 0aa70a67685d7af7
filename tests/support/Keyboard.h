#pragma once

#include <QObject>
#include <QStringList>

class QWidget;

// Gives the control the keyboard focus in its window, made the active one,
// so that keys go where an operator's would.
void FocusOn(QWidget *control);
// Presses a key at whichever control has the focus; false when none has.
bool PressAtFocus(int key, Qt::KeyboardModifiers modifiers = Qt::NoModifier);

// Records, by objectName, each press of a push button of the window.
class ButtonPresses : public QObject {
public:
    explicit ButtonPresses(QWidget *window);
    const QStringList &pressed() const { return pressed_; }

private:
    QStringList pressed_;
};

// Answers every message box (OK, or No) for tests that watch something else.
class AnyMessageAnswered {
public:
    AnyMessageAnswered();
    ~AnyMessageAnswered();
};
