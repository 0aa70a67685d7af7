#include "TestDatabase.h"
#include "TestRegistry.h"

#include "platform/Connection.h"
#include "platform/DbError.h"
#include "platform/Statement.h"
#include "shell/ModMain.h"

#include <QFile>
#include <QTest>
#include <cstdio>

namespace {

qint64 Departments(const Connection &reader)
{
    Statement count(reader, QStringLiteral("SELECT count(*) FROM 部门管理"));
    count.step();
    return count.int64(0);
}

QString ServerStateOf(const Connection &book, qint64 pid)
{
    Statement state(book, QStringLiteral("SELECT state FROM pg_stat_activity WHERE pid = ?"));
    state.bind(1, pid);
    return state.step() ? state.value(0).toString() : QString();
}

} // namespace

// The readers beside the book (a grid's, a bound list's) come and go with
// every query; each one opened sees the book as it is then, whatever readers
// were opened and closed before it.
class TestBookReaders : public QObject {
    Q_OBJECT
private slots:
    void readerOpenedAgainSeesTheBookAsItIsNow()
    {
        TestDatabase db;
        Connection &book = ModMain::DBConn();
        {
            Connection earlier;
            earlier.openReadOnlyBeside(book);
            earlier.beginPicture();
            QCOMPARE(Departments(earlier), 0);
            earlier.endPicture();
        }
        db.execute(QStringLiteral("INSERT INTO 部门管理 VALUES ('行政部')"));

        Connection reader;
        reader.openReadOnlyBeside(book);
        reader.beginPicture();
        QCOMPARE(Departments(reader), 1);
        const qint64 seen = reader.commitsSeen();
        db.execute(QStringLiteral("INSERT INTO 部门管理 VALUES ('人事部')"));
        // The picture holds until it is ended; then the commit is noticed.
        QCOMPARE(Departments(reader), 1);
        reader.endPicture();
        QTRY_VERIFY(reader.commitsSeen() != seen);
        reader.beginPicture();
        QCOMPARE(Departments(reader), 2);
        reader.endPicture();
    }

    void readerClosedInsideItsPictureLeavesNoPictureBehind()
    {
        TestDatabase db;
        Connection &book = ModMain::DBConn();
        {
            Connection earlier;
            earlier.openReadOnlyBeside(book);
            earlier.beginPicture();
            QCOMPARE(Departments(earlier), 0);
        }
        db.execute(QStringLiteral("INSERT INTO 部门管理 VALUES ('行政部')"));
        Connection reader;
        reader.openReadOnlyBeside(book);
        QCOMPARE(Departments(reader), 1);
    }
};

// A server book's readers are kept too, for the next reader of the book.
class TestBookServerReaders : public QObject {
    Q_OBJECT
private slots:
    // A reader's picture is a transaction, which holds back the server's
    // cleanup of old rows while it lasts: a reader kept ends it at once.
    void keptReaderEndsItsPictureAtOnce()
    {
        TestDatabase db;
        if (!db.book().onServer())
            QSKIP("a server's transactions");
        Connection &book = ModMain::DBConn();
        qint64 pid = 0;
        {
            Connection reader;
            reader.openReadOnlyBeside(book);
            reader.beginPicture();
            Statement backend(reader, QStringLiteral("SELECT pg_backend_pid()"));
            QVERIFY(backend.step());
            pid = backend.int64(0);
            QCOMPARE(Departments(reader), 0);
            QCOMPARE(ServerStateOf(book, pid), QStringLiteral("idle in transaction"));
        }
        QTRY_COMPARE(ServerStateOf(book, pid), QStringLiteral("idle"));
        // Handed out again, it takes a new picture.
        db.execute(QStringLiteral("INSERT INTO 部门管理 VALUES ('行政部')"));
        Connection reader;
        reader.openReadOnlyBeside(book);
        reader.beginPicture();
        Statement backend(reader, QStringLiteral("SELECT pg_backend_pid()"));
        QVERIFY(backend.step());
        QCOMPARE(backend.int64(0), pid);
        QCOMPARE(Departments(reader), 1);
        reader.endPicture();
    }
};

// A book file's readers are kept while the program's connection is open,
// never past it, and never over a file that was replaced.
class TestBookFileReaders : public QObject {
    Q_OBJECT
private slots:
    void lastConnectionStillRemovesTheLog()
    {
        TestDatabase db;
        if (db.book().onServer())
            QSKIP("a file book's log");
        Connection &book = ModMain::DBConn();
        db.execute(QStringLiteral("INSERT INTO 部门管理 VALUES ('行政部')"));
        {
            Connection reader;
            reader.openReadOnlyBeside(book);
            reader.beginPicture();
            QCOMPARE(Departments(reader), 1);
        }
        const QString path = db.book().file;
        QVERIFY(QFile::exists(path + QStringLiteral("-wal")));
        book.close();
        QVERIFY(!QFile::exists(path + QStringLiteral("-wal")));
        QVERIFY(!QFile::exists(path + QStringLiteral("-shm")));
    }

    // A reader kept from an earlier query is not asked its book's journal
    // mode again: while it is open, no one can take the book out of WAL.
    void keptReaderKeepsTheBookInWal()
    {
        TestDatabase db;
        if (db.book().onServer())
            QSKIP("a file book's journal");
        Connection &book = ModMain::DBConn();
        {
            Connection reader;
            reader.openReadOnlyBeside(book);
            QVERIFY(reader.holdsPictures());
            reader.beginPicture();
            QCOMPARE(Departments(reader), 0);
        }
        Connection other;
        other.open(db.book().file);
        other.setLockWait(0);
        try {
            Statement leave(other, QStringLiteral("PRAGMA journal_mode=DELETE"));
            QVERIFY(leave.step());
            QCOMPARE(leave.value(0).toString(), QStringLiteral("wal"));
        } catch (const DbError &error) {
            QCOMPARE(error.number() & 0xff, 5); // busy
        }
        Connection reader;
        reader.openReadOnlyBeside(book);
        QVERIFY(reader.holdsPictures());
        reader.beginPicture();
        QCOMPARE(Departments(reader), 0);
        other.execute(QStringLiteral("INSERT INTO 部门管理 VALUES ('行政部')"));
        QCOMPARE(Departments(reader), 0); // the picture holds
        reader.endPicture();
    }

    // Another book put in this one's place, after the last reader closed or
    // while one still read it: the next reader reads the book there now.
    void replacedFileReadAsItIsNow_data()
    {
        QTest::addColumn<bool>("whileReading");
        QTest::newRow("after the reader closed") << false;
        QTest::newRow("while a reader read it") << true;
    }
    void replacedFileReadAsItIsNow()
    {
        QFETCH(bool, whileReading);
        TestDatabase db;
        if (db.book().onServer())
            QSKIP("a file book's replacement");
        Connection &book = ModMain::DBConn();
        const QString path = db.book().file;
        const QString copy = path + QStringLiteral(".copy");
        book.execute(QStringLiteral("PRAGMA wal_checkpoint(TRUNCATE)"));
        QVERIFY(QFile::copy(path, copy));
        {
            // Another book with a row, to be put in the place of this one.
            Connection other;
            other.open(copy);
            other.execute(QStringLiteral("INSERT INTO 部门管理 VALUES ('行政部')"));
        }
        const auto replace = [&] {
            QCOMPARE(std::rename(QFile::encodeName(copy).constData(), QFile::encodeName(path).constData()), 0);
        };
        {
            Connection reader;
            reader.openReadOnlyBeside(book);
            QCOMPARE(Departments(reader), 0);
            if (whileReading)
                replace();
        }
        if (!whileReading)
            replace();
        Connection reader;
        reader.openReadOnlyBeside(book);
        QCOMPARE(Departments(reader), 1);
    }
};

KELVANE_TEST(TestBookReaders)
KELVANE_TEST(TestBookFileReaders)
KELVANE_TEST(TestBookServerReaders)
#include "tst_BookReaders.moc"
