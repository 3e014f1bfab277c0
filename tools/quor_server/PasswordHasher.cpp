/*
 * Turns a password into one self-describing text and checks a password against such a text. hash
 * writes the iteration count and salt beside the key, and verify reads them back to derive the key
 * again, so both must use the same digest, key length and field order.
 */
#include "quor_server/PasswordHasher.h"

#include <QCryptographicHash>
#include <QPasswordDigestor>
#include <QRandomGenerator>
#include <QStringList>

namespace quorserver::PasswordHasher {

namespace {
const quint64 kKeyLength = 32;
const int kSaltLength = 16;

// Looks at all bytes even after a difference, so the time taken does not show where the two first
// differ.
bool constantTimeEquals(const QByteArray& a, const QByteArray& b)
{
    if (a.size() != b.size())
        return false;
    unsigned char diff = 0;
    for (qsizetype i = 0; i < a.size(); ++i)
        diff |= static_cast<unsigned char>(a.at(i) ^ b.at(i));
    return diff == 0;
}
}  // namespace

QString hash(const QString& password, int iterations)
{
    QByteArray salt(kSaltLength, Qt::Uninitialized);
    // Fills the salt as four 32-bit numbers, so kSaltLength has to stay a multiple of 4.
    QRandomGenerator::system()->fillRange(reinterpret_cast<quint32*>(salt.data()), kSaltLength / 4);
    const QByteArray key = QPasswordDigestor::deriveKeyPbkdf2(QCryptographicHash::Sha256, password.toUtf8(), salt,
                                                              iterations, kKeyLength);
    // Base64 text contains no '$', so verify can split at it and get exactly four fields.
    return QStringLiteral("pbkdf2-sha256$%1$%2$%3")
        .arg(iterations)
        .arg(QString::fromLatin1(salt.toBase64()), QString::fromLatin1(key.toBase64()));
}

bool verify(const QString& password, const QString& stored)
{
    const QStringList parts = stored.split(QLatin1Char('$'));
    if (parts.size() != 4 || parts.at(0) != QLatin1String("pbkdf2-sha256"))
        return false;
    bool ok = false;
    const int iterations = parts.at(1).toInt(&ok);
    if (!ok || iterations < 1)
        return false;
    const QByteArray salt = QByteArray::fromBase64(parts.at(2).toLatin1());
    const QByteArray expected = QByteArray::fromBase64(parts.at(3).toLatin1());
    if (salt.isEmpty() || expected.size() != qsizetype(kKeyLength))
        return false;
    const QByteArray key = QPasswordDigestor::deriveKeyPbkdf2(QCryptographicHash::Sha256, password.toUtf8(), salt,
                                                              iterations, kKeyLength);
    return constantTimeEquals(key, expected);
}

}  // namespace quorserver::PasswordHasher
