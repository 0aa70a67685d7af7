#pragma once

#include <QStringList>
#include <QVariant>

class LockableComboBox;
class QDateEdit;
class QDateTimeEdit;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QWidget;

// The entry controls of the maintenance windows, and the one way each kind
// shows a column's value, gives it back, clears and locks.

// A text box; a limit of 0 leaves its length free. The limit holds for what
// the operator types (a character is never cut in half); a longer stored
// value is shown whole.
QLineEdit *NewTextBox(QWidget *parent, const QString &name, int maxLength = 0);
// A multi-line text box with a vertical scroll bar and no length limit.
QPlainTextEdit *NewMemoBox(QWidget *parent, const QString &name);
// A combo box that offers its items and also takes typed text.
LockableComboBox *NewComboBox(QWidget *parent, const QString &name, const QStringList &items = {});
// A picker whose items come from a table column (BindPicker); it shows the
// stored text whether or not it is in the list.
LockableComboBox *NewBoundPicker(QWidget *parent, const QString &name);
// A date picker with a calendar pop-up, showing whole dates.
QDateEdit *NewDatePicker(QWidget *parent, const QString &name);
// A picker showing the time of day and holding the whole date-time: the
// date it was given stays as it is while the operator changes the time.
QDateTimeEdit *NewTimePicker(QWidget *parent, const QString &name);
// A label for a field; the field is its buddy.
QLabel *NewFieldLabel(QWidget *parent, const QString &text, QWidget *field);
// A field with its label on one row, in twips: the label from labelLeft up
// to fieldLeft, the field from fieldLeft on, one text line high by default.
void PlaceField(QWidget *parent, const QString &label, QWidget *field, int labelLeft, int fieldLeft, int top,
                int width, int height = 315);

// Shows a stored value: texts as they are (no value: empty), dates in the
// picker (no value, or not a date: the picker shows blank). The field
// remembers the value, so that FieldValue gives it back exactly.
void ShowValue(QWidget *field, const QVariant &value);
// The value to store. While the field shows what ShowValue put there, the
// stored value exactly as it was (a text beyond the box's limit, a date with
// a time, a text that is no date, CR LF in a memo); otherwise
// texts exactly as they stand, dates as dates (or date-times on a picker
// that shows the time of day), and a blank picker gives no value.
QVariant FieldValue(const QWidget *field);
// Empties a text, or sets a date picker to today's date (time 00:00); the
// field then remembers no stored value.
void ClearValue(QWidget *field);
void SetReadOnly(QWidget *field, bool readOnly);
