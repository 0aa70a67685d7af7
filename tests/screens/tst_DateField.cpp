/*
 * Checks how the keyboard works on the date and time pickers: Tab and Shift+Tab leave a picker at
 * once, while the arrow keys move within its parts and change them. PickerBetweenBoxes puts one
 * picker between two text boxes, and after a key press FocusName() tells by object name where the
 * focus went.
 */
#include "Keyboard.h"
#include "TestRegistry.h"

#include "screens/Fields.h"

#include <QApplication>
#include <QDateTimeEdit>
#include <QLineEdit>
#include <QTest>

namespace {

enum class Picker { Date, BlankDate, Time };

// A box, the picker, a box: the order Tab goes in.
struct PickerBetweenBoxes {
    // Qt's default tab order is the order in which the children are created, so `before`, `picker`
    // and `after` must be created in this sequence.
    explicit PickerBetweenBoxes(Picker kind)
    {
        before = new QLineEdit(&form);
        before->setObjectName(QStringLiteral("before"));
        picker = kind == Picker::Time ? NewTimePicker(&form, QStringLiteral("picker"))
                                      : NewDatePicker(&form, QStringLiteral("picker"));
        after = new QLineEdit(&form);
        after->setObjectName(QStringLiteral("after"));
        // One stamp serves both kinds, as it holds a date and a time. The blank case gets a null
        // value instead.
        ShowValue(picker, kind == Picker::BlankDate ? QVariant() : QVariant(QStringLiteral("2026-12-22 08:30:00")));
    }
    QWidget form;
    QLineEdit *before;
    QDateTimeEdit *picker;
    QLineEdit *after;
};

QString FocusName()
{
    // Without a focused widget the name is empty, which matches none of the expected names, so the
    // comparison fails instead of a null pointer being used.
    return QApplication::focusWidget() ? QApplication::focusWidget()->objectName() : QString();
}

} // namespace

class TestDateField : public QObject {
    Q_OBJECT
private slots:
    void tabLeavesThePicker_data()
    {
        QTest::addColumn<Picker>("kind");
        QTest::addColumn<int>("key");
        QTest::addColumn<Qt::KeyboardModifiers>("modifiers");
        QTest::addColumn<QString>("reached");
        QTest::newRow("date, Tab") << Picker::Date << int(Qt::Key_Tab) << Qt::KeyboardModifiers() << "after";
        // Qt reports Shift+Tab as Key_Backtab with the Shift modifier, not as Key_Tab.
        QTest::newRow("date, Shift+Tab") << Picker::Date << int(Qt::Key_Backtab) << Qt::KeyboardModifiers(Qt::ShiftModifier)
                                         << "before";
        QTest::newRow("blank date, Tab") << Picker::BlankDate << int(Qt::Key_Tab) << Qt::KeyboardModifiers() << "after";
        QTest::newRow("time, Tab") << Picker::Time << int(Qt::Key_Tab) << Qt::KeyboardModifiers() << "after";
        QTest::newRow("time, Shift+Tab") << Picker::Time << int(Qt::Key_Backtab) << Qt::KeyboardModifiers(Qt::ShiftModifier)
                                         << "before";
    }
    void tabLeavesThePicker()
    {
        QFETCH(Picker, kind);
        QFETCH(int, key);
        QFETCH(Qt::KeyboardModifiers, modifiers);
        QFETCH(QString, reached);
        PickerBetweenBoxes fixture(kind);
        FocusOn(fixture.picker);
        // Makes sure the focus starts in the picker; otherwise reaching "after" or "before" would
        // say nothing about the key.
        QCOMPARE(FocusName(), QStringLiteral("picker"));
        QVERIFY(PressAtFocus(key, modifiers));
        QCOMPARE(FocusName(), reached);
    }

    // Within the picker the arrow keys still work on the parts of the date.
    void arrowsChangeTheDate()
    {
        PickerBetweenBoxes fixture(Picker::Date);
        FocusOn(fixture.picker);
        QCOMPARE(fixture.picker->text(), QStringLiteral("2026-12-22"));
        // Up changes the current part, so the year is made current first: 2026 becomes 2027 and
        // the month and day stay.
        fixture.picker->setCurrentSection(QDateTimeEdit::YearSection);
        QVERIFY(PressAtFocus(Qt::Key_Up));
        QCOMPARE(fixture.picker->date(), QDate(2027, 12, 22));
        // Right goes character by character, past the year into the month.
        for (int i = 0; i < 6 && fixture.picker->currentSection() == QDateTimeEdit::YearSection; ++i)
            QVERIFY(PressAtFocus(Qt::Key_Right));
        // The loop also ends after six presses, so this check is what tells whether the month was
        // reached.
        QCOMPARE(fixture.picker->currentSection(), QDateTimeEdit::MonthSection);
        QVERIFY(PressAtFocus(Qt::Key_Down));
        // Only the month went down, from 12 to 11; the year keeps the 2027 set above.
        QCOMPARE(fixture.picker->date(), QDate(2027, 11, 22));
    }
};

KELVANE_TEST(TestDateField)
#include "tst_DateField.moc"
