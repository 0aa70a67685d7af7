#include "TestRegistry.h"

#include "screens/Fields.h"
#include "screens/LockableComboBox.h"

#include <QLineEdit>
#include <QTest>

// A stored value longer than its box is shown from its start: an address or
// an e-mail address reads from its first character, not from its end.
class TestLongValueShown : public QObject {
    Q_OBJECT
private slots:
    void showsTheStart_data()
    {
        QTest::addColumn<bool>("combo");
        QTest::newRow("text box") << false;
        QTest::newRow("editable combo box") << true;
    }
    void showsTheStart()
    {
        QFETCH(bool, combo);
        QWidget window;
        QWidget *field = combo ? static_cast<QWidget *>(NewComboBox(&window, QStringLiteral("CmbBranch")))
                               : NewTextBox(&window, QStringLiteral("TxtEmail"));
        field->setFixedWidth(60);
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        const QString value = QStringLiteral("YG000000@example.cn, 北京市海淀区中关村大街299号2单元1023室");

        ShowValue(field, value);

        QLineEdit *box = combo ? static_cast<QComboBox *>(field)->lineEdit() : static_cast<QLineEdit *>(field);
        QCOMPARE(box->text(), value);
        QCOMPARE(box->cursorPosition(), 0);
    }
};

KELVANE_TEST(TestLongValueShown)
#include "tst_LongValueShown.moc"
