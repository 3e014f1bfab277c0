#include "modules/update/CloudStorage.h"

#include "app/AppSettings.h"

#include <QUrl>

QString normalizedStorageBaseUrl(const QString& text)
{
    QString trimmed = text.trimmed();
    while (trimmed.endsWith(QLatin1Char('/')))
        trimmed.chop(1);
    const QUrl url(trimmed, QUrl::StrictMode);
    if (!url.isValid() || url.scheme() != QLatin1String("https") || url.host().isEmpty() || !url.path().isEmpty() ||
        url.hasQuery() || url.hasFragment() || !url.userInfo().isEmpty())
        return {};
    return url.toString(QUrl::FullyEncoded);
}

QString cloudStorageBaseUrl()
{
    return normalizedStorageBaseUrl(
        AppSettings::instance().programValue(QStringLiteral("cloud/storageBaseUrl"), QString()).toString());
}

QString programUpdateFolder()
{
    return AppSettings::instance().isDebugMode() ? QStringLiteral("tessara/dev/windows")
                                                 : QStringLiteral("tessara/prod/windows");
}

QString firmwareUpdateFolder()
{
    return AppSettings::instance().isDebugMode() ? QStringLiteral("nimbrel/dev") : QStringLiteral("nimbrel/prod");
}

QString versionFilePath(const QDateTime& localTime)
{
    return QStringLiteral("/version.json?version=%1").arg(localTime.toString(QStringLiteral("yyyyMMddHHmmss")));
}

QString safeDownloadFileName(const QString& address)
{
    // The last segment as it is written, then decoded: an encoded "/" or
    // a backslash inside it must not split it into a path.
    const QString path = QUrl(address.trimmed()).path(QUrl::FullyEncoded);
    const QString name = QUrl::fromPercentEncoding(path.mid(path.lastIndexOf(QLatin1Char('/')) + 1).toUtf8());
    if (name.isEmpty() || name == QLatin1String(".") || name == QLatin1String(".."))
        return {};
    for (const QChar c : name) {
        if (c == QLatin1Char('/') || c == QLatin1Char('\\') || c == QLatin1Char('"') || c == QLatin1Char('\'') ||
            c.category() == QChar::Other_Control || c.category() == QChar::Other_Format)
            return {};
    }
    return name;
}
