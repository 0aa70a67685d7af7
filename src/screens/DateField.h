#pragma once

#include <QDateEdit>

// The program's date picker: a calendar pop-up, dates shown as yyyy-MM-dd,
// and Tab / Shift+Tab going to the next / previous control like every other
// box (QDateEdit would step through year, month and day first). The arrow
// keys move within the date: Left / Right through its parts, Up / Down change
// the part under the cursor. Windows get it through NewDatePicker, or create
// one directly where they need no stored-value handling.
class DateField : public QDateEdit {
    Q_OBJECT
public:
    explicit DateField(QWidget *parent = nullptr);

protected:
    bool event(QEvent *event) override;
};
