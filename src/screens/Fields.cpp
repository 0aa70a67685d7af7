#include "screens/Fields.h"

#include "platform/Platform.h"
#include "screens/BoundListModel.h"
#include "screens/DateField.h"
#include "screens/DisplayText.h"
#include "screens/LockableComboBox.h"

#include <QDateEdit>
#include <QHash>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QPlainTextEdit>
#include <QValidator>
#include <algorithm>

namespace {

// A picker with no date shows blank: its lowest date stands for "no value".
const QDate NoDate(100, 1, 1);

bool ShowsTimeOfDay(const QDateTimeEdit *picker)
{
    return picker->displayedSections() & QDateTimeEdit::TimeSections_Mask;
}

// A picker holds a calendar day and a time of day, never a moment. Held in
// UTC, which has no offset and no daylight-saving gap, both stay as typed in
// every zone; a local midnight would shift the day east of UTC.
QDateTime WallClock(QDate day, QTime time)
{
    return QDateTime(day, time, Qt::UTC);
}

// The stored date or date-time, read field by field so that no zone can move it.
QDateTime StoredDateTime(const QVariant &value)
{
    if (value.typeId() == QMetaType::QDateTime) {
        const QDateTime held = value.toDateTime();
        return WallClock(held.date(), held.time());
    }
    const QString text = value.toString().trimmed();
    const QDate day = QDate::fromString(text.left(10), Qt::ISODate);
    if (!day.isValid())
        return {};
    const QTime time = QTime::fromString(text.mid(11, 8), QStringLiteral("HH:mm:ss"));
    return WallClock(day, time.isValid() ? time : QTime(0, 0));
}

// What a field keeps beside what it shows: the value last put in and the
// form it was shown in, and a text box's own typing limit. Kept beside the
// widget, not in dynamic properties: each of their looks searches the
// widget's whole meta-object by name, and a query reads and clears several
// fields at every press.
struct FieldMemory {
    QVariant stored;
    QVariant shownForm;
    int typingLimit = 0;
};

QHash<const QObject *, FieldMemory> &Memories()
{
    static auto *memories = new QHash<const QObject *, FieldMemory>; // outlives every widget
    return *memories;
}

const FieldMemory *MemoryOf(const QWidget *field)
{
    const auto found = Memories().constFind(field);
    return found == Memories().cend() ? nullptr : &*found;
}

FieldMemory &MemoryFor(QWidget *field)
{
    QHash<const QObject *, FieldMemory> &memories = Memories();
    if (const auto found = memories.find(field); found != memories.end())
        return *found;
    QObject::connect(field, &QObject::destroyed, [](QObject *gone) { Memories().remove(gone); });
    return memories[field];
}

int TypingLimitOf(const QWidget *field)
{
    const FieldMemory *memory = MemoryOf(field);
    return memory ? memory->typingLimit : 0;
}

// What a field shows, in a form that tells whether the operator changed it.
QVariant ShownForm(const QWidget *field)
{
    if (auto *box = qobject_cast<const QLineEdit *>(field))
        return box->text();
    if (auto *memo = qobject_cast<const QPlainTextEdit *>(field))
        return memo->toPlainText();
    if (auto *combo = qobject_cast<const QComboBox *>(field))
        return combo->currentText();
    if (auto *picker = qobject_cast<const QDateTimeEdit *>(field))
        return ShowsTimeOfDay(picker) ? QVariant(picker->dateTime()) : QVariant(picker->date());
    return {};
}

void RememberStored(QWidget *field, const QVariant &value, const QVariant &shownForm)
{
    FieldMemory &memory = MemoryFor(field);
    memory.stored = value;
    memory.shownForm = shownForm;
}

void ForgetStored(QWidget *field)
{
    if (const auto found = Memories().find(field); found != Memories().end()) {
        found->stored.clear();
        found->shownForm.clear();
    }
}

// The box's own length cut counts UTF-16 units and can keep the first half
// of a character written as a surrogate pair; that half is dropped.
class WholeCharacters : public QValidator {
public:
    using QValidator::QValidator;

    State validate(QString &input, int &position) const override
    {
        for (qsizetype i = input.size() - 1; i >= 0; --i) {
            const bool brokenHigh = input.at(i).isHighSurrogate()
                && (i + 1 >= input.size() || !input.at(i + 1).isLowSurrogate());
            const bool brokenLow = input.at(i).isLowSurrogate() && (i == 0 || !input.at(i - 1).isHighSurrogate());
            if (brokenHigh || brokenLow) {
                input.remove(i, 1);
                if (position > i)
                    --position;
            }
        }
        return Acceptable;
    }
};

} // namespace

QLineEdit *NewTextBox(QWidget *parent, const QString &name, int maxLength)
{
    auto *box = new QLineEdit(parent);
    box->setObjectName(name);
    if (maxLength > 0)
        box->setMaxLength(maxLength);
    const int limit = box->maxLength();
    MemoryFor(box).typingLimit = limit;
    box->setValidator(new WholeCharacters(box));
    // A stored text shown beyond the limit may shrink, never grow again.
    QObject::connect(box, &QLineEdit::textEdited, box, [box, limit](const QString &text) {
        if (box->maxLength() > limit && text.size() < box->maxLength())
            box->setMaxLength(int(std::max<qsizetype>(limit, text.size())));
    });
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
    picker->setTimeSpec(Qt::UTC);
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
        const int limit = TypingLimitOf(box);
        if (limit > 0)
            box->setMaxLength(int(std::max<qsizetype>(limit, text.size())));
        box->setText(text);
        // A value longer than its box shows from its start, as it is read.
        box->setCursorPosition(0);
    } else if (auto *memo = qobject_cast<QPlainTextEdit *>(field)) {
        memo->setPlainText(text);
    } else if (auto *combo = qobject_cast<QComboBox *>(field)) {
        // A bound list is not searched to show a value: that would read it all.
        combo->setCurrentIndex(qobject_cast<const BoundListModel *>(combo->model()) ? -1 : combo->findText(text));
        combo->setEditText(text);
        if (combo->lineEdit())
            combo->lineEdit()->setCursorPosition(0);
    } else if (auto *picker = qobject_cast<QDateTimeEdit *>(field)) {
        const QDateTime when = StoredDateTime(value);
        if (!when.isValid())
            picker->setDate(NoDate);
        else if (ShowsTimeOfDay(picker))
            picker->setDateTime(when);
        else
            picker->setDate(when.date());
    }
    // A text field shows "no value" as the empty text and stores it so, as
    // a blank picker stores no value. A text box is compared with the text
    // put in, not with what it holds now: a window's own rule may already
    // have replaced it (a worked-out value), and that must be stored.
    if (value.isNull())
        ForgetStored(field);
    else
        RememberStored(field, value, qobject_cast<QLineEdit *>(field) ? QVariant(text) : ShownForm(field));
}

QVariant FieldValue(const QWidget *field)
{
    if (const FieldMemory *memory = MemoryOf(field); memory && memory->stored.isValid()
                                                       && ShownForm(field) == memory->shownForm)
        return memory->stored;
    // A blank picker gives no value; otherwise what the field shows.
    if (auto *picker = qobject_cast<const QDateTimeEdit *>(field); picker && picker->date() == NoDate)
        return QVariant();
    return ShownForm(field);
}

void ClearValue(QWidget *field)
{
    ForgetStored(field);
    if (auto *box = qobject_cast<QLineEdit *>(field)) {
        box->clear();
        const int limit = TypingLimitOf(box);
        if (limit > 0)
            box->setMaxLength(limit);
    } else if (auto *memo = qobject_cast<QPlainTextEdit *>(field)) {
        memo->clear();
    } else if (auto *combo = qobject_cast<QComboBox *>(field)) {
        combo->setCurrentIndex(-1);
        combo->clearEditText();
    } else if (auto *picker = qobject_cast<QDateTimeEdit *>(field)) {
        if (ShowsTimeOfDay(picker))
            picker->setDateTime(WallClock(Today(), QTime(0, 0)));
        else
            picker->setDate(Today());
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
