/*
 * Turns a clear text into a printable sealed string and back. Sealing joins nonce, ciphertext and
 * tag in that order, encodes them as base64 and puts the marker in front; opening cuts the same
 * three parts out again and decrypts. Both directions share one key, cached in the process and
 * read from the install settings, and only sealing may create it. Failures are thrown as
 * EOrvoException.
 */
#include "un_SecretBox.h"
#include "core/domain/un_Exceptions.h"
#include "core/session/un_InstallConfig.h"
#include <QByteArray>
#include <QMutex>
#include <QMutexLocker>
#include <memory>
#include <openssl/evp.h>
#include <openssl/rand.h>

namespace {
constexpr int kKeySize = 32;
constexpr int kNonceSize = 12;
constexpr int kTagSize = 16;
constexpr const char* kKeySetting = "Secrets/Key";

using CipherContext = std::unique_ptr<EVP_CIPHER_CTX, decltype(&EVP_CIPHER_CTX_free)>;

[[noreturn]] void Unreadable() { throw EOrvoException(QStringLiteral("A stored secret could not be read.")); }

QByteArray RandomBytes(int size)
{
    QByteArray bytes(size, Qt::Uninitialized);
    if (RAND_bytes(reinterpret_cast<unsigned char*>(bytes.data()), size) != 1)
        throw EOrvoException(QStringLiteral("No random bytes are available to seal a secret."));
    return bytes;
}

// The key of the settings file in use; tests point the folders elsewhere, so
// the cache is keyed by the file.
QByteArray InstallationKey(bool create)
{
    static QMutex mutex;
    static QString cachedFile;
    static QByteArray cachedKey;
    // Held across both the read and the write of the setting, so two threads sealing for the first
    // time agree on one key.
    QMutexLocker lock(&mutex);
    const QString file = TInstallConfig::FilePath();
    if (file == cachedFile && cachedKey.size() == kKeySize) return cachedKey;

    QByteArray key = QByteArray::fromBase64(TInstallConfig::Value(kKeySetting).toLatin1());
    if (key.size() != kKeySize) {
        // Opening passes false: a key made now could not decrypt anything sealed earlier, so the
        // caller gets an empty array and reports the secret unreadable.
        if (!create) return {};
        key = RandomBytes(kKeySize);
        TInstallConfig::SetValue(kKeySetting, QString::fromLatin1(key.toBase64()));
    }
    cachedFile = file;
    cachedKey = key;
    return key;
}

const unsigned char* Bytes(const QByteArray& b) { return reinterpret_cast<const unsigned char*>(b.constData()); }
} // namespace

bool TSecretBox::IsSealed(const QString& storedText) { return storedText.startsWith(QLatin1String(Marker)); }

QString TSecretBox::Seal(const QString& clearText)
{
    if (clearText.isEmpty()) return {};
    const QByteArray key = InstallationKey(true);
    // GCM needs a new nonce for each message under the same key. Equal texts therefore seal to
    // different strings and can't be matched by comparing them.
    const QByteArray nonce = RandomBytes(kNonceSize);
    const QByteArray plain = clearText.toUtf8();

    CipherContext ctx(EVP_CIPHER_CTX_new(), &EVP_CIPHER_CTX_free);
    QByteArray sealed = nonce;
    // A 3-byte text takes 12 + 3 + 16 = 31 bytes, which is 44 characters in base64.
    sealed.resize(kNonceSize + plain.size() + kTagSize);
    auto* out = reinterpret_cast<unsigned char*>(sealed.data()) + kNonceSize;
    int written = 0;
    int last = 0;
    if (!ctx || EVP_EncryptInit_ex(ctx.get(), EVP_aes_256_gcm(), nullptr, Bytes(key), Bytes(nonce)) != 1
        || EVP_EncryptUpdate(ctx.get(), out, &written, Bytes(plain), int(plain.size())) != 1
        || EVP_EncryptFinal_ex(ctx.get(), out + written, &last) != 1
        || EVP_CIPHER_CTX_ctrl(ctx.get(), EVP_CTRL_GCM_GET_TAG, kTagSize, out + written + last) != 1)
        throw EOrvoException(QStringLiteral("A secret could not be sealed."));
    return QLatin1String(Marker) + QString::fromLatin1(sealed.toBase64());
}

QString TSecretBox::Open(const QString& storedText)
{
    if (!IsSealed(storedText)) return storedText;
    const QByteArray sealed = QByteArray::fromBase64(storedText.mid(int(qstrlen(Marker))).toLatin1(),
                                                     QByteArray::AbortOnBase64DecodingErrors);
    // Bad base64 decodes to an empty array and is caught here too. Fewer than 12 + 16 = 28 bytes
    // would make the text size below negative.
    if (sealed.size() < kNonceSize + kTagSize) Unreadable();
    const QByteArray key = InstallationKey(false);
    if (key.isEmpty()) Unreadable();

    const int size = int(sealed.size()) - kNonceSize - kTagSize;
    const auto* in = Bytes(sealed);
    QByteArray tag = sealed.right(kTagSize);
    QByteArray plain(size, Qt::Uninitialized);
    auto* out = reinterpret_cast<unsigned char*>(plain.data());
    CipherContext ctx(EVP_CIPHER_CTX_new(), &EVP_CIPHER_CTX_free);
    int written = 0;
    int last = 0;
    // The tag has to be set before the final call, which checks it. Until that succeeds the
    // decrypted bytes are unverified and must not be returned.
    if (!ctx || EVP_DecryptInit_ex(ctx.get(), EVP_aes_256_gcm(), nullptr, Bytes(key), in) != 1
        || EVP_DecryptUpdate(ctx.get(), out, &written, in + kNonceSize, size) != 1
        || EVP_CIPHER_CTX_ctrl(ctx.get(), EVP_CTRL_GCM_SET_TAG, kTagSize, tag.data()) != 1
        || EVP_DecryptFinal_ex(ctx.get(), out + written, &last) != 1)
        Unreadable();
    return QString::fromUtf8(plain);
}
