/*
 * Moves keyboard focus and presses keys for tests, records button clicks by objectName, and
 * answers message boxes while a guard object lives.
 */
#include "Keyboard.h"

#include "toolkit/MessageBox.h"

#include <QApplication>
#include <QPushButton>
#include <QTest>

void FocusOn(QWidget *control)
{
    QWidget *window = control->window();
    window->show();
    window->activateWindow();
    // On failure QVERIFY returns from this function only: the focus is not set, and the caller
    // carries on.
    QVERIFY(QTest::qWaitForWindowActive(window));
    control->setFocus(Qt::OtherFocusReason);
}

bool PressAtFocus(int key, Qt::KeyboardModifiers modifiers)
{
    QWidget *focus = QApplication::focusWidget();
    if (!focus)
        return false;
    QTest::keyClick(focus, Qt::Key(key), modifiers);
    return true;
}

ButtonPresses::ButtonPresses(QWidget *window)
{
    // The buttons are gathered once, here; one added to the window later is not recorded.
    for (QPushButton *button : window->findChildren<QPushButton *>()) {
        const QString name = button->objectName();
        connect(button, &QPushButton::clicked, this, [this, name] { pressed_ << name; });
    }
}

AnyMessageAnswered::AnyMessageAnswered()
{
    SetMessageResponder([](const MessageRequest &request) {
        return request.buttons == MessageButtons::YesNo ? MessageAnswer::No : MessageAnswer::Ok;
    });
}

AnyMessageAnswered::~AnyMessageAnswered()
{
    // Leaves an empty responder; one set before this object is not put back.
    SetMessageResponder({});
}
