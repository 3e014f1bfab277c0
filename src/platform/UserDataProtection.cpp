/*
 * Encrypts small texts with AES-256-GCM under a key kept in a private file, and opens them again.
 * protect and unprotect both get the key through loadKey, which reads the file once and then keeps
 * the key in memory; only protect lets it make a new one. The stored text carries the nonce and
 * tag it needs, so nothing but the key file must survive between runs. Failures leave their reason
 * in m_lastError, which a successful protect or unprotect clears. Callers reach the shared object
 * through instance, which setInstance can redirect.
 */
#include "platform/UserDataProtection.h"

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>

#include <openssl/evp.h>
#include <openssl/rand.h>

#include <cerrno>
#include <cstring>
#include <memory>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace platform {

namespace {

// These sizes and the prefix below fix the stored format: unprotect cuts a value apart by them, so
// changing one makes existing values or key files unusable.
constexpr int kKeySize = 32;
constexpr int kNonceSize = 12;
constexpr int kTagSize = 16;
const QLatin1String kPrefix("tp1:");

// Not owned: whoever sets it keeps the object alive until it is replaced or reset to null.
UserDataProtection* g_override = nullptr;

// Reads errno, so it must run before another call can overwrite the value of the failed one.
QString systemError(const char* what)
{
    return QStringLiteral("%1: %2").arg(QLatin1String(what), QString::fromLocal8Bit(std::strerror(errno)));
}

// Frees the context on each way out of protect and unprotect, early returns included.
struct CipherContextDeleter
{
    void operator()(EVP_CIPHER_CTX* context) const { EVP_CIPHER_CTX_free(context); }
};
using CipherContext = std::unique_ptr<EVP_CIPHER_CTX, CipherContextDeleter>;

// Reads exactly the key from an open descriptor that passed the checks.
bool readAll(int fd, char* buffer, int size)
{
    // One read may deliver fewer bytes than asked, so it goes on from where it stopped. An
    // interrupted call is repeated; end of file before the full size is a failure.
    int done = 0;
    while (done < size) {
        const ssize_t n = ::read(fd, buffer + done, static_cast<size_t>(size - done));
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            return false;
        done += static_cast<int>(n);
    }
    return true;
}

// The counterpart of readAll: continues after partial writes and repeats interrupted ones, so true
// means that all bytes were handed to the system.
bool writeAll(int fd, const char* buffer, int size)
{
    int done = 0;
    while (done < size) {
        const ssize_t n = ::write(fd, buffer + done, static_cast<size_t>(size - done));
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            return false;
        done += static_cast<int>(n);
    }
    return true;
}

}  // namespace

// Looks at the prefix only; unprotect does the real checking.
bool UserDataProtection::isProtectedValue(const QString& stored)
{
    return stored.startsWith(kPrefix);
}

UserDataProtection& UserDataProtection::instance()
{
    if (g_override)
        return *g_override;
    // Built on the first call that finds no override, and kept until the process ends.
    static KeyFileDataProtection protection;
    return protection;
}

void UserDataProtection::setInstance(UserDataProtection* protection)
{
    g_override = protection;
}

// Constructing touches no file; the key is first looked for when a value is protected or opened.
KeyFileDataProtection::KeyFileDataProtection()
    : KeyFileDataProtection(defaultKeyFilePath())
{
}

KeyFileDataProtection::KeyFileDataProtection(const QString& keyFilePath)
    : m_keyFilePath(keyFilePath)
{
}

QString KeyFileDataProtection::defaultKeyFilePath()
{
    // Qt derives this folder from the application's and organization's names, so changing either
    // moves the key file and leaves older values without their key.
    return QStandardPaths::writableLocation(QStandardPaths::AppDataLocation) + QStringLiteral("/user_data.key");
}

// Three outcomes on disk: a good key file is read, a missing one is created if create is set, and
// an unsuitable one is replaced if create is set. Any other open error fails without touching the
// file.
bool KeyFileDataProtection::loadKey(bool create)
{
    // A full-sized key means it was loaded before; later changes to the file go unnoticed by this
    // object.
    if (m_key.size() == kKeySize)
        return true;
    if (m_keyFilePath.isEmpty()) {
        m_lastError = QStringLiteral("no key file path");
        return false;
    }
    const QByteArray path = QFile::encodeName(m_keyFilePath);

    // O_NOFOLLOW makes a symbolic link at this name fail to open, which ends in the error branch
    // below and not in a replacement. O_CLOEXEC keeps the descriptor out of programs the process
    // starts.
    const int fd = ::open(path.constData(), O_RDONLY | O_NOFOLLOW | O_CLOEXEC);
    if (fd >= 0) {
        struct stat info {};
        // fstat asks about the opened descriptor, so the checks hold for the very file that is
        // read, even if the name is given to another one meanwhile. Mode 0600 leaves no group or
        // other bits; 0640 leaves 0040 and is refused.
        const bool statOk = ::fstat(fd, &info) == 0;
        // Only a plain file of this user that nobody else may read or write
        // is trusted to hold the key.
        const bool trusted = statOk && S_ISREG(info.st_mode) && info.st_uid == ::geteuid()
                             && (info.st_mode & (S_IRWXG | S_IRWXO)) == 0 && info.st_size == kKeySize;
        QByteArray key(kKeySize, Qt::Uninitialized);
        const bool read = trusted && readAll(fd, key.data(), kKeySize);
        ::close(fd);
        if (read) {
            m_key = key;
            return true;
        }
        m_lastError = QStringLiteral("key file %1 is not a private key file of this user").arg(m_keyFilePath);
        if (!create)
            return false;
        // A key others could read protects nothing; values made with it
        // cannot be opened any more and the user signs in again.
        if (::unlink(path.constData()) != 0) {
            m_lastError = systemError("cannot replace the untrusted key file");
            return false;
        }
    } else if (errno != ENOENT) {
        m_lastError = systemError("cannot open the key file");
        return false;
    } else if (!create) {
        m_lastError = QStringLiteral("no key file");
        return false;
    }

    const QFileInfo fileInfo(m_keyFilePath);
    if (!QDir().mkpath(fileInfo.absolutePath())) {
        m_lastError = QStringLiteral("cannot create the folder of the key file");
        return false;
    }
    QByteArray key(kKeySize, Qt::Uninitialized);
    if (RAND_bytes(reinterpret_cast<unsigned char*>(key.data()), kKeySize) != 1) {
        m_lastError = QStringLiteral("no random bytes for a key");
        return false;
    }
    // The key is written completely into a private temporary file and then
    // linked under its name, so no process ever reads a partial key, and
    // when another process made one meanwhile, that one is used.
    QByteArray temp = path + ".XXXXXX";
    // The temporary file sits in the key's own folder because a hard link cannot cross file
    // systems.
    const int out = ::mkstemp(temp.data());
    if (out < 0) {
        m_lastError = systemError("cannot create the key file");
        return false;
    }
    // fsync comes before the link, so the final name is not given to a file whose content has yet
    // to reach the disk.
    const bool written = ::fchmod(out, S_IRUSR | S_IWUSR) == 0 && writeAll(out, key.constData(), kKeySize)
                         && ::fsync(out) == 0;
    ::close(out);
    if (!written) {
        m_lastError = systemError("cannot write the key file");
        ::unlink(temp.constData());
        return false;
    }
    // link fails with EEXIST when the name is taken, where rename would silently replace another
    // process's key and make its values unreadable.
    const int linked = ::link(temp.constData(), path.constData());
    // Saved because the unlink below may change errno.
    const int linkErrno = errno;
    ::unlink(temp.constData());
    if (linked != 0) {
        // Passing false ends the recursion after one step: the other process's key is read or the
        // call fails, but nothing is created again.
        if (linkErrno == EEXIST)
            return loadKey(false);
        errno = linkErrno;
        m_lastError = systemError("cannot store the key file");
        return false;
    }
    m_key = key;
    return true;
}

QString KeyFileDataProtection::protect(const QString& secret)
{
    if (!loadKey(true))
        return QString();

    const QByteArray plain = secret.toUtf8();
    // A fresh nonce for each value is vital: GCM loses its protection when a nonce repeats under
    // one key. It also makes the same secret give a different text each time.
    QByteArray nonce(kNonceSize, Qt::Uninitialized);
    if (RAND_bytes(reinterpret_cast<unsigned char*>(nonce.data()), kNonceSize) != 1) {
        m_lastError = QStringLiteral("no random bytes for a nonce");
        return QString();
    }
    const QByteArray aad = QByteArray(kPrefix.data(), kPrefix.size());

    CipherContext context(EVP_CIPHER_CTX_new());
    QByteArray cipher(plain.size(), Qt::Uninitialized);
    QByteArray tag(kTagSize, Qt::Uninitialized);
    int length = 0;
    int finalLength = 0;
    const auto* key = reinterpret_cast<const unsigned char*>(m_key.constData());
    const auto* iv = reinterpret_cast<const unsigned char*>(nonce.constData());
    // The order matters: the cipher is chosen first, then the nonce length, and only then are key
    // and nonce given. The associated data, passed with a null output, must precede the text, and
    // the tag exists only after the final step. The second update overwrites length, so it ends up
    // counting cipher text only.
    const bool ok =
        context && EVP_EncryptInit_ex(context.get(), EVP_aes_256_gcm(), nullptr, nullptr, nullptr) == 1
        && EVP_CIPHER_CTX_ctrl(context.get(), EVP_CTRL_GCM_SET_IVLEN, kNonceSize, nullptr) == 1
        && EVP_EncryptInit_ex(context.get(), nullptr, nullptr, key, iv) == 1
        && EVP_EncryptUpdate(context.get(), nullptr, &length, reinterpret_cast<const unsigned char*>(aad.constData()),
                             static_cast<int>(aad.size())) == 1
        && EVP_EncryptUpdate(context.get(), reinterpret_cast<unsigned char*>(cipher.data()), &length,
                             reinterpret_cast<const unsigned char*>(plain.constData()),
                             static_cast<int>(plain.size())) == 1
        && EVP_EncryptFinal_ex(context.get(), reinterpret_cast<unsigned char*>(cipher.data()) + length, &finalLength)
               == 1
        && EVP_CIPHER_CTX_ctrl(context.get(), EVP_CTRL_GCM_GET_TAG, kTagSize, tag.data()) == 1;
    if (!ok) {
        m_lastError = QStringLiteral("encryption failed");
        return QString();
    }
    cipher.truncate(length + finalLength);
    m_lastError.clear();
    // A 5-byte secret gives 12 + 5 + 16 = 33 bytes, thus 44 base64 characters and 48 with the
    // prefix.
    const QByteArray blob = nonce + cipher + tag;
    return kPrefix + QString::fromLatin1(blob.toBase64(QByteArray::Base64UrlEncoding | QByteArray::OmitTrailingEquals));
}

bool KeyFileDataProtection::unprotect(const QString& stored, QString* secret)
{
    if (!isProtectedValue(stored)) {
        m_lastError = QStringLiteral("not a protected value");
        return false;
    }
    // Without the abort option Qt would skip invalid characters, and a damaged text could pass as
    // a shorter value. Missing padding, as protect leaves it, is accepted.
    const auto decoded = QByteArray::fromBase64Encoding(stored.mid(kPrefix.size()).toLatin1(),
                                                        QByteArray::Base64UrlEncoding
                                                            | QByteArray::AbortOnBase64DecodingErrors);
    // 12 + 16 = 28 bytes is the least a value can have; the check keeps the length of the cipher
    // text below from going negative.
    if (!decoded || decoded.decoded.size() < kNonceSize + kTagSize) {
        m_lastError = QStringLiteral("malformed protected value");
        return false;
    }
    // Never creates a key here, as a new one could not open an existing value.
    if (!loadKey(false))
        return false;

    const QByteArray& blob = decoded.decoded;
    const QByteArray nonce = blob.left(kNonceSize);
    const QByteArray tag = blob.right(kTagSize);
    const QByteArray cipher = blob.mid(kNonceSize, blob.size() - kNonceSize - kTagSize);
    const QByteArray aad = QByteArray(kPrefix.data(), kPrefix.size());

    CipherContext context(EVP_CIPHER_CTX_new());
    QByteArray plain(cipher.size(), Qt::Uninitialized);
    // The OpenSSL call takes a pointer to non-const data, hence a copy.
    QByteArray tagCopy = tag;
    int length = 0;
    int finalLength = 0;
    const auto* key = reinterpret_cast<const unsigned char*>(m_key.constData());
    const auto* iv = reinterpret_cast<const unsigned char*>(nonce.constData());
    // Mirrors the steps of protect. The tag must be set before the final step, which compares it;
    // until that succeeds the decrypted bytes are unverified and must not be handed out.
    const bool ok =
        context && EVP_DecryptInit_ex(context.get(), EVP_aes_256_gcm(), nullptr, nullptr, nullptr) == 1
        && EVP_CIPHER_CTX_ctrl(context.get(), EVP_CTRL_GCM_SET_IVLEN, kNonceSize, nullptr) == 1
        && EVP_DecryptInit_ex(context.get(), nullptr, nullptr, key, iv) == 1
        && EVP_DecryptUpdate(context.get(), nullptr, &length, reinterpret_cast<const unsigned char*>(aad.constData()),
                             static_cast<int>(aad.size())) == 1
        && EVP_DecryptUpdate(context.get(), reinterpret_cast<unsigned char*>(plain.data()), &length,
                             reinterpret_cast<const unsigned char*>(cipher.constData()),
                             static_cast<int>(cipher.size())) == 1
        && EVP_CIPHER_CTX_ctrl(context.get(), EVP_CTRL_GCM_SET_TAG, kTagSize, tagCopy.data()) == 1
        && EVP_DecryptFinal_ex(context.get(), reinterpret_cast<unsigned char*>(plain.data()) + length, &finalLength)
               == 1;
    if (!ok) {
        m_lastError = QStringLiteral("the protected value was changed or made with another key");
        return false;
    }
    plain.truncate(length + finalLength);
    m_lastError.clear();
    // A null secret is allowed: the call then only tells whether the value opens.
    if (secret)
        *secret = QString::fromUtf8(plain);
    return true;
}

}  // namespace platform
