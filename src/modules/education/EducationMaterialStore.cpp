/*
 * Loads the material catalog and serves covers and contents from a disk cache, downloading what is
 * absent. The catalog comes from the REST service, from the cloud API when that answers 404, or
 * from the last snapshot. Covers use the address listed in the catalog, while contents get a fresh
 * address before their download. All paths share m_materials, which a reload replaces as a whole,
 * so the callbacks look a material up again by id after each wait. A callback may run before the
 * load call returns, for instance on a cache hit.
 */
#include "modules/education/EducationMaterialStore.h"

#include "app/utils/SaveFileCommit.h"
#include "modules/education/EducationCloudApi.h"
#include "modules/education/EducationContainer.h"
#include "modules/education/EducationSignedGet.h"
#include "network/RestApi.h"
#include "network/RestRequest.h"
#include "platform/PathContainment.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QJsonDocument>
#include <QJsonObject>
#include <QSaveFile>
#include <QSet>
#include <QStandardPaths>

#include <memory>

namespace {

// Must equal the file name in catalogSnapshotPath, since pruning spares the snapshot by this name
// and would delete it under another.
constexpr auto kSnapshotName = "catalog-snapshot.json";

qint64 declaredSize(const EducationMaterial& m, EducationMaterialStore::CacheKind kind)
{
    return kind == EducationMaterialStore::CacheKind::Cover ? m.coverFileSize : m.contentFileSize;
}

}  // namespace

EducationMaterialStore::EducationMaterialStore(QObject* parent)
    : QObject(parent),
      m_api(new EducationCloudApi(this)),
      m_signedGet(new EducationSignedGet(this)),
      m_cacheFolder(educationDataFolder() + QStringLiteral("/materials"))
{
    QDir().mkpath(m_cacheFolder);
    // The last snapshot is available before the first load. Snapshots are written without
    // addresses, so until a load succeeds covers can come only from the cache.
    m_catalogAvailable = readCatalogSnapshot(m_cacheFolder, m_materials);
}

// Returns a copy, which stays valid when m_materials is replaced. An unknown id gives a record
// with an empty materialId, and callers test for that.
EducationMaterial EducationMaterialStore::findMaterial(const QString& materialId) const
{
    for (const EducationMaterial& m : m_materials) {
        if (m.materialId == materialId)
            return m;
    }
    return EducationMaterial();
}

// Underscore is escaped as well, so "a_b" becomes "a%5Fb" and the first underscore in a cache file
// name always ends the id. pruneMaterialCache depends on this. Slashes and dots are escaped too.
QString EducationMaterialStore::encodeMaterialId(const QString& materialId)
{
    static const char hex[] = "0123456789ABCDEF";
    QString out;
    for (const char c : materialId.toUtf8()) {
        // Plain char may be signed; without the cast, a byte above 0x7F could give a negative
        // index into the hex table.
        const auto byte = static_cast<unsigned char>(c);
        if ((byte >= 'a' && byte <= 'z') || (byte >= 'A' && byte <= 'Z') || (byte >= '0' && byte <= '9')
            || byte == '-') {
            out.append(QLatin1Char(c));
        } else {
            out.append(QLatin1Char('%'));
            out.append(QLatin1Char(hex[byte >> 4]));
            out.append(QLatin1Char(hex[byte & 0x0F]));
        }
    }
    return out;
}

QString EducationMaterialStore::cacheFileName(const EducationMaterial& material, CacheKind kind)
{
    // The three-argument form of arg replaces all markers in one pass. Chained calls could take an
    // escape in the id, such as "%20", for another marker. Id "m1" updated at "2024-05-01 08:30"
    // gives "m1_2024-05-01_08-30_cover".
    return QStringLiteral("%1_%2_%3")
        .arg(encodeMaterialId(material.materialId), materialVersionTag(material),
             kind == CacheKind::Cover ? QStringLiteral("cover") : QStringLiteral("content"));
}

// An empty result means there is no file to touch, so callers check it before they open or remove
// anything.
QString EducationMaterialStore::cachePath(const EducationMaterial& material, CacheKind kind) const
{
    if (material.materialId.isEmpty())
        return QString();
    const QString path = m_cacheFolder + QLatin1Char('/') + cacheFileName(material, kind);
    // The tag comes from the server too; whatever it holds, the file stays
    // directly inside the cache folder or is not touched at all.
    if (!platform::isInsideRoot(m_cacheFolder, path) || QFileInfo(path).absolutePath() != QDir(m_cacheFolder).absolutePath())
        return QString();
    return path;
}

QString EducationMaterialStore::contentFilePath(const EducationMaterial& material) const
{
    return cachePath(material, CacheKind::Content);
}

// Every failure reads as a cache miss with empty bytes. The declared size is that of the unpacked
// data, so it is compared after unpacking: 4999 bytes against a declared 5000 are a miss, while a
// declared 0 accepts any length.
QByteArray EducationMaterialStore::readCachedFile(const EducationMaterial& material, CacheKind kind) const
{
    const QString path = cachePath(material, kind);
    if (path.isEmpty())
        return QByteArray();
    const QByteArray plain = readEducationContainerFile(path);
    const qint64 declared = declaredSize(material, kind);
    if (plain.isEmpty() || (declared > 0 && declared != plain.size()))
        return QByteArray();
    return plain;
}

// The loaders hand bytes on only when this succeeds, so a body of the wrong length, or a cache
// that cannot be written, counts as a failed load. The size check comes first, so a wrong body
// never replaces an existing file.
bool EducationMaterialStore::writeCachedFile(const EducationMaterial& material, CacheKind kind,
                                             const QByteArray& bytes) const
{
    if (material.materialId.isEmpty() || bytes.isEmpty())
        return false;
    const qint64 declared = declaredSize(material, kind);
    if (declared >= 1 && declared != bytes.size())
        return false;
    if (!QDir().mkpath(m_cacheFolder))
        return false;
    const QString path = cachePath(material, kind);
    if (path.isEmpty())
        return false;
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        return false;
    const QByteArray container = packEducationContainer(bytes);
    if (file.write(container) != container.size()) {
        file.cancelWriting();
        return false;
    }
    return commitSaveFile(file, container.size());
}

// Deletes each file in the folder that the list does not account for: withdrawn materials, older
// versions and files of the wrong size. The folder must therefore hold nothing but cache files and
// the snapshot. An empty list clears the whole cache.
void EducationMaterialStore::pruneMaterialCache(const QString& folder, const QList<EducationMaterial>& materials)
{
    QSet<QString> ids;
    QHash<QString, qint64> expected;  // name -> size with header, or -1 when unknown
    for (const EducationMaterial& m : materials) {
        ids.insert(encodeMaterialId(m.materialId));
        for (const CacheKind kind : {CacheKind::Cover, CacheKind::Content}) {
            const qint64 declared = declaredSize(m, kind);
            const QString name = cacheFileName(m, kind);
            // The size on disk includes the container header, so a declared 5000 is expected as
            // 5000 plus kEducationContainerHeaderSize. That allows a check without unpacking.
            const qint64 size = declared > 0 ? declared + kEducationContainerHeaderSize : -1;
            // Duplicate ids: a size known from any of them is kept.
            if (!expected.contains(name) || expected.value(name) < 0)
                expected.insert(name, size);
        }
    }
    const QDir dir(folder);
    const QFileInfoList files = dir.entryInfoList(QDir::Files | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot);
    for (const QFileInfo& info : files) {
        const QString name = info.fileName();
        if (name == QLatin1String(kSnapshotName))
            continue;
        const qsizetype separator = name.indexOf(QLatin1Char('_'));
        const QString prefix = separator > 0 ? name.left(separator) : QString();
        const bool known = ids.contains(prefix) && expected.contains(name);
        const qint64 size = expected.value(name, -1);
        // A file of unknown declared size is kept on its name alone. A symbolic link goes even
        // when its name matches.
        if (known && info.isFile() && !info.isSymLink() && (size < 0 || info.size() == size))
            continue;
        QFile::remove(info.absoluteFilePath());
    }
}

// Leaves m_materials and m_catalogAvailable consistent before the callback runs, since the
// callback may query the store at once. The caller passes both outcomes, so the reason for the
// fallback survives in the result.
void EducationMaterialStore::useSnapshotOrFail(EducationCatalogLoadResult failure, EducationCatalogLoadResult cached,
                                               const LoadCallback& done)
{
    QList<EducationMaterial> snapshot;
    if (readCatalogSnapshot(m_cacheFolder, snapshot)) {
        m_materials = snapshot;
        m_catalogAvailable = true;
        if (done)
            done(cached);
    } else {
        m_materials.clear();
        m_catalogAvailable = false;
        if (done)
            done(failure);
    }
}

// The new list is set first because pruning and the snapshot work from it, and the callback comes
// last because it may start further loads. A failed snapshot write does not change the outcome;
// the list in memory is complete.
void EducationMaterialStore::applyLoaded(const QList<EducationMaterial>& list, const LoadCallback& done)
{
    m_materials = list;
    m_catalogAvailable = true;
    pruneMaterialCache(m_cacheFolder, m_materials);
    writeCatalogSnapshot(m_cacheFolder, m_materials);
    if (done)
        done(EducationCatalogLoadResult::Loaded);
}

void EducationMaterialStore::loadCatalog(LoadCallback done)
{
    RestRequest* request = RestApi::getEduCatalog();
    request->setParent(this);
    // Both handlers need the callback but only one of them will run, so they share a single copy.
    auto callback = std::make_shared<LoadCallback>(std::move(done));
    auto finish = [request] {
        // Disconnecting at the first signal keeps a second one from reporting twice. Deletion is
        // deferred because this runs inside the request's own signal.
        QObject::disconnect(request, nullptr, nullptr, nullptr);
        request->deleteLater();
    };
    connect(request, &RestRequest::success, this, [this, callback, finish](const QJsonDocument& document) {
        finish();
        const QJsonObject object = document.object();
        const QJsonValue code = object.value(QStringLiteral("code"));
        const QJsonValue data = object.value(QStringLiteral("data"));
        // A successful request is not enough: the body carries its own code, which must be the
        // number 200 or 201. The text "200" is refused.
        const bool codeOk = code.isDouble() && (code.toDouble() == 200.0 || code.toDouble() == 201.0);
        if (!codeOk || !data.isArray()) {
            useSnapshotOrFail(EducationCatalogLoadResult::Failed, EducationCatalogLoadResult::CachedAfterFailure,
                              *callback);
            return;
        }
        applyLoaded(materialsFromJson(data.toArray()), *callback);
    });
    connect(request, &RestRequest::failed, this, [this, callback, finish](int code, const QString&) {
        finish();
        // The code picks one of three ways: 404 turns to the cloud catalog, 0 to 7 and 500 upwards
        // (503, say) fall back to the snapshot, and the rest, such as 403, empty the catalog.
        if (code == 404) {
            fetchCloudCatalog(false, *callback);
        } else if ((code >= 0 && code <= 7) || code >= 500) {
            useSnapshotOrFail(EducationCatalogLoadResult::Failed, EducationCatalogLoadResult::CachedAfterFailure,
                              *callback);
        } else {
            // Refused: the snapshot is not offered in its place.
            m_materials.clear();
            m_catalogAvailable = false;
            if (*callback)
                (*callback)(EducationCatalogLoadResult::Failed);
        }
    });
}

// Each attempt renews the credential before it fetches. A 401 repeats the whole sequence once, and
// `retried` prevents a loop. A credential that cannot be renewed is reported as Unsupported, a
// failed fetch as Failed.
void EducationMaterialStore::fetchCloudCatalog(bool retried, LoadCallback done)
{
    refreshEducationCredential(this, [this, retried, done](bool ok) {
        if (!ok) {
            useSnapshotOrFail(EducationCatalogLoadResult::Unsupported, EducationCatalogLoadResult::CachedUnsupported,
                              done);
            return;
        }
        m_api->fetchMaterials(readEducationCredential().token,
                              [this, retried, done](bool fetched, const QList<EducationMaterial>& list, int code) {
                                  if (!fetched && code == 401 && !retried) {
                                      fetchCloudCatalog(true, done);
                                      return;
                                  }
                                  if (!fetched) {
                                      useSnapshotOrFail(EducationCatalogLoadResult::Failed,
                                                        EducationCatalogLoadResult::CachedAfterFailure, done);
                                      return;
                                  }
                                  QList<EducationMaterial> cleared = list;
                                  // loadContent obtains a new content address before every
                                  // download, so the listed ones are dropped. Cover addresses stay
                                  // because loadCover uses them directly.
                                  for (EducationMaterial& m : cleared) {
                                      m.contentUrl.clear();
                                      m.contentUrlExpiresAt.clear();
                                  }
                                  applyLoaded(cleared, done);
                              });
    });
}

void EducationMaterialStore::signedGetFile(const QString& url, std::function<void(int, const QByteArray&)> done)
{
    m_signedGet->get(url, std::move(done));
}

// Empty bytes stand for every failure, from an unknown id to a refused download.
void EducationMaterialStore::loadCover(const QString& materialId, CoverCallback done)
{
    const EducationMaterial m = findMaterial(materialId);
    if (m.materialId.isEmpty()) {
        if (done)
            done(QByteArray());
        return;
    }
    const QByteArray cached = readCachedFile(m, CacheKind::Cover);
    if (!cached.isEmpty()) {
        if (done)
            done(cached);
        return;
    }
    if (!hasCoverUrl(m)) {
        if (done)
            done(QByteArray());
        return;
    }
    signedGetFile(m.coverUrl, [this, materialId, done](int status, const QByteArray& body) {
        if (status == 401 || status == 403) {
            // The signature expired: one catalog reload for fresh addresses,
            // then one more download.
            loadCatalog([this, materialId, done](EducationCatalogLoadResult result) {
                // The reload replaced m_materials, so the old copy is out of date. A result from
                // the snapshot does not count, because it brings no fresh address.
                const EducationMaterial again = findMaterial(materialId);
                if (result != EducationCatalogLoadResult::Loaded || !hasCoverUrl(again)) {
                    if (done)
                        done(QByteArray());
                    return;
                }
                // A second 401 or 403 ends here with empty bytes; there is no third download.
                signedGetFile(again.coverUrl, [this, materialId, done](int status2, const QByteArray& body2) {
                    const EducationMaterial latest = findMaterial(materialId);
                    const bool ok = status2 == 200 && writeCachedFile(latest, CacheKind::Cover, body2);
                    if (done)
                        done(ok ? body2 : QByteArray());
                });
            });
            return;
        }
        // The catalog may have changed during the download. If the material is gone, the lookup
        // gives an empty id, writeCachedFile refuses it and the caller gets nothing.
        const EducationMaterial again = findMaterial(materialId);
        const bool ok = status == 200 && writeCachedFile(again, CacheKind::Cover, body);
        if (done)
            done(ok ? body : QByteArray());
    });
}

// Runs in up to three steps: the cache, then refreshContentUrl, then downloadContent. A cached
// copy needs no network at all.
void EducationMaterialStore::loadContent(const QString& materialId, ContentCallback done)
{
    const EducationMaterial m = findMaterial(materialId);
    if (m.materialId.isEmpty()) {
        if (done)
            done(false, QByteArray());
        return;
    }
    const QByteArray cached = readCachedFile(m, CacheKind::Content);
    if (!cached.isEmpty()) {
        if (done)
            done(true, cached);
        return;
    }
    // A file that failed the checks is removed, by the path that the checks
    // read, which lies inside the cache folder or is empty.
    const QString path = cachePath(m, CacheKind::Content);
    if (!path.isEmpty() && QFileInfo::exists(path))
        QFile::remove(path);
    refreshContentUrl(materialId, false, [this, materialId, done](bool ok) {
        if (!ok) {
            if (done)
                done(false, QByteArray());
            return;
        }
        downloadContent(materialId, false, done);
    });
}

// Fetches the whole cloud list to obtain one address, with a single repeat on 401 as in
// fetchCloudCatalog. It reports success only when the address has been stored in m_materials.
void EducationMaterialStore::refreshContentUrl(const QString& materialId, bool retried,
                                               std::function<void(bool ok)> done)
{
    refreshEducationCredential(this, [this, materialId, retried, done](bool ok) {
        if (!ok) {
            if (done)
                done(false);
            return;
        }
        m_api->fetchMaterials(readEducationCredential().token,
                              [this, materialId, retried, done](bool fetched, const QList<EducationMaterial>& list,
                                                                int code) {
                                  if (!fetched && code == 401 && !retried) {
                                      refreshContentUrl(materialId, true, done);
                                      return;
                                  }
                                  const bool merged = fetched && mergeContentUrl(list, materialId);
                                  if (done)
                                      done(merged);
                              });
    });
}

// At most one material holds a content address after a merge. Clearing the others does not disturb
// an overlapping load, because downloadContent reads its address within the same callback that
// merged it.
bool EducationMaterialStore::mergeContentUrl(const QList<EducationMaterial>& fresh, const QString& materialId)
{
    qsizetype index = -1;
    for (qsizetype i = 0; i < m_materials.size(); ++i) {
        if (m_materials.at(i).materialId == materialId) {
            index = i;
            break;
        }
    }
    const EducationMaterial* found = nullptr;
    for (const EducationMaterial& m : fresh) {
        if (m.materialId == materialId) {
            found = &m;
            break;
        }
    }
    // Checked before anything is cleared, so a failed merge leaves m_materials as it was.
    if (index < 0 || !found || found->contentUrl.trimmed().isEmpty())
        return false;
    for (EducationMaterial& m : m_materials) {
        m.contentUrl.clear();
        m.contentUrlExpiresAt.clear();
    }
    m_materials[index].contentUrl = found->contentUrl;
    m_materials[index].contentUrlExpiresAt = found->contentUrlExpiresAt;
    return true;
}

// Expects refreshContentUrl to have stored an address just before; without one it fails at once.
void EducationMaterialStore::downloadContent(const QString& materialId, bool retried, ContentCallback done)
{
    const EducationMaterial m = findMaterial(materialId);
    if (!hasContentUrl(m)) {
        if (done)
            done(false, QByteArray());
        return;
    }
    signedGetFile(m.contentUrl, [this, materialId, retried, done](int status, const QByteArray& body) {
        if ((status == 401 || status == 403) && !retried) {
            // The false here gives the credential its own single retry, separate from the
            // download's. The download is repeated with `retried` set, so another 403 falls
            // through to the status check and fails.
            refreshContentUrl(materialId, false, [this, materialId, done](bool ok) {
                if (!ok) {
                    if (done)
                        done(false, QByteArray());
                    return;
                }
                downloadContent(materialId, true, done);
            });
            return;
        }
        // The size check and the file name follow the current catalog entry, which may be newer
        // than the one the download started from.
        const EducationMaterial again = findMaterial(materialId);
        const bool ok = status == 200 && writeCachedFile(again, CacheKind::Content, body);
        if (done)
            done(ok, ok ? body : QByteArray());
    });
}
