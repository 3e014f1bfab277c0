// How the server's patient and media objects read as cache records.

#include "services/ServerRecords.h"

#include "services/MediaPaths.h"

#include <QVariant>

namespace {

qint64 idOf(const QJsonValue& value)
{
    return value.toVariant().toLongLong();
}

qint64 idOf(const QJsonObject& object, const QString& key)
{
    return idOf(object.value(key));
}

// An integer when the key is present and not null, else `fallback`.
int optionalInt(const QJsonObject& object, const QString& key, int fallback)
{
    const QJsonValue value = object.value(key);
    if (value.isUndefined() || value.isNull())
        return fallback;
    return value.toVariant().toInt();
}

}  // namespace

PatientEntity patientFromServerRecord(const QJsonObject& remote)
{
    const auto text = [&remote](const char* key) { return remote.value(QLatin1String(key)).toString(); };
    PatientEntity patient;
    patient.setExternalId(text("externalId"));
    patient.setFirstName(text("firstName"));
    patient.setLastName(text("lastName"));
    patient.setGender(text("gender"));
    patient.setBirthDate(text("birthDate"));
    patient.setCreatedBy(text("createdBy"));
    patient.setCreatedById(idOf(remote.value(QStringLiteral("createdById"))));
    patient.setNotes(text("notes"));
    patient.setIsShared(remote.value(QStringLiteral("isShared")).toBool(false));
    patient.setIsDeleted(remote.value(QStringLiteral("isDeleted")).toBool(false));
    patient.setCreatedAt(text("createdAt"));
    patient.setUpdatedAt(text("updatedAt"));
    return patient;
}

ExamItemEntity examItemFromServerMedia(const QJsonObject& media, int kind, const QString& examId)
{
    ExamItemEntity item;
    const qint64 remoteId = idOf(media, QStringLiteral("id"));
    item.setExamId(examId);
    item.setItemType(kind);

    const QString direction = media.value(QStringLiteral("direction")).toString();
    item.setEyelid(direction == QLatin1String("up")     ? QStringLiteral("U")
                   : direction == QLatin1String("down") ? QStringLiteral("L")
                                                        : QStringLiteral(""));
    const QString oculus = media.value(QStringLiteral("oculus")).toString();
    item.setOculus(oculus == QLatin1String("os")   ? QStringLiteral("OS")
                   : oculus == QLatin1String("od") ? QStringLiteral("OD")
                                                   : QStringLiteral(""));
    const QString name = media.value(QStringLiteral("name")).toString();
    item.setName(name);
    item.setTbutCreatedAt(media.value(QStringLiteral("tbutRectime")).toString());
    item.setTbut(media.value(QStringLiteral("tbutDuration")).toVariant().toLongLong());
    item.setItemUrl(media.value(QStringLiteral("storagePath")).toString());
    const qint64 fileId = idOf(media, QStringLiteral("fileId"));
    item.setRemoteFileId(fileId);
    const QString createdAt = media.value(QStringLiteral("createdAt")).toString();
    const QString updatedAt = media.value(QStringLiteral("updatedAt")).toString();
    item.setCreatedAt(createdAt);
    item.setUpdatedAt(updatedAt.isEmpty() ? createdAt : updatedAt);
    item.setDropoutGrade(optionalInt(media, QStringLiteral("degree"), -1));

    QString imageMode = media.value(QStringLiteral("imageMode")).toString();
    if (imageMode.isEmpty())
        imageMode = media.value(QStringLiteral("image_mode")).toString();
    if (imageMode.compare(QLatin1String("ir"), Qt::CaseInsensitive) == 0)
        imageMode = QStringLiteral("meibo");
    item.setImageMode(kind == MediaKindImage ? imageMode : QStringLiteral(""));

    item.setSourceType(media.value(QStringLiteral("sourceType")).toString());
    item.setCaptureOrientation(media.value(QStringLiteral("captureOrientation")).toString());
    item.setIsMeiboResult(media.value(QStringLiteral("isMeiboResult")).toBool(false));
    item.setEstimatedDropoutPercent(optionalInt(media, QStringLiteral("estimatedDropoutPercent"), -1));
    const qint64 renderFileId = idOf(media, QStringLiteral("renderSourceFileId"));
    item.setRenderSourceFileId(renderFileId);
    item.setRenderSourceUrl(media.value(QStringLiteral("renderSourceStoragePath")).toString());
    item.setResultRenderVersion(optionalInt(media, QStringLiteral("resultRenderVersion"), 0));
    item.setParentItemId(QStringLiteral(""));
    item.setIsDeleted(media.value(QStringLiteral("isDeleted")).toBool(false));

    item.setItemLocalPath(examId + QLatin1Char('/') + mediaKindName(kind) + QStringLiteral("/remote-%1-%2/").arg(remoteId).arg(fileId)
                          + safeMediaFileName(name, fileId));
    if (renderFileId > 0)
        item.setRenderSourceLocalPath(examId + QStringLiteral("/image/render-source-%1.jpg").arg(renderFileId));
    return item;
}
