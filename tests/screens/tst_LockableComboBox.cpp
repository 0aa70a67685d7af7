/*
 * Shows a LockableComboBox beside a plain editable QComboBox with the same items and size, opens
 * both popups, and requires the two lists to agree in scroll-bar policy, window size and current
 * row. The plain box is the reference, so no pixel sizes are written down here.
 */
#include "TestRegistry.h"

#include "screens/LockableComboBox.h"

#include <QAbstractItemView>
#include <QLineEdit>
#include <QTest>

namespace {

QStringList Items(int count)
{
    QStringList items;
    for (int item = 1; item <= count; ++item)
        items << QStringLiteral("部门%1").arg(item);
    return items;
}

} // namespace

// The box is an editable combo box that completes nothing, its list shown
// as an editable QComboBox shows its own.
class TestLockableComboBox : public QObject {
    Q_OBJECT
private slots:
    void popupAsAnEditableComboBox_data()
    {
        QTest::addColumn<int>("items");
        QTest::newRow("a few") << 3;
        QTest::newRow("more than the popup shows") << 40;
    }
    void popupAsAnEditableComboBox()
    {
        QFETCH(int, items);
        LockableComboBox box;
        QComboBox plain;
        plain.setEditable(true);
        // The cast gives both pointers one type, without which the braced list would not compile.
        for (QComboBox *combo : {static_cast<QComboBox *>(&box), &plain}) {
            combo->addItems(Items(items));
            combo->resize(160, 24);
            combo->show();
        }
        QVERIFY(box.isEditable());
        QVERIFY(box.lineEdit());
        QCOMPARE(box.completer(), nullptr);
        QCOMPARE(box.lineEdit()->completer(), nullptr);

        // Both popups must be open before the comparisons, since a list window gets its size when
        // shown.
        box.showPopup();
        plain.showPopup();

        QCOMPARE(box.view()->verticalScrollBarPolicy(), plain.view()->verticalScrollBarPolicy());
        QCOMPARE(box.view()->window()->size(), plain.view()->window()->size());
        QCOMPARE(box.view()->currentIndex().row(), plain.view()->currentIndex().row());
    }
};

KELVANE_TEST(TestLockableComboBox)
#include "tst_LockableComboBox.moc"
