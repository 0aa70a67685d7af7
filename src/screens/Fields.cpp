#include "screens/Fields.h"

#include "platform/Platform.h"
#include "screens/BoundListModel.h"
#include "screens/DateField.h"
#include "screens/DisplayText.h"
#include "screens/LockableComboBox.h"

#include <QDateEdit>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QPlainTextEdit>

namespace {

// A picker with no date shows blank: its lowest date stands for "no value".
const QDate NoDate(100, 1, 1);

bool ShowsTimeOfDay(const QDateTimeEdit *picker)
{
    return picker->displayedSections() & QDateTimeEdit::TimeSections_Mask;
}

QDateTime StoredDateTime(const QVariant &value)
{
    const QString text = value.toString().trimmed();
    QDateTime when = QDateTime::fromString(text, QStringLiteral("yyyy-MM-dd HH:mm:ss"));
    if (!when.isValid())
        when = QDateTime::fromString(text, Qt::ISODate);
    if (!when.isValid()) {
        const QDate day = QDate::fromString(text.left(10), Qt::ISODate);
        if (day.isValid())
            when = QDateTime(day, QTime(0, 0));
    }
    return when;
}

} // namespace

QLineEdit *NewTextBox(QWidget *parent, const QString &name, int maxLength)
{
    auto *box = new QLineEdit(parent);
    box->setObjectName(name);
    if (maxLength > 0)
        box->setMaxLength(maxLength);
    return box;
}

QPlainTextEdit *NewMemoBox(QWidget *parent, const QString &name)
{
    auto *box = new QPlainTextEdit(parent);
    box->setObjectName(name);
    box->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    box->setTabChangesFocus(true);
    return box;
}

LockableComboBox *NewComboBox(QWidget *parent, const QString &name, const QStringList &items)
{
    auto *box = new LockableComboBox(parent);
    box->setObjectName(name);
    box->addItems(items);
    box->setCurrentIndex(-1);
    return box;
}

LockableComboBox *NewBoundPicker(QWidget *parent, const QString &name)
{
    LockableComboBox *picker = NewComboBox(parent, name);
    // Sizing to the contents would read every item of a long list.
    picker->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
    if (auto *list = qobject_cast<QListView *>(picker->view()))
        list->setUniformItemSizes(true);
    return picker;
}

QDateEdit *NewDatePicker(QWidget *parent, const QString &name)
{
    auto *picker = new DateField(parent);
    picker->setObjectName(name);
    picker->setCalendarPopup(true);
    picker->setDisplayFormat(QStringLiteral("yyyy-MM-dd"));
    picker->setMinimumDate(NoDate);
    picker->setSpecialValueText(QStringLiteral(" "));
    return picker;
}

QDateTimeEdit *NewTimePicker(QWidget *parent, const QString &name)
{
    auto *picker = new TimeField(parent);
    picker->setObjectName(name);
    // Without date sections Qt pins the date range to the date held, so the
    // operator changes the time of day only. Midnight is never shown blank.
    picker->setDisplayFormat(QStringLiteral("HH:mm:ss"));
    return picker;
}

QLabel *NewFieldLabel(QWidget *parent, const QString &text, QWidget *field)
{
    auto *label = new QLabel(text, parent);
    label->setBuddy(field);
    return label;
}

void PlaceField(QWidget *parent, const QString &label, QWidget *field, int labelLeft, int fieldLeft, int top,
                int width, int height)
{
    constexpr int LineHeight = 315;
    QLabel *caption = NewFieldLabel(parent, label, field);
    caption->setGeometry(Twips(labelLeft), Twips(top), Twips(fieldLeft - labelLeft), Twips(LineHeight));
    field->setGeometry(Twips(fieldLeft), Twips(top), Twips(width), Twips(height));
}

void ShowValue(QWidget *field, const QVariant &value)
{
    const QString text = DisplayText(value);
    if (auto *box = qobject_cast<QLineEdit *>(field)) {
        box->setText(text);
    } else if (auto *memo = qobject_cast<QPlainTextEdit *>(field)) {
        memo->setPlainText(text);
    } else if (auto *combo = qobject_cast<QComboBox *>(field)) {
        // A bound list is not searched to show a value: that would read it all.
        combo->setCurrentIndex(qobject_cast<const BoundListModel *>(combo->model()) ? -1 : combo->findText(text));
        combo->setEditText(text);
    } else if (auto *picker = qobject_cast<QDateTimeEdit *>(field)) {
        const QDateTime when = StoredDateTime(value);
        if (when.isValid())
            picker->setDateTime(when);
        else
            picker->setDate(NoDate);
    }
}

QVariant FieldValue(const QWidget *field)
{
    if (auto *box = qobject_cast<const QLineEdit *>(field))
        return box->text();
    if (auto *memo = qobject_cast<const QPlainTextEdit *>(field))
        return memo->toPlainText();
    if (auto *combo = qobject_cast<const QComboBox *>(field))
        return combo->currentText();
    if (auto *picker = qobject_cast<const QDateTimeEdit *>(field)) {
        if (picker->date() == NoDate)
            return QVariant();
        return ShowsTimeOfDay(picker) ? QVariant(picker->dateTime()) : QVariant(picker->date());
    }
    return QVariant();
}

void ClearValue(QWidget *field)
{
    if (auto *box = qobject_cast<QLineEdit *>(field)) {
        box->clear();
    } else if (auto *memo = qobject_cast<QPlainTextEdit *>(field)) {
        memo->clear();
    } else if (auto *combo = qobject_cast<QComboBox *>(field)) {
        combo->setCurrentIndex(-1);
        combo->clearEditText();
    } else if (auto *picker = qobject_cast<QDateTimeEdit *>(field)) {
        picker->setDateTime(QDateTime(Today(), QTime(0, 0)));
    }
}

void SetReadOnly(QWidget *field, bool readOnly)
{
    if (auto *box = qobject_cast<QLineEdit *>(field))
        box->setReadOnly(readOnly);
    else if (auto *memo = qobject_cast<QPlainTextEdit *>(field))
        memo->setReadOnly(readOnly);
    else if (auto *combo = qobject_cast<LockableComboBox *>(field))
        combo->setReadOnly(readOnly);
    else if (auto *picker = qobject_cast<QAbstractSpinBox *>(field))
        picker->setReadOnly(readOnly);
}
