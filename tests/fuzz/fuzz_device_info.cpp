// The camera's device-information answer and the firmware text inside it:
// whatever the camera sends, the readers give trimmed texts, and the
// version comparison is never true both ways.

#include "FuzzSupport.h"

#include "modules/binding/DeviceKinds.h"
#include "modules/update/FirmwareVersion.h"

#include <QJsonDocument>
#include <QJsonObject>

#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    fuzzSilenceQtMessages();
    const QByteArray bytes = fuzzBytes(data, size);

    const QJsonDocument document = QJsonDocument::fromJson(bytes);
    if (document.isObject()) {
        const NmbDeviceInfo info = parseNmbDeviceInfo(document.object());
        if (info.model != info.model.trimmed() || info.version != info.version.trimmed() ||
            info.sn != info.sn.trimmed())
            abort();
        (void)deviceKindForModel(info.model);
        const DeviceFirmware firmware = parseDeviceFirmware(info.version);
        (void)isNewerFirmware(firmware.version, firmware.date, QStringLiteral("1.0.0.5"), QStringLiteral("20240115"));
    }

    // The raw text as a firmware string, and two halves compared both ways.
    const QString text = QString::fromUtf8(bytes);
    (void)normalizeNmbDeviceId(text);
    const DeviceFirmware whole = parseDeviceFirmware(text);
    const qsizetype half = text.size() / 2;
    const DeviceFirmware left = parseDeviceFirmware(text.left(half));
    const DeviceFirmware right = parseDeviceFirmware(text.mid(half));
    if (isNewerFirmware(left.version, left.date, right.version, right.date) &&
        isNewerFirmware(right.version, right.date, left.version, left.date))
        abort();
    if (isNewerFirmware(whole.version, whole.date, whole.version, whole.date))
        abort();
    return 0;
}
