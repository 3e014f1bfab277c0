#pragma once

#include <QString>

class QJsonObject;

// Device kinds name the binding slot a device occupies on this PC (one bound
// device per kind): "nmb" for the eye imaging camera, "plx" for the light
// module, "mobile" for the phone models. Empty for an unknown model. The
// comparison is exact and case-sensitive.
QString deviceKindForModel(const QString& model);

// Camera ids that are not a stable hardware identity: a fallback id is never
// bound nor made the active camera; a temporary id is reached only through the
// USB fallback address. Both tests are case-sensitive prefix tests of the text
// as given.
bool isFallbackNmbId(const QString& id);
bool isTemporaryNmbId(const QString& id);

// Trimmed and upper-cased, except ids beginning with "NMB-FALLBACK-",
// "NMB-TEMP-" or "UNIDENTIFIED-NMB@", which are only trimmed.
QString normalizeNmbDeviceId(const QString& text);

// What the camera's page "cgi-bin/camnet/getdeviceinfo.cgi" tells of it; all
// texts trimmed, mac also normalised.
struct NmbDeviceInfo
{
    QString model;
    QString version;
    QString mac;
    QString sn;
};

// Reads "model", "version", "sn" and the device id from "macid", else
// "macId", else "mac" (a missing or non-string value reads as empty).
NmbDeviceInfo parseNmbDeviceInfo(const QJsonObject& object);
