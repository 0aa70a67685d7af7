/*
 * Exercises the life of a part file in temporary folders: it is created beside its target, takes
 * the target's place on commit or vanishes when dropped, and abandoned ones are tidied away while
 * one in use stays. A last test checks that a folder's lock has one holder at a time. The results
 * are judged by listing the files left in the folder.
 */
#include "TestRegistry.h"

#include "platform/PartFile.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>
#include <memory>

namespace {

// Creates an empty file and closes it on return, so nothing holds it afterwards.
void Touch(const QString &path)
{
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
}

// Hidden files are listed too, so a leftover cannot escape the comparison by its name.
QStringList Files(const QString &folder)
{
    return QDir(folder).entryList(QDir::Files | QDir::Hidden, QDir::Name);
}

} // namespace

// The part files a new book is written into beside its target, and the
// tidying of what killed writers left.
class TestPartFile : public QObject {
    Q_OBJECT
private slots:
    void tidyingRemovesOnlyAbandonedParts_data()
    {
        QTest::addColumn<QStringList>("left");  // files lying beside copy.mdb, none held
        QTest::addColumn<QStringList>("kept");  // ... of which these stay
        QTest::newRow("a killed copy and its journal")
            << QStringList{"copy.mdb.part-Ab12Cd", "copy.mdb.part-Ab12Cd-journal"} << QStringList{};
        QTest::newRow("a log whose part is gone") << QStringList{"copy.mdb.part-Ab12Cd-wal"} << QStringList{};
        QTest::newRow("another target's part") << QStringList{"other.mdb.part-Ab12Cd"}
                                               << QStringList{"other.mdb.part-Ab12Cd"};
        // "toolong" has seven characters where the removed parts have six, so starting like a part
        // is not enough to be removed.
        QTest::newRow("names that are no part") << QStringList{"copy.mdb", "copy.mdb.part-toolong", "notes.txt"}
                                                << QStringList{"copy.mdb", "copy.mdb.part-toolong", "notes.txt"};
    }
    void tidyingRemovesOnlyAbandonedParts()
    {
        QFETCH(QStringList, left);
        QFETCH(QStringList, kept);
        QTemporaryDir dir;
        for (const QString &name : left)
            Touch(QDir(dir.path()).filePath(name));
        // A copy being written right now, by this process.
        const PartFile live(QDir(dir.path()).filePath(QStringLiteral("copy.mdb")));
        // The journal itself is not held open by anyone; it has to stay because its part is still
        // in use.
        Touch(live.path() + QStringLiteral("-journal"));

        // The target is given as a pattern, so the period is escaped to match only a period.
        RemoveAbandonedParts(dir.path(), QStringLiteral("copy\\.mdb"));

        QStringList expected = kept;
        expected << QFileInfo(live.path()).fileName() << QFileInfo(live.path()).fileName() + QStringLiteral("-journal");
        expected.sort();
        QCOMPARE(Files(dir.path()), expected);
    }

    void partTakesTheTargetsPlaceOnlyWhenCommitted_data()
    {
        QTest::addColumn<bool>("committed");
        QTest::newRow("committed") << true;
        QTest::newRow("dropped") << false;
    }
    void partTakesTheTargetsPlaceOnlyWhenCommitted()
    {
        QFETCH(bool, committed);
        QTemporaryDir dir;
        const QString target = QDir(dir.path()).filePath(QStringLiteral("copy.mdb"));
        QFile old(target);
        QVERIFY(old.open(QIODevice::WriteOnly));
        old.write("old");
        old.close();
        {
            // The inner block ends the PartFile before the folder is checked. Without a commit,
            // its end must remove both the part and the journal beside it, leaving the target with
            // "old".
            PartFile part(target);
            QFile file(part.path());
            QVERIFY(file.open(QIODevice::WriteOnly));
            file.write("new");
            file.close();
            if (committed)
                part.commit();
            else
                Touch(part.path() + QStringLiteral("-journal")); // as the engine leaves it
        }
        QFile result(target);
        QVERIFY(result.open(QIODevice::ReadOnly));
        QCOMPARE(result.readAll(), committed ? QByteArray("new") : QByteArray("old"));
        QCOMPARE(Files(dir.path()), QStringList{QStringLiteral("copy.mdb")});
    }

    void oneTurnAtATimeInAFolder()
    {
        QTemporaryDir dir;
        auto first = std::make_unique<FolderLock>(dir.path(), false);
        QVERIFY(first->held());
        // This second lock is a temporary that is gone after the statement. It is refused although
        // the same process holds the first, and succeeds once that one is released.
        QVERIFY(!FolderLock(dir.path(), false).held());
        first.reset();
        QVERIFY(FolderLock(dir.path(), false).held());
    }
};

KELVANE_TEST(TestPartFile)
#include "tst_PartFile.moc"
