#pragma once

// What the binding tests share: the camera addresses in the program
// settings and the camera simulator's device-information requests.

#include "app/AppSettings.h"

#include "support/CameraSimProcess.h"

#include <QJsonArray>
#include <QJsonObject>
#include <QSettings>

namespace bindingtest {

// Sets (or, with an empty value, removes) a key of "Tessara.exe.ini".
inline void setProgramValue(const QString& key, const QString& value)
{
    QSettings settings(AppSettings::instance().programSettingsFilePath(), QSettings::IniFormat);
    if (value.isEmpty())
        settings.remove(key);
    else
        settings.setValue(key, value);
    settings.sync();
}

inline void setCameraAddresses(const QString& usb, const QString& wifi)
{
    setProgramValue(QStringLiteral("device/deviceVirtualIp"), usb);
    setProgramValue(QStringLiteral("device/deviceWifiIp"), wifi);
}

// "127.0.0.1:<cgi port>", as the settings hold a camera on a free port.
inline QString addressOf(const tessara::test::CameraSimProcess& camera)
{
    return QStringLiteral("%1:%2").arg(camera.host()).arg(camera.cgiPort());
}

inline int deviceInfoRequests(tessara::test::CameraSimProcess& camera)
{
    int count = 0;
    for (const QJsonValue& request : camera.requests()) {
        if (request.toObject().value(QStringLiteral("path")).toString() ==
            QLatin1String("/cgi-bin/camnet/getdeviceinfo.cgi"))
            ++count;
    }
    return count;
}

inline bool setDeviceInfo(tessara::test::CameraSimProcess& camera, const QJsonObject& info)
{
    return camera.set(QJsonObject{{QStringLiteral("deviceInfo"), info}});
}

}  // namespace bindingtest
