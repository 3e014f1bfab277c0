#pragma once

#include "modules/education/EducationMaterial.h"

#include <QByteArray>
#include <QList>
#include <QObject>
#include <QString>

#include <functional>

class EducationCloudApi;
class EducationSignedGet;

// The catalog of education material in memory, with covers and contents
// cached on disk in containers under ".../pe/materials". Loads from the local
// server, goes to the cloud content service when the local server lacks the
// catalog, and falls back to the snapshot when a load fails. Every callback
// runs at most once on the GUI thread, possibly before the call returns, and
// not at all once the store is gone.
class EducationMaterialStore : public QObject
{
    Q_OBJECT
public:
    enum class CacheKind { Cover, Content };
    using LoadCallback = std::function<void(EducationCatalogLoadResult result)>;
    using CoverCallback = std::function<void(const QByteArray& bytes)>;
    using ContentCallback = std::function<void(bool ok, const QByteArray& bytes)>;

    explicit EducationMaterialStore(QObject* parent = nullptr);

    void loadCatalog(LoadCallback done);
    bool isCatalogAvailable() const { return m_catalogAvailable; }
    QList<EducationMaterial> materials() const { return m_materials; }
    EducationMaterial findMaterial(const QString& materialId) const;
    QString cacheDirectory() const { return m_cacheFolder; }
    // Empty when the material's cache path would not lie inside the folder.
    QString contentFilePath(const EducationMaterial& material) const;

    void loadCover(const QString& materialId, CoverCallback done);
    void loadContent(const QString& materialId, ContentCallback done);

    // The cache file name of a material: its id encoded (letters, digits and
    // "-" kept, every other UTF-8 byte as "%XX"), its version tag and the
    // kind, joined by "_". The id can then neither leave the folder nor
    // contain the separator.
    static QString cacheFileName(const EducationMaterial& material, CacheKind kind);
    static QString encodeMaterialId(const QString& materialId);
    // Deletes every regular file of the folder but the snapshot and the
    // current, rightly sized cache files of the listed materials.
    static void pruneMaterialCache(const QString& folder, const QList<EducationMaterial>& materials);

    // Exposed for tests of the content address refresh.
    void refreshContentUrl(const QString& materialId, bool retried, std::function<void(bool ok)> done);
    bool mergeContentUrl(const QList<EducationMaterial>& fresh, const QString& materialId);

private:
    void fetchCloudCatalog(bool retried, LoadCallback done);
    void useSnapshotOrFail(EducationCatalogLoadResult failure, EducationCatalogLoadResult cached,
                           const LoadCallback& done);
    void applyLoaded(const QList<EducationMaterial>& list, const LoadCallback& done);
    void downloadContent(const QString& materialId, bool retried, ContentCallback done);
    QString cachePath(const EducationMaterial& material, CacheKind kind) const;
    QByteArray readCachedFile(const EducationMaterial& material, CacheKind kind) const;
    bool writeCachedFile(const EducationMaterial& material, CacheKind kind, const QByteArray& bytes) const;
    void signedGetFile(const QString& url, std::function<void(int status, const QByteArray& body)> done);

    EducationCloudApi* m_api = nullptr;
    EducationSignedGet* m_signedGet = nullptr;
    QString m_cacheFolder;
    QList<EducationMaterial> m_materials;
    bool m_catalogAvailable = false;
};
