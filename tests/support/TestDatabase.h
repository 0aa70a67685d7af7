#pragma once

#include <QDateTime>
#include <QList>
#include <QString>
#include <QTemporaryDir>
#include <QVariant>

#include "platform/BookLocation.h"

// The one day the tests know: the day of TestDatabase's clock.
inline const QDate ClockDate(2026, 12, 22);

// A fresh book in a temporary application folder, opened as DBConn, with
// the platform's end, clock and folder replaced by stand-ins. When
// KELVANE_TEST_SERVER names a server (a libpq connection string), the book is
// made there instead, in a schema of its own that goes with the fixture, and
// the folder's settings name it as the program's book.
class TestDatabase {
public:
    explicit TestDatabase(const QDateTime &now = QDateTime(ClockDate, QTime(9, 30)));
    ~TestDatabase();

    QString folder() const;
    // The book, wherever it is kept; the file's path for file books.
    BookLocation book() const;
    QString databasePath() const;
    static bool onServer();

    void execute(const QString &sql, const QVariantList &parameters = {});
    QList<QVariantList> rows(const QString &sql, const QVariantList &parameters = {});
    QVariant scalar(const QString &sql, const QVariantList &parameters = {});
    // A sign-in user stored with the hash form of the password.
    void addUser(const QString &name, const QString &password, const QString &rights);

    bool programEnded() const { return endStatus_ >= 0; }
    int endStatus() const { return endStatus_; }

private:
    QTemporaryDir dir_;
    BookLocation book_;
    QString schema_;
    int endStatus_ = -1;
};

// The engine code of a write refused because another connection held the
// book's write lock past the wait.
int BusyEngineCode();

// For behaviour of the book file itself (its bytes, its log, the file
// engine's tools), which a server book does not have.
#define SKIP_ON_SERVER()                                                                                          \
    do {                                                                                                          \
        if (TestDatabase::onServer())                                                                             \
            QSKIP("a behaviour of book files");                                                                   \
    } while (false)
