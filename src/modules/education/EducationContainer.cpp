#include "modules/education/EducationContainer.h"

#include <QFile>

#include <openssl/evp.h>

#include <cstring>
#include <limits>

namespace {

constexpr char kMagic[4] = {'P', 'E', '0', '1'};
constexpr int kDigestSize = 32;
constexpr int kKeySize = 32;

// 29 printable characters and three zero bytes.
constexpr unsigned char kKey[kKeySize] = {'T', 'e', 's', 's', 'a', 'r', 'a', '-', 'e', 'd', 'u',
                                          '-', 'c', 'a', 'c', 'h', 'e', '-', 'k', 'e', 'y', '-',
                                          '2', '0', '2', '4', '-', 'v', '1', 0,   0,   0};

QByteArray sha256(const char* data, qint64 size)
{
    QByteArray digest(kDigestSize, '\0');
    unsigned int length = 0;
    if (EVP_Digest(data, static_cast<size_t>(size), reinterpret_cast<unsigned char*>(digest.data()), &length,
                   EVP_sha256(), nullptr) != 1
        || length != kDigestSize)
        return QByteArray();
    return digest;
}

// The unbounded form of the range scramble, for whole payloads.
void scrambleFrom(char* data, qint64 count, qint64 position)
{
    auto* bytes = reinterpret_cast<unsigned char*>(data);
    qint64 i = 0;
    // Head up to a key boundary, then whole keys eight bytes at a time.
    while (i < count && ((position + i) % kKeySize) != 0) {
        bytes[i] ^= kKey[(position + i) % kKeySize];
        ++i;
    }
    quint64 words[kKeySize / 8];
    std::memcpy(words, kKey, kKeySize);
    for (; i + kKeySize <= count; i += kKeySize) {
        quint64 block[kKeySize / 8];
        std::memcpy(block, bytes + i, kKeySize);
        for (int w = 0; w < kKeySize / 8; ++w)
            block[w] ^= words[w];
        std::memcpy(bytes + i, block, kKeySize);
    }
    for (; i < count; ++i)
        bytes[i] ^= kKey[(position + i) % kKeySize];
}

}  // namespace

QByteArray scrambleEducationBytes(const QByteArray& bytes)
{
    QByteArray out = bytes;
    if (!out.isEmpty())
        scrambleFrom(out.data(), out.size(), 0);
    return out;
}

void scrambleEducationRange(char* data, qint32 count, qint64 position)
{
    if (!data || count <= 0 || position < 0)
        return;
    scrambleFrom(data, count, position);
}

QByteArray packEducationContainer(const QByteArray& plain)
{
    QByteArray out;
    out.reserve(kEducationContainerHeaderSize + plain.size());
    out.append(kMagic, 4);
    out.append(sha256(plain.constData(), plain.size()));
    out.append(plain);
    scrambleFrom(out.data() + kEducationContainerHeaderSize, plain.size(), 0);
    return out;
}

namespace {

// Unscrambles and hashes the payload slice by slice while `fill` brings each
// slice into place, so every slice is hashed while it is still in the cache.
template<typename Fill>
QByteArray unpackSlices(qint64 size, const char* storedDigest, Fill fill)
{
    QByteArray plain(size, Qt::Uninitialized);
    EVP_MD_CTX* context = EVP_MD_CTX_new();
    if (!context || EVP_DigestInit_ex(context, EVP_sha256(), nullptr) != 1) {
        EVP_MD_CTX_free(context);
        return QByteArray();
    }
    constexpr qint64 kSlice = 256 * 1024;
    bool ok = true;
    for (qint64 at = 0; at < size && ok; at += kSlice) {
        const qint64 count = qMin(kSlice, size - at);
        ok = fill(plain.data() + at, at, count);
        if (ok) {
            scrambleFrom(plain.data() + at, count, at);
            ok = EVP_DigestUpdate(context, plain.constData() + at, size_t(count)) == 1;
        }
    }
    unsigned char digest[kDigestSize];
    unsigned int length = 0;
    ok = ok && EVP_DigestFinal_ex(context, digest, &length) == 1 && length == kDigestSize;
    EVP_MD_CTX_free(context);
    if (!ok || std::memcmp(digest, storedDigest, kDigestSize) != 0)
        return QByteArray();
    return plain;
}

}  // namespace

QByteArray unpackEducationContainer(const QByteArray& container)
{
    if (container.size() < kEducationContainerHeaderSize || !isEducationContainer(container))
        return QByteArray();
    const char* payload = container.constData() + kEducationContainerHeaderSize;
    return unpackSlices(container.size() - kEducationContainerHeaderSize, container.constData() + 4,
                        [payload](char* to, qint64 at, qint64 count) {
                            std::memcpy(to, payload + at, size_t(count));
                            return true;
                        });
}

QByteArray readEducationContainerFile(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly | QIODevice::Unbuffered))
        return QByteArray();
    const qint64 size = file.size() - kEducationContainerHeaderSize;
    char header[kEducationContainerHeaderSize];
    if (size < 0 || file.read(header, kEducationContainerHeaderSize) != kEducationContainerHeaderSize
        || std::memcmp(header, kMagic, 4) != 0)
        return QByteArray();
    return unpackSlices(size, header + 4, [&file](char* to, qint64, qint64 count) {
        return file.read(to, count) == count;
    });
}

bool isEducationContainer(const QByteArray& bytes)
{
    return bytes.size() >= 4 && std::memcmp(bytes.constData(), kMagic, 4) == 0;
}

EducationDecryptingDevice::EducationDecryptingDevice(const QString& containerPath, QObject* parent)
    : QIODevice(parent), m_file(containerPath)
{
}

EducationDecryptingDevice::~EducationDecryptingDevice()
{
    if (isOpen())
        close();
    m_file.close();
}

bool EducationDecryptingDevice::openContainer()
{
    if (!m_file.open(QIODevice::ReadOnly))
        return false;
    const qint64 fileSize = m_file.size();
    if (fileSize < kEducationContainerHeaderSize || !isEducationContainer(m_file.read(4))) {
        m_file.close();
        return false;
    }
    m_payloadSize = fileSize - kEducationContainerHeaderSize;
    // Unbuffered, so that pos() inside readData is the position asked for.
    if (!QIODevice::open(QIODevice::ReadOnly | QIODevice::Unbuffered)) {
        m_file.close();
        m_payloadSize = 0;
        return false;
    }
    return seek(0);
}

qint64 EducationDecryptingDevice::size() const { return m_payloadSize; }

bool EducationDecryptingDevice::seek(qint64 position)
{
    if (position < 0 || position > m_payloadSize)
        return false;
    return QIODevice::seek(position);
}

qint64 EducationDecryptingDevice::readData(char* data, qint64 maxSize)
{
    if (!data || maxSize <= 0)
        return -1;
    const qint64 position = pos();
    if (position >= m_payloadSize)
        return 0;
    if (!m_file.seek(position + kEducationContainerHeaderSize))
        return -1;
    // One slice per read stays within the 32-bit count of the range scramble.
    const qint64 wanted = qMin<qint64>(qMin(maxSize, m_payloadSize - position), std::numeric_limits<qint32>::max());
    const qint64 got = m_file.read(data, wanted);
    if (got > 0)
        scrambleEducationRange(data, static_cast<qint32>(got), position);
    return got;
}

qint64 EducationDecryptingDevice::writeData(const char*, qint64) { return -1; }
