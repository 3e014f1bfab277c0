/*
 * Text helpers that map model names to binding slots and bring camera ids into one comparable
 * spelling. The device-information parser passes its id through the normaliser, so an id from a
 * camera's reply can be compared directly with any other id normalised here.
 */
#include "modules/binding/DeviceKinds.h"

#include <QJsonObject>
#include <QJsonValue>

namespace {

const QLatin1String kFallbackPrefix("NMB-FALLBACK-");
const QLatin1String kTemporaryPrefix("NMB-TEMP-");
const QLatin1String kUnidentifiedPrefix("UNIDENTIFIED-NMB@");

QString trimmedText(const QJsonObject& object, const char* key)
{
    return object.value(QLatin1String(key)).toString().trimmed();
}

}  // namespace

QString deviceKindForModel(const QString& model)
{
    if (model == QLatin1String("PLX-100"))
        return QStringLiteral("plx");
    if (model == QLatin1String("NMB-100"))
        return QStringLiteral("nmb");
    if (model == QLatin1String("ORX-100") || model.startsWith(QLatin1String("Corbelle-")))
        return QStringLiteral("mobile");
    return {};
}

bool isFallbackNmbId(const QString& id)
{
    return id.startsWith(kFallbackPrefix);
}

bool isTemporaryNmbId(const QString& id)
{
    return id.startsWith(kTemporaryPrefix);
}

QString normalizeNmbDeviceId(const QString& text)
{
    const QString trimmed = text.trimmed();
    if (trimmed.isEmpty())
        return {};
    // Tested before upper-casing so that the rest of such an id keeps its case: "NMB-TEMP-ab"
    // stays as it is, while " a1b2 " becomes "A1B2".
    if (trimmed.startsWith(kFallbackPrefix) || trimmed.startsWith(kTemporaryPrefix) ||
        trimmed.startsWith(kUnidentifiedPrefix))
        return trimmed;
    return trimmed.toUpper();
}

NmbDeviceInfo parseNmbDeviceInfo(const QJsonObject& object)
{
    NmbDeviceInfo info;
    info.model = trimmedText(object, "model");
    info.version = trimmedText(object, "version");
    info.sn = trimmedText(object, "sn");
    QString mac = trimmedText(object, "macid");
    // A key that is present but blank counts as missing, so "macid": " " still falls through to
    // "macId".
    if (mac.isEmpty())
        mac = trimmedText(object, "macId");
    if (mac.isEmpty())
        mac = trimmedText(object, "mac");
    info.mac = normalizeNmbDeviceId(mac);
    return info;
}
