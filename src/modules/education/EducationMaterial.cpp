/*
 * Converts catalog records between JSON, memory and the snapshot file, and derives facts such as
 * the version tag from a record. Server replies and the snapshot both pass through
 * materialsFromJson, so both get the same filtering and order. Reading is tolerant: a field of the
 * wrong type becomes empty or zero instead of failing the list. The functions keep no state.
 */
#include "modules/education/EducationMaterial.h"

#include "app/utils/SaveFileCommit.h"

#include <QDir>
#include <QFile>
#include <QJsonDocument>
#include <QJsonValue>
#include <QSaveFile>

#include <algorithm>
#include <cmath>
#include <limits>

namespace {

// A number is not turned into text, so a record with a numeric materialId ends up without an id
// and is dropped by materialsFromJson.
QString stringOf(const QJsonObject& object, const char* key)
{
    const QJsonValue value = object.value(QLatin1String(key));
    return value.isString() ? value.toString() : QString();
}

// Accepts a number or decimal text: 1024.9 and "1024" both give 1024, while "12.5", null and a
// missing key give 0, which later counts as an unknown size.
qint64 sizeOf(const QJsonObject& object, const char* key)
{
    const QJsonValue value = object.value(QLatin1String(key));
    switch (value.type()) {
    case QJsonValue::Double: {
        const double number = std::trunc(value.toDouble());
        if (!std::isfinite(number))
            return 0;
        // The limits are checked before the cast because converting an out-of-range double to an
        // integer is undefined. The qint64 maximum rounds up to 2^63 as a double, hence >= and not
        // >.
        if (number >= static_cast<double>(std::numeric_limits<qint64>::max()))
            return std::numeric_limits<qint64>::max();
        if (number <= static_cast<double>(std::numeric_limits<qint64>::min()))
            return std::numeric_limits<qint64>::min();
        return static_cast<qint64>(number);
    }
    case QJsonValue::String: {
        bool ok = false;
        const qint64 number = value.toString().toLongLong(&ok, 10);
        return ok ? number : 0;
    }
    case QJsonValue::Bool:
        return value.toBool() ? 1 : 0;
    default:
        return 0;
    }
}

}  // namespace

EducationMaterial materialFromJson(const QJsonObject& object)
{
    EducationMaterial m;
    m.materialId = stringOf(object, "materialId");
    m.name = stringOf(object, "name");
    m.contentType = stringOf(object, "contentType");
    m.coverFileName = stringOf(object, "coverFileName");
    m.coverFileSize = sizeOf(object, "coverFileSize");
    m.coverUrl = stringOf(object, "coverUrl");
    m.coverUrlExpiresAt = stringOf(object, "coverUrlExpiresAt");
    m.contentFileName = stringOf(object, "contentFileName");
    m.contentFileSize = sizeOf(object, "contentFileSize");
    m.contentUrl = stringOf(object, "contentUrl");
    m.contentUrlExpiresAt = stringOf(object, "contentUrlExpiresAt");
    m.createTime = stringOf(object, "createTime");
    m.updateTime = stringOf(object, "updateTime");
    return m;
}

QJsonObject materialToJson(const EducationMaterial& m)
{
    QJsonObject object;
    object.insert(QStringLiteral("materialId"), m.materialId);
    object.insert(QStringLiteral("name"), m.name);
    object.insert(QStringLiteral("contentType"), m.contentType);
    object.insert(QStringLiteral("coverFileName"), m.coverFileName);
    object.insert(QStringLiteral("coverFileSize"), m.coverFileSize);
    object.insert(QStringLiteral("contentFileName"), m.contentFileName);
    object.insert(QStringLiteral("contentFileSize"), m.contentFileSize);
    object.insert(QStringLiteral("createTime"), m.createTime);
    object.insert(QStringLiteral("updateTime"), m.updateTime);
    return object;
}

// One malformed entry costs only itself; the rest of the array is still read.
QList<EducationMaterial> materialsFromJson(const QJsonArray& array)
{
    QList<EducationMaterial> list;
    for (const QJsonValue& value : array) {
        if (!value.isObject())
            continue;
        EducationMaterial m = materialFromJson(value.toObject());
        if (!m.materialId.isEmpty())
            list.append(std::move(m));
    }
    // Newest first; an empty text is the smallest, so it sorts last.
    std::stable_sort(list.begin(), list.end(), [](const EducationMaterial& a, const EducationMaterial& b) {
        // The swapped operands give descending order: "2024-05-02" comes before "2024-05-01". This
        // is plain text comparison, so it follows time only while the timestamps share one
        // sortable format.
        return QString::compare(b.createTime, a.createTime, Qt::CaseSensitive) < 0;
    });
    return list;
}

QJsonArray materialsToJson(const QList<EducationMaterial>& materials)
{
    QJsonArray array;
    for (const EducationMaterial& m : materials)
        array.append(materialToJson(m));
    return array;
}

QString catalogSnapshotPath(const QString& cacheFolder)
{
    return cacheFolder + QStringLiteral("/catalog-snapshot.json");
}

// A snapshot with an empty items array still answers true, which keeps "no materials" apart from
// "no snapshot".
bool readCatalogSnapshot(const QString& cacheFolder, QList<EducationMaterial>& materials)
{
    materials.clear();
    QFile file(catalogSnapshotPath(cacheFolder));
    if (!file.open(QIODevice::ReadOnly))
        return false;
    QJsonParseError error{};
    const QJsonDocument document = QJsonDocument::fromJson(file.readAll(), &error);
    if (error.error != QJsonParseError::NoError || !document.isObject())
        return false;
    const QJsonValue items = document.object().value(QStringLiteral("items"));
    if (!items.isArray())
        return false;
    materials = materialsFromJson(items.toArray());
    return true;
}

bool writeCatalogSnapshot(const QString& cacheFolder, const QList<EducationMaterial>& materials)
{
    QDir().mkpath(cacheFolder);
    QJsonObject root;
    root.insert(QStringLiteral("items"), materialsToJson(materials));
    QSaveFile file(catalogSnapshotPath(cacheFolder));
    if (!file.open(QIODevice::WriteOnly))
        return false;
    const QByteArray text = QJsonDocument(root).toJson(QJsonDocument::Compact);
    // The commit is reached only when the full length was accepted; after a short write the save
    // file is dropped uncommitted and the previous snapshot stays.
    return file.write(text) == text.size() && commitSaveFile(file, text.size());
}

// The tag becomes part of a cache file name, so characters that split paths or are barred on
// Windows are replaced: "2024/05/01 08:30" gives "2024-05-01_08-30". A changed updateTime
// therefore leads to a new file name, and the older file no longer matches.
QString materialVersionTag(const EducationMaterial& material)
{
    QString tag = material.updateTime;
    tag.replace(QLatin1Char(':'), QLatin1Char('-'));
    tag.replace(QLatin1Char('/'), QLatin1Char('-'));
    tag.replace(QLatin1Char('\\'), QLatin1Char('-'));
    tag.replace(QLatin1Char(' '), QLatin1Char('_'));
    return tag.isEmpty() ? QStringLiteral("0") : tag;
}

// Case, spaces, underscores and hyphens do not matter: "Dry-Eye Report" is compared as
// "dryeyereport". An empty or unfamiliar content type can still be a deck; only video and image
// rule it out.
bool isDryEyeDeck(const EducationMaterial& material)
{
    const QString type = material.contentType.trimmed().toLower();
    if (type == QLatin1String("video") || type == QLatin1String("image"))
        return false;
    QString name = material.name.toLower();
    name.remove(QLatin1Char(' '));
    name.remove(QLatin1Char('_'));
    name.remove(QLatin1Char('-'));
    return name.contains(QLatin1String("dryeye"));
}

// An address of spaces alone counts as missing.
bool hasCoverUrl(const EducationMaterial& material) { return !material.coverUrl.trimmed().isEmpty(); }
bool hasContentUrl(const EducationMaterial& material) { return !material.contentUrl.trimmed().isEmpty(); }
