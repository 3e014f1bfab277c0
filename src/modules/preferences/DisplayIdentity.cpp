/*
 * Builds a repeatable key and a readable label for a display. The key hashes one identity text,
 * made from the first source that is not blank, and the label joins a name with the screen's size.
 */
#include "modules/preferences/DisplayIdentity.h"

#include <QCryptographicHash>
#include <QScreen>

QString displayKey(const QString& manufacturer, const QString& model, const QString& serialNumber,
                   const QString& devicePath, const QString& screenName)
{
    // Differences in case or outer spaces must not give the same display a second key.
    const auto clean = [](const QString& text) { return text.trimmed().toLower(); };
    const QString maker = clean(manufacturer);
    const QString product = clean(model);
    const QString serial = clean(serialNumber);
    const QString path = clean(devicePath);
    QString identity;
    // The prefix names the source, so a path and a serial number with equal text still hash
    // differently. A display with a serial number ignores its path.
    if (!serial.isEmpty())
        identity = QStringLiteral("serial|%1|%2|%3").arg(maker, product, serial);
    else if (!path.isEmpty())
        identity = QStringLiteral("path|%1").arg(path);
    else
        identity = QStringLiteral("screen|%1|%2|%3").arg(maker, product, clean(screenName));
    const QByteArray digest = QCryptographicHash::hash(identity.toUtf8(), QCryptographicHash::Sha256).toHex();
    return QStringLiteral("v2:") + QString::fromLatin1(digest);
}

QString displayLabel(const QScreen* screen, const QString& friendlyName)
{
    if (!screen)
        return QString();
    const QString base = screen->name().isEmpty() ? QStringLiteral("Display") : screen->name();
    const QString friendly = friendlyName.trimmed();
    const QString label = friendly.isEmpty() ? base : friendly;
    const QRect geometry = screen->geometry();
    return QStringLiteral("%1 (%2x%3)").arg(label).arg(geometry.width()).arg(geometry.height());
}
