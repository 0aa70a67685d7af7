#pragma once

#include <QByteArray>
#include <QString>

// The stored form of a password: Argon2id with a salt of its own, as
// "$argon2id$...". Any value without that marker is a legacy plain password.
QString HashPassWord(const QString &password);
bool CheckPassWord(const QString &storedValue, const QString &typedPassword);
bool IsHashForm(const QString &storedValue);

// Keeps a typed secret in memory only as a keyed hash (a key drawn at random
// for each run), so it can be compared later but never read back.
class SecretFingerprint {
public:
    void set(const QString &secret);
    bool matches(const QString &typed) const;

private:
    QByteArray digest_;
};
