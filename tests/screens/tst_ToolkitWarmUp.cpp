#include "TestRegistry.h"

#include "screens/ToolkitWarmUp.h"

#include <QApplication>
#include <QLineEdit>
#include <QSet>
#include <QTest>

class TestToolkitWarmUp : public QObject {
    Q_OBJECT
private slots:
    // The operator types the password while the warm-up runs: it starts
    // after the caller returns to the event loop, takes a turn per step with
    // the keys going in between, ends once, and leaves no control behind.
    void runsBetweenTheKeysAndLeavesNothing()
    {
        QLineEdit password;
        password.show();
        QVERIFY(QTest::qWaitForWindowExposed(&password));
        const QWidgetList before = QApplication::allWidgets();
        int ended = 0;
        WarmUpToolkitWhileIdle([&] { ++ended; });
        QCOMPARE(ended, 0);
        int turns = 0;
        while (ended == 0 && turns < 100) {
            QTest::keyClick(&password, Qt::Key_A);
            QCoreApplication::processEvents();
            ++turns;
        }
        QCOMPARE(ended, 1);
        QVERIFY2(turns > 1, "the warm-up held the thread for all its steps at once");
        QCOMPARE(password.text().size(), turns);
        QCoreApplication::processEvents();
        QCOMPARE(ended, 1);
        const QWidgetList after = QApplication::allWidgets();
        QCOMPARE(QSet<QWidget *>(after.begin(), after.end()), QSet<QWidget *>(before.begin(), before.end()));
    }
};

KELVANE_TEST(TestToolkitWarmUp)
#include "tst_ToolkitWarmUp.moc"
