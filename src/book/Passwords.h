#pragma once

#include <QByteArray>
#include <QString>
#include <functional>

// The stored form of a password: Argon2id with a salt of its own, as
// "$argon2id$...". Any value without that marker is a legacy plain password.
// Both throw std::runtime_error, with a Chinese text for the operator, when
// the password library cannot start or has no memory for the hash.
QString HashPassWord(const QString &password);
bool CheckPassWord(const QString &storedValue, const QString &typedPassword);
bool IsHashForm(const QString &storedValue);

// Replaces HashPassWord's hashing (tests: one that fails as the library
// can); an empty function restores it.
using PasswordHashing = std::function<QString(const QString &password)>;
void SetPasswordHashing(PasswordHashing hashing);

// Keeps a typed secret in memory only as a keyed hash (a key drawn at random
// for each run), so it can be compared later but never read back.
class SecretFingerprint {
public:
    void set(const QString &secret);
    bool matches(const QString &typed) const;

private:
    QByteArray digest_;
};
