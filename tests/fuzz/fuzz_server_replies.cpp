// The server's replies that the record readers of fuzz_records do not take:
// device bindings, backups, archives and their tasks, a media object of an
// exam and a patient as the services read them, and the file name of a
// download's Content-Disposition header. Each reader is given the reply's
// "data" (the envelope's payload) and the reply itself, whatever their
// types; a list reader runs over every page shape the input holds.

#include "FuzzSupport.h"

#include "modules/backup/BackupReplies.h"
#include "modules/backup/BackupServiceDataSource.h"
#include "modules/binding/BindingReplies.h"
#include "services/MediaPaths.h"
#include "services/ServerRecords.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

#include <cstdlib>

namespace {

void readBackupReplies(const QJsonValue& data)
{
    (void)backupReplyInt64(data);
    (void)backupListFromJson(data, 0);
    (void)backupSettingsFromJson(data);
    (void)backupTaskFromJson(data);
    (void)backupTaskProgressFromJson(data);
    (void)archiveExportFromJson(data);
    (void)archiveHistoryFromJson(data, 0);
    (void)archivePreviewFromJson(data);
    (void)archiveProgressFromJson(data);
}

void readBindingReplies(const QJsonObject& data)
{
    (void)deviceBindingFromJson(data);
    (void)bindingStatusFromJson(data);
    (void)bindableDeviceFromJson(data);
    (void)deviceBindingsFromJson(data);
    (void)bindableDevicesFromJson(data);
    (void)bindingStatusesFromJson(data);
}

void readRecords(const QJsonObject& object)
{
    (void)patientFromServerRecord(object);
    for (const int kind : {int(MediaKindImage), int(MediaKindVideo), int(MediaKindAudio), 7}) {
        const ExamItemEntity item = examItemFromServerMedia(object, kind, QStringLiteral("E"));
        // Whatever name the server gives, the file stays in its folder.
        const QString path = item.itemLocalPath();
        if (!path.startsWith(QLatin1String("E/")) || path.contains(QLatin1String("/../"))
            || path.endsWith(QLatin1String("/..")) || path.count(QLatin1Char('/')) != 3)
            abort();
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    fuzzSilenceQtMessages();
    const QByteArray bytes = fuzzBytes(data, size);
    (void)BackupServiceDataSource::fileNameFromContentDisposition(QString::fromUtf8(bytes));
    const QJsonDocument document = QJsonDocument::fromJson(bytes);
    const QJsonValue whole = document.isArray() ? QJsonValue(document.array()) : QJsonValue(document.object());
    readBackupReplies(whole);
    if (!document.isObject())
        return 0;
    const QJsonObject reply = document.object();
    const QJsonValue payload = reply.value(QStringLiteral("data"));
    readBackupReplies(payload);
    readBindingReplies(reply);
    readBindingReplies(payload.toObject());
    readRecords(reply);
    readRecords(payload.toObject());
    return 0;
}
