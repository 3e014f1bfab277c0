#pragma once

#include <QJsonArray>
#include <QJsonObject>
#include <QList>
#include <QString>
#include <QtGlobal>

// One education material as the catalog lists it. The four address fields
// are signed, short-lived download addresses: they live in memory only and
// never reach the snapshot.
struct EducationMaterial
{
    QString materialId;
    QString name;
    QString contentType;  // "video", "image", anything else is a PDF deck
    QString coverFileName;
    qint64 coverFileSize = 0;  // 0 or less: unknown
    QString coverUrl;
    QString coverUrlExpiresAt;
    QString contentFileName;
    qint64 contentFileSize = 0;
    QString contentUrl;
    QString contentUrlExpiresAt;
    QString createTime;  // sort key, newest first
    QString updateTime;  // source of the version tag
};

// Outcome of one catalog load.
enum class EducationCatalogLoadResult {
    Loaded = 0,
    CachedAfterFailure = 1,
    CachedUnsupported = 2,
    Failed = 3,
    Unsupported = 4,
};

EducationMaterial materialFromJson(const QJsonObject& object);
// The nine snapshot keys; no address or expiry.
QJsonObject materialToJson(const EducationMaterial& material);
// Objects only, records with an id only, stably sorted newest createTime
// first (an empty createTime last).
QList<EducationMaterial> materialsFromJson(const QJsonArray& array);
QJsonArray materialsToJson(const QList<EducationMaterial>& materials);

QString catalogSnapshotPath(const QString& cacheFolder);
// False when there is no usable snapshot; the list is emptied first.
bool readCatalogSnapshot(const QString& cacheFolder, QList<EducationMaterial>& materials);
// Written through a save file, so a crash mid-write keeps the old snapshot.
bool writeCatalogSnapshot(const QString& cacheFolder, const QList<EducationMaterial>& materials);

// updateTime with ":", "/" and "\" as "-" and spaces as "_"; "0" when empty.
QString materialVersionTag(const EducationMaterial& material);
bool isDryEyeDeck(const EducationMaterial& material);
bool hasCoverUrl(const EducationMaterial& material);
bool hasContentUrl(const EducationMaterial& material);
