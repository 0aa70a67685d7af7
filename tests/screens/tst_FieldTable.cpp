/*
 * Checks FieldTable on a table of a single text box, once for each kind of field in the data rows.
 * One test clears and unlocks the table, the other clears it entirely, and both then look at the
 * box and at how often the callback given to the table ran.
 */
#include "TestRegistry.h"

#include "screens/FieldTable.h"
#include "screens/Fields.h"

#include <QLineEdit>
#include <QTest>

// Lets the enum be a column type for addColumn and QFETCH. It has to stand outside any namespace
// and ahead of its first use.
Q_DECLARE_METATYPE(TableField::Kind)

// What clearing and unlocking a window do to one of its fields, by the
// part the field plays; storing and showing are driven through the windows.
class TestFieldTable : public QObject {
    Q_OBJECT
private slots:
    void clearAndUnlock_data()
    {
        QTest::addColumn<TableField::Kind>("kind");
        QTest::addColumn<bool>("emptied");
        QTest::addColumn<bool>("unlocked");
        QTest::newRow("entered: emptied and unlocked") << TableField::Kind::Entered << true << true;
        QTest::newRow("filled: emptied, stays read-only") << TableField::Kind::Filled << true << false;
        // Sets the two tests apart: clear() leaves the text of this kind, clearAll() below removes
        // it as well.
        QTest::newRow("kept filled: keeps its text, stays read-only") << TableField::Kind::KeptFilled << false << false;
        QTest::newRow("unstored: emptied, stays read-only") << TableField::Kind::Unstored << true << false;
    }
    void clearAndUnlock()
    {
        QFETCH(TableField::Kind, kind);
        QFETCH(bool, emptied);
        QFETCH(bool, unlocked);
        QWidget window;
        QLineEdit *box = NewTextBox(&window, QStringLiteral("TxtName"));
        box->setText(QStringLiteral("张三"));
        // Starts out locked, so that a field which stays read-only can be told from one that
        // setLocked(false) opens.
        box->setReadOnly(true);
        int clearsSetOff = 0;
        const FieldTable fields({{box, 1, kind}}, [&] { ++clearsSetOff; });

        // Cleared while still read-only: the flag keeps the operator from typing but must not keep
        // the table from emptying the box.
        fields.clear();
        fields.setLocked(false);

        QCOMPARE(box->text().isEmpty(), emptied);
        QCOMPARE(!box->isReadOnly(), unlocked);
        // Once for the clear, whatever the kind: also for KeptFilled, where no text goes, and not
        // a second time for the unlocking.
        QCOMPARE(clearsSetOff, 1);
    }

    // A window left without any row shows nothing of one, whatever part a
    // field plays.
    void clearAllEmptiesEveryField_data()
    {
        QTest::addColumn<TableField::Kind>("kind");
        QTest::newRow("entered") << TableField::Kind::Entered;
        QTest::newRow("filled") << TableField::Kind::Filled;
        QTest::newRow("kept filled, which a clear leaves") << TableField::Kind::KeptFilled;
        QTest::newRow("unstored") << TableField::Kind::Unstored;
    }
    void clearAllEmptiesEveryField()
    {
        QFETCH(TableField::Kind, kind);
        QWidget window;
        QLineEdit *box = NewTextBox(&window, QStringLiteral("TxtName"));
        box->setText(QStringLiteral("张三"));
        int clearsSetOff = 0;
        const FieldTable fields({{box, 1, kind}}, [&] { ++clearsSetOff; });

        fields.clearAll();

        QCOMPARE(box->text(), QString());
        // clearAll() runs the callback once too, not once for its own work and again for a clear()
        // within it.
        QCOMPARE(clearsSetOff, 1);
    }
};

KELVANE_TEST(TestFieldTable)
#include "tst_FieldTable.moc"
