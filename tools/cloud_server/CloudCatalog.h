#pragma once

// What the cloud stand-in and the local server stand-in share about patient
// education: the client token that the local server mints and the cloud
// checks, the signed file addresses, and the catalog folder both list from.
// Header only and Qt Core only, so that QuorServer links nothing of the
// cloud program.

#include <QByteArray>
#include <QCryptographicHash>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QMessageAuthenticationCode>
#include <QString>
#include <QUrlQuery>

namespace cloudcatalog {

inline QByteArray mac(const QByteArray& secret, const QByteArray& message)
{
    return QMessageAuthenticationCode::hash(message, secret, QCryptographicHash::Sha256).toHex();
}

// Constant-time comparison of two texts of hex digits.
inline bool sameMac(const QByteArray& a, const QByteArray& b)
{
    if (a.size() != b.size())
        return false;
    unsigned char diff = 0;
    for (qsizetype i = 0; i < a.size(); ++i)
        diff |= static_cast<unsigned char>(a.at(i) ^ b.at(i));
    return diff == 0;
}

// "<orgUid>.<expiry seconds since 1970>.<mac>"; orgUid holds no ".".
inline QString mintClientToken(const QByteArray& secret, const QString& orgUid, qint64 expiresAt)
{
    const QByteArray body = orgUid.toLatin1() + '.' + QByteArray::number(expiresAt);
    return QString::fromLatin1(body + '.' + mac(secret, "token:" + body));
}

inline bool verifyClientToken(const QByteArray& secret, const QString& token, qint64 now)
{
    const QList<QByteArray> parts = token.toLatin1().split('.');
    if (secret.isEmpty() || parts.size() != 3)
        return false;
    bool ok = false;
    const qint64 expiresAt = parts.at(1).toLongLong(&ok);
    if (!ok || expiresAt <= now)
        return false;
    return sameMac(parts.at(2), mac(secret, "token:" + parts.at(0) + '.' + parts.at(1)));
}

inline QString orgUidFor(const QString& orgName)
{
    return QString::fromLatin1(QCryptographicHash::hash(orgName.toUtf8(), QCryptographicHash::Sha256).toHex().left(16));
}

// A file name of the catalog folder's "files": no separators, no leading dot.
inline bool isPlainFileName(const QString& name)
{
    return !name.isEmpty() && !name.startsWith(QLatin1Char('.')) && !name.contains(QLatin1Char('/'))
        && !name.contains(QLatin1Char('\\'));
}

inline QString filePath(const QString& name) { return QStringLiteral("/files/") + name; }

// The query that signs a file path until `expiresAt`.
inline QString signedQuery(const QByteArray& secret, const QString& path, qint64 expiresAt)
{
    const QByteArray message = "file:" + path.toUtf8() + ':' + QByteArray::number(expiresAt);
    return QStringLiteral("expires=%1&signature=%2").arg(expiresAt).arg(QString::fromLatin1(mac(secret, message)));
}

enum class SignatureCheck { Valid, Expired, Invalid };

inline SignatureCheck checkSignature(const QByteArray& secret, const QString& path, const QUrlQuery& query, qint64 now)
{
    bool ok = false;
    const qint64 expiresAt = query.queryItemValue(QStringLiteral("expires")).toLongLong(&ok);
    const QByteArray given = query.queryItemValue(QStringLiteral("signature")).toLatin1();
    const QByteArray message = "file:" + path.toUtf8() + ':' + QByteArray::number(expiresAt);
    if (!ok || secret.isEmpty() || !sameMac(given, mac(secret, message)))
        return SignatureCheck::Invalid;
    return expiresAt > now ? SignatureCheck::Valid : SignatureCheck::Expired;
}

inline QString expiryText(qint64 expiresAt)
{
    return QDateTime::fromSecsSinceEpoch(expiresAt, Qt::UTC).toString(Qt::ISODate);
}

// The materials of "<folder>/catalog.json" ({"materials": [...]}, each with
// the record's texts and "coverFile" / "contentFile" naming files of
// "<folder>/files"), as the catalog calls answer them: sizes taken from the
// files unless the entry declares its own, addresses signed under `baseUrl`
// for `lifetime` seconds from `now`.
inline QJsonArray catalogMaterials(const QString& folder, const QString& baseUrl, const QByteArray& secret,
                                   qint64 lifetime, qint64 now)
{
    QFile file(folder + QStringLiteral("/catalog.json"));
    if (!file.open(QIODevice::ReadOnly))
        return QJsonArray();
    const QJsonArray entries = QJsonDocument::fromJson(file.readAll()).object().value(QStringLiteral("materials")).toArray();
    QString base = baseUrl;
    while (base.endsWith(QLatin1Char('/')))
        base.chop(1);
    const qint64 expiresAt = now + lifetime;
    QJsonArray out;
    for (const QJsonValue& value : entries) {
        QJsonObject entry = value.toObject();
        for (const char* kind : {"cover", "content"}) {
            const QString key = QLatin1String(kind);
            const QString name = entry.take(key + QStringLiteral("File")).toString();
            if (!isPlainFileName(name))
                continue;
            entry.insert(key + QStringLiteral("FileName"), name);
            const QString sizeKey = key + QStringLiteral("FileSize");
            if (!entry.contains(sizeKey))
                entry.insert(sizeKey, QFileInfo(folder + QStringLiteral("/files/") + name).size());
            const QString path = filePath(name);
            entry.insert(key + QStringLiteral("Url"), base + path + QLatin1Char('?') + signedQuery(secret, path, expiresAt));
            entry.insert(key + QStringLiteral("UrlExpiresAt"), expiryText(expiresAt));
        }
        out.append(entry);
    }
    return out;
}

}  // namespace cloudcatalog
