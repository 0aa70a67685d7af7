#pragma once

class QKeyEvent;

// The desktop conventions every window of the program follows, installed
// once for the whole application: app/main calls this right after creating
// the QApplication, and so does the test runner, so windows never set them
// up themselves.
//
// - Password boxes: any QLineEdit in QLineEdit::Password mode shows "*".
// - Chinese: Qt's own simplified-Chinese texts (message-box buttons 确定 /
//   是(&Y) / 否(&N), context menus) and the zh_CN locale for calendars,
//   whatever the machine's locale. Controls that show dates set their own
//   display form (yyyy-MM-dd).
// - Enter on a focused QPushButton presses that button, in task windows and
//   dialogs alike. Enter elsewhere goes on to the window: a dialog presses
//   its default button, a task window likewise (see TaskWindow).
//
// Not covered here, because they belong to the control: editable combo
// boxes that never complete (LockableComboBox) and date pickers that Tab
// leaves (DateField).
void InstallOperatorConventions();

// Return, or Enter on the keypad, with no other modifier.
bool IsEnterKey(const QKeyEvent *key);
