#pragma once

#include <QDateEdit>
#include <optional>

class QEvent;

// Tab and Shift+Tab go to the next and previous control, as from every other
// box, instead of stepping through the parts of a date or time (QDateTimeEdit's
// own behaviour). The arrow keys move within it: Left / Right through its
// parts, Up / Down change the part under the cursor.
template <class Edit>
class TabLeavesParts : public Edit {
public:
    using Edit::Edit;

protected:
    bool event(QEvent *event) override;
};

// The program's date picker: a calendar pop-up, dates shown as yyyy-MM-dd,
// Tab leaving it. Windows get it through NewDatePicker, or create one
// directly where they need no stored-value handling.
class DateField : public TabLeavesParts<QDateEdit> {
public:
    explicit DateField(QWidget *parent = nullptr);
};

// The program's time-of-day picker (NewTimePicker), Tab leaving it.
using TimeField = TabLeavesParts<QDateTimeEdit>;

// Forward (true) or back (false) for a Tab key press without Ctrl or Alt.
std::optional<bool> TabDirection(const QEvent *event);

template <class Edit>
bool TabLeavesParts<Edit>::event(QEvent *event)
{
    if (const std::optional<bool> forward = TabDirection(event)) {
        // QWidget's own step, past QDateTimeEdit's move between sections.
        QWidget::focusNextPrevChild(*forward);
        return true;
    }
    return Edit::event(event);
}
