// Records as the server sends them: patients, exams, media, templates,
// favourites, captures and the hospital's details. Whatever the object
// holds, every reader takes it without crashing, and a record read back from
// its own JSON form is the same record (what is stored and pushed again).
// The server's capability list and not-found answers are read here too.

#include "FuzzSupport.h"

#include "database/SyncServerReplies.h"
#include "database/entities/CaptureEntity.h"
#include "database/entities/ExamEntity.h"
#include "database/entities/ExamItemEntity.h"
#include "database/entities/FavoriteEntity.h"
#include "database/entities/HospitalInfoEntity.h"
#include "database/entities/PatientEntity.h"
#include "database/entities/TemplateEntity.h"

#include <QJsonDocument>
#include <QJsonObject>

#include <cstdlib>

namespace {

template <typename T>
void readRecord(const QJsonObject& object)
{
    T record;
    record.fromJson(object);
    (void)record.isValid();
    (void)record.validationErrors();
    const QJsonObject once = record.toJson();
    T again;
    again.fromJson(once);
    if (again.toJson() != once)
        abort();
    T fromMap;
    fromMap.fromVariantMap(object.toVariantMap());
    (void)fromMap.toVariantMap();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    fuzzSilenceQtMessages();
    const QJsonDocument document = QJsonDocument::fromJson(fuzzBytes(data, size));
    (void)quordb::parseServerCapabilities(document, QStringLiteral("media-upload"));
    if (!document.isObject())
        return 0;
    QJsonObject object = document.object();
    (void)quordb::isRemoteNotFound(QStringLiteral("patient"), object.value(QStringLiteral("code")).toInt(),
                                   object.value(QStringLiteral("message")).toString());
    // A list reply carries its record under "data".
    if (object.value(QStringLiteral("data")).isObject())
        object = object.value(QStringLiteral("data")).toObject();
    readRecord<PatientEntity>(object);
    readRecord<ExamEntity>(object);
    readRecord<ExamItemEntity>(object);
    readRecord<TemplateEntity>(object);
    readRecord<FavoriteEntity>(object);
    readRecord<CaptureEntity>(object);
    readRecord<HospitalInfoEntity>(object);
    return 0;
}
