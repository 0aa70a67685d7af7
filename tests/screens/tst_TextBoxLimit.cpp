/*
 * Drives real line edits, made by NewTextBox with a limit of 10, through both ways text gets in:
 * ShowValue for a stored value, TypeText or a key press for the operator. A stored value may
 * exceed the limit, but typing may not lengthen it. The second test follows one box as its text
 * shrinks, is cleared and fills again.
 */
#include "TestRegistry.h"
#include "Typing.h"

#include "screens/Fields.h"

#include <QLineEdit>
#include <QTest>

// A text box's limit holds for typing only, and never keeps half a character.
class TestTextBoxLimit : public QObject {
    Q_OBJECT
private slots:
    void typing_data()
    {
        QTest::addColumn<QString>("before");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("shown");
        // An emoji takes two QChars: after nine digits it would make 11 against the limit of 10,
        // after eight exactly 10.
        const QString emoji = QStringLiteral("😀");
        QTest::newRow("an emoji that does not fit is not kept in half")
            << "123456789" << emoji << "123456789";
        QTest::newRow("an emoji that fits is kept whole") << "12345678" << emoji << QStringLiteral("12345678") + emoji;
        QTest::newRow("Chinese text stops at the limit") << "1234567" << "张三李四" << "1234567张三李";
        QTest::newRow("a stored text longer than the limit does not grow")
            << "12345678901" << "x" << "12345678901";
    }
    void typing()
    {
        QFETCH(QString, before);
        QFETCH(QString, typed);
        QFETCH(QString, shown);
        QWidget window;
        QLineEdit *box = NewTextBox(&window, QStringLiteral("TxtName"), 10);
        ShowValue(box, before);
        QCOMPARE(box->text(), before); // shown whole, even beyond the limit
        // Puts the cursor at the end without selecting, so the typed text is appended and replaces
        // nothing.
        box->end(false);
        TypeText(box, typed);
        QCOMPARE(box->text(), shown);
    }

    void longStoredTextShrinksThenStaysWithinWhatItWas()
    {
        QWidget window;
        QLineEdit *box = NewTextBox(&window, QStringLiteral("TxtEdu"), 10);
        ShowValue(box, QStringLiteral("12345678901"));
        box->end(false);
        QTest::keyClick(box, Qt::Key_Backspace);
        QCOMPARE(box->text(), QStringLiteral("1234567890"));
        // Back at 10 after the Backspace, the box has no room: its earlier length of 11 gives no
        // allowance.
        TypeText(box, QStringLiteral("x"));
        QCOMPARE(box->text(), QStringLiteral("1234567890"));
        QCOMPARE(FieldValue(box), QVariant(QStringLiteral("1234567890")));
        ClearValue(box);
        TypeText(box, QStringLiteral("abcdefghijkl"));
        QCOMPARE(box->text(), QStringLiteral("abcdefghij"));
    }
};

KELVANE_TEST(TestTextBoxLimit)
#include "tst_TextBoxLimit.moc"
