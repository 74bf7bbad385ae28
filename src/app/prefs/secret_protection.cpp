/*
 * Turns a credential into marked text that can sit in the preference file, and back again. On the
 * way in, the installation key is read or made, the UTF-8 text is sealed under it, and the result
 * is written as the marker followed by Base64. The way back takes the same steps in reverse but
 * never makes a key, since a new one could not open what an earlier one sealed. The helpers share
 * no state in memory: the key file is read for each operation, and a failure at any step travels
 * up as none.
 */
#include "prefs/secret_protection.h"

#include "util/app_paths.h"
#include "util/logger.h"
#include "util/save_to_file.h"

#include <QByteArray>
#include <QDir>
#include <QFile>

#include <openssl/evp.h>
#include <openssl/rand.h>

#include <memory>

namespace {
const QString kMarker = QStringLiteral("lqenc1:");
const QString kKeyFileName = QStringLiteral("secret.key");
// AES-256 takes exactly 32 key bytes and OpenSSL gets only a pointer, so readKeyFile() checks the
// length before a key is used.
constexpr int kKeySize = 32;
constexpr int kNonceSize = 12;
constexpr int kTagSize = 16;

using CipherContext = std::unique_ptr<EVP_CIPHER_CTX, decltype(&EVP_CIPHER_CTX_free)>;

// The deleter frees the context on every early return; a failed allocation gives an empty pointer,
// which the callers test.
CipherContext newContext()
{
    return CipherContext(EVP_CIPHER_CTX_new(), &EVP_CIPHER_CTX_free);
}

const unsigned char *bytes(const QByteArray &data)
{
    return reinterpret_cast<const unsigned char *>(data.constData());
}

// The writable overload goes through data(), which detaches a shared QByteArray, so OpenSSL never
// writes into another holder's bytes.
unsigned char *bytes(QByteArray &data)
{
    return reinterpret_cast<unsigned char *>(data.data());
}

// An empty result means the random generator failed, which is why callers test isEmpty() and must
// ask for more than zero bytes.
QByteArray randomBytes(int size)
{
    QByteArray out(size, Qt::Uninitialized);
    if (RAND_bytes(bytes(out), size) != 1)
        return {};
    return out;
}

// None stands both for a file that cannot be opened and for one of the wrong length; only the
// second is logged.
std::optional<QByteArray> readKeyFile(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return std::nullopt;
    const QByteArray key = file.readAll();
    if (key.size() != kKeySize) {
        Logger::d(QStringLiteral("Secret key file damaged: ") + path);
        return std::nullopt;
    }
    return key;
}

// The key file is the user's alone (saveToFile narrows it before the key is written).
std::optional<QByteArray> createKeyFile(const QString &path)
{
    const QByteArray key = randomBytes(kKeySize);
    if (key.isEmpty())
        return std::nullopt;
    // A file found here is one that readKeyFile() did not accept. It is kept under another name
    // rather than overwritten, and an earlier ".broken" file goes first because QFile::rename()
    // does not replace an existing target.
    if (QFile::exists(path)) {
        const QString aside = path + QStringLiteral(".broken");
        QFile::remove(aside);
        QFile::rename(path, aside);
    }
    if (const std::optional<QString> error = saveToFile(path, key)) {
        Logger::d(QStringLiteral("Secret key file not writable: ") + path + QStringLiteral(": ") + *error);
        return std::nullopt;
    }
    return key;
}

// Read on every use (the values are read rarely), so the key always belongs to the data
// folder in use.
std::optional<QByteArray> installationKey(bool createWhenMissing)
{
    const QString path = SecretProtection::keyFilePath();
    std::optional<QByteArray> key = readKeyFile(path);
    if (!key && createWhenMissing)
        key = createKeyFile(path);
    return key;
}

// Returns nonce, cipher text and tag in one array, the layout decrypt() cuts apart. The nonce is
// drawn anew for each call because GCM must not see the same nonce twice under one key. Five bytes
// of text give 12 + 5 + 16 = 33 bytes, which protect() turns into 44 Base64 characters after the
// 7-character marker.
std::optional<QByteArray> encrypt(const QByteArray &key, const QByteArray &plain)
{
    const QByteArray nonce = randomBytes(kNonceSize);
    CipherContext ctx = newContext();
    if (nonce.isEmpty() || !ctx)
        return std::nullopt;
    QByteArray cipher(plain.size(), Qt::Uninitialized);
    QByteArray tag(kTagSize, Qt::Uninitialized);
    int written = 0;
    int finalWritten = 0;
    // The order matters: the cipher is chosen first without a key so that the nonce length can be
    // set, then key and nonce follow, and the tag can be fetched only after the final step.
    if (EVP_EncryptInit_ex(ctx.get(), EVP_aes_256_gcm(), nullptr, nullptr, nullptr) != 1
        || EVP_CIPHER_CTX_ctrl(ctx.get(), EVP_CTRL_GCM_SET_IVLEN, kNonceSize, nullptr) != 1
        || EVP_EncryptInit_ex(ctx.get(), nullptr, nullptr, bytes(key), bytes(nonce)) != 1
        || EVP_EncryptUpdate(ctx.get(), bytes(cipher), &written, bytes(plain), int(plain.size())) != 1
        || EVP_EncryptFinal_ex(ctx.get(), bytes(cipher) + written, &finalWritten) != 1
        || EVP_CIPHER_CTX_ctrl(ctx.get(), EVP_CTRL_GCM_GET_TAG, kTagSize, bytes(tag)) != 1)
        return std::nullopt;
    cipher.truncate(written + finalWritten);
    return nonce + cipher + tag;
}

std::optional<QByteArray> decrypt(const QByteArray &key, const QByteArray &sealed)
{
    // Anything under 28 bytes cannot hold a nonce and a tag, and the length computed for the
    // cipher text would be negative. Exactly 28 bytes is the sealed form of an empty text.
    if (sealed.size() < kNonceSize + kTagSize)
        return std::nullopt;
    const QByteArray nonce = sealed.left(kNonceSize);
    const QByteArray cipher = sealed.mid(kNonceSize, sealed.size() - kNonceSize - kTagSize);
    QByteArray tag = sealed.right(kTagSize);
    CipherContext ctx = newContext();
    if (!ctx)
        return std::nullopt;
    QByteArray plain(cipher.size(), Qt::Uninitialized);
    int written = 0;
    int finalWritten = 0;
    // The tag has to be set before the final step, which compares it. A wrong key or a changed
    // byte makes that step fail, and the bytes already decrypted are dropped instead of returned.
    if (EVP_DecryptInit_ex(ctx.get(), EVP_aes_256_gcm(), nullptr, nullptr, nullptr) != 1
        || EVP_CIPHER_CTX_ctrl(ctx.get(), EVP_CTRL_GCM_SET_IVLEN, kNonceSize, nullptr) != 1
        || EVP_DecryptInit_ex(ctx.get(), nullptr, nullptr, bytes(key), bytes(nonce)) != 1
        || EVP_DecryptUpdate(ctx.get(), bytes(plain), &written, bytes(cipher), int(cipher.size())) != 1
        || EVP_CIPHER_CTX_ctrl(ctx.get(), EVP_CTRL_GCM_SET_TAG, kTagSize, bytes(tag)) != 1
        || EVP_DecryptFinal_ex(ctx.get(), bytes(plain) + written, &finalWritten) != 1)
        return std::nullopt;
    plain.truncate(written + finalWritten);
    return plain;
}
} // namespace

QString SecretProtection::keyFilePath()
{
    return QDir(getWindowsAppDataPath()).filePath(kKeyFileName);
}

bool SecretProtection::isProtected(const QString &stored)
{
    return stored.startsWith(kMarker);
}

std::optional<QString> SecretProtection::protect(const QString &plain)
{
    // Handled before the key is touched, so a credential can be cleared even when no key can be
    // read or made.
    if (plain.isEmpty())
        return QString();
    const std::optional<QByteArray> key = installationKey(true);
    const std::optional<QByteArray> sealed = key ? encrypt(*key, plain.toUtf8()) : std::nullopt;
    if (!sealed) {
        Logger::d(QStringLiteral("Could not protect a secret"));
        return std::nullopt;
    }
    return kMarker + QString::fromLatin1(sealed->toBase64());
}

std::optional<QString> SecretProtection::unprotect(const QString &stored)
{
    if (!isProtected(stored))
        return stored;
    // By default fromBase64() skips characters it does not know instead of failing, so damaged
    // text is caught later by the length and tag checks in decrypt().
    const QByteArray sealed = QByteArray::fromBase64(stored.mid(kMarker.size()).toLatin1());
    const std::optional<QByteArray> key = installationKey(false);
    const std::optional<QByteArray> plain = key ? decrypt(*key, sealed) : std::nullopt;
    if (!plain) {
        Logger::d(QStringLiteral("A protected secret could not be decrypted"));
        return std::nullopt;
    }
    return QString::fromUtf8(*plain);
}
