#pragma once

#include <QDateTime>
#include <QList>
#include <QString>
#include <QTemporaryDir>
#include <QVariant>

// A fresh book in a temporary application folder, opened as DBConn, with
// the platform's end, clock and folder replaced by stand-ins.
class TestDatabase {
public:
    explicit TestDatabase(const QDateTime &now = QDateTime(QDate(2026, 12, 22), QTime(9, 30)));
    ~TestDatabase();

    QString folder() const;
    QString databasePath() const;

    void execute(const QString &sql, const QVariantList &parameters = {});
    QList<QVariantList> rows(const QString &sql, const QVariantList &parameters = {});
    QVariant scalar(const QString &sql, const QVariantList &parameters = {});
    // A sign-in user stored with the hash form of the password.
    void addUser(const QString &name, const QString &password, const QString &rights);

    bool programEnded() const { return endStatus_ >= 0; }
    int endStatus() const { return endStatus_; }

private:
    QTemporaryDir dir_;
    int endStatus_ = -1;
};
