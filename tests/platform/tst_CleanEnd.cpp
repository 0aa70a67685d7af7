#include "TestDatabase.h"
#include "TestRegistry.h"

#include "platform/Platform.h"

#include <QTest>

// The work for a clean end (the end's copy of the book) comes once, and
// never at the end of a failed start.
class TestCleanEnd : public QObject {
    Q_OBJECT
private slots:
    void cleanEndTaskRunsOnceAtACleanEnd_data()
    {
        QTest::addColumn<int>("status");
        QTest::addColumn<int>("runs");
        QTest::newRow("clean end") << 0 << 1;
        QTest::newRow("failed start") << 1 << 0;
    }
    void cleanEndTaskRunsOnceAtACleanEnd()
    {
        QFETCH(int, status);
        QFETCH(int, runs);
        TestDatabase db; // stands in for the program's end
        int ran = 0;
        SetCleanEndTask([&ran] { ++ran; });
        EndProgram(status);
        EndProgram(status);
        QCOMPARE(ran, runs);
        QCOMPARE(db.endStatus(), status);
        // The end by the event loop's return does it, once in all.
        RunCleanEndTask();
        QCOMPARE(ran, 1);
        SetCleanEndTask({});
    }
};

KELVANE_TEST(TestCleanEnd)
#include "tst_CleanEnd.moc"
