/*
 * Stores passwords as Argon2id strings and checks typed ones against them, falling back to a plain
 * comparison where the stored value lacks the marker. Secrets kept in memory take another path:
 * SecretFingerprint runs both the kept and the typed text through Digest, whose key is shared by
 * the whole process. Each path into libsodium goes through InitialiseSodium first.
 */
#include "book/Passwords.h"

#include <sodium.h>
#include <stdexcept>

namespace {

const char HashMarker[] = "$argon2id$";

void InitialiseSodium()
{
    // sodium_init gives 0 at first success, 1 when already started and -1 on failure. The static
    // keeps a failure too: later calls throw without another try.
    static const bool ready = sodium_init() >= 0;
    if (!ready)
        throw std::runtime_error("密码库无法启动");
}

QByteArray Digest(const QString &secret)
{
    InitialiseSodium();
    // Drawn once, since a new key for each call would give equal secrets different digests.
    static const QByteArray key = [] {
        QByteArray k(crypto_generichash_KEYBYTES, Qt::Uninitialized);
        randombytes_buf(k.data(), size_t(k.size()));
        return k;
    }();
    const QByteArray utf8 = secret.toUtf8();
    QByteArray digest(crypto_generichash_BYTES, Qt::Uninitialized);
    crypto_generichash(reinterpret_cast<unsigned char *>(digest.data()), size_t(digest.size()),
                       reinterpret_cast<const unsigned char *>(utf8.constData()), size_t(utf8.size()),
                       reinterpret_cast<const unsigned char *>(key.constData()), size_t(key.size()));
    return digest;
}

PasswordHashing &ReplacedHashing()
{
    static PasswordHashing hashing;
    return hashing;
}

} // namespace

void SetPasswordHashing(PasswordHashing hashing)
{
    ReplacedHashing() = std::move(hashing);
}

QString HashPassWord(const QString &password)
{
    // An empty std::function tests false, so libsodium hashes until a replacement is set.
    if (ReplacedHashing())
        return ReplacedHashing()(password);
    InitialiseSodium();
    const QByteArray utf8 = password.toUtf8();
    char out[crypto_pwhash_STRBYTES];
    if (crypto_pwhash_str(out, utf8.constData(), size_t(utf8.size()), crypto_pwhash_OPSLIMIT_INTERACTIVE,
                          crypto_pwhash_MEMLIMIT_INTERACTIVE) != 0)
        throw std::runtime_error("内存不足，无法加密密码");
    return QString::fromLatin1(out);
}

bool IsHashForm(const QString &storedValue)
{
    return storedValue.startsWith(QLatin1String(HashMarker));
}

bool CheckPassWord(const QString &storedValue, const QString &typedPassword)
{
    if (!IsHashForm(storedValue))
        return storedValue == typedPassword;
    InitialiseSodium();
    const QByteArray stored = storedValue.toLatin1();
    const QByteArray typed = typedPassword.toUtf8();
    // The stored string carries its own salt and cost limits, so none are passed here.
    return crypto_pwhash_str_verify(stored.constData(), typed.constData(), size_t(typed.size())) == 0;
}

void SecretFingerprint::set(const QString &secret)
{
    digest_ = Digest(secret);
}

bool SecretFingerprint::matches(const QString &typed) const
{
    const QByteArray candidate = Digest(typed);
    // Before set there is no digest, and comparing zero bytes would succeed for any text; the
    // emptiness test prevents that.
    return !digest_.isEmpty() && sodium_memcmp(candidate.constData(), digest_.constData(), size_t(digest_.size())) == 0;
}
