#pragma once

#include "CacheFixture.h"

#include "app/GlobalConfig.h"

#include "database/ExamDao.h"
#include "database/ExamItemDao.h"
#include "database/FavoriteDao.h"
#include "database/PatientDao.h"
#include "database/SyncRegistryStore.h"

#include <QStringList>
#include <QVariantMap>

// Records of the clinical tables for tests that write through the stores on a
// real, migrated cache, and the registry states the sync engine would leave.
namespace clinicalfixture {

using cachefixture::db;
using cachefixture::scalar;

// The registry context the tests write under.
constexpr qint64 kOwner = 7;
inline QString dataVersion()
{
    return QStringLiteral("v1");
}
inline void setContext()
{
    SyncRegistryStore::instance().setContext(kOwner, dataVersion());
}

// Signs in the registry owner as "doc", the user the workspace tests act as.
inline void signInOwner()
{
    UserAccount user;
    user.account = QStringLiteral("doc");
    user.uid = kOwner;
    GlobalConfig::instance().setCurrentUserAccount(user);
}

// A migrated cache in `path`, opened under the registry context with the
// owner signed in; closeOwnedCache undoes it.
inline bool openOwnedCache(const QString& path)
{
    if (!cachefixture::openMigratedCache(path))
        return false;
    setContext();
    signInOwner();
    return true;
}

inline void closeOwnedCache()
{
    db().close();
    SyncRegistryStore::instance().setContext(0, QString());
}

inline PatientEntity patient(const QString& externalId, const QString& firstName = QStringLiteral("Ann"),
                             const QString& lastName = QStringLiteral("Lee"))
{
    PatientEntity p;
    p.setExternalId(externalId);
    p.setFirstName(firstName);
    p.setLastName(lastName);
    p.setGender(QStringLiteral("F"));
    p.setBirthDate(QStringLiteral("1980-04-05"));
    p.setCreatedBy(QStringLiteral("doc"));
    p.setCreatedById(kOwner);
    return p;
}

// A patient written through the store; its id, or empty on failure.
inline QString createPatient(const QString& externalId, const QString& firstName = QStringLiteral("Ann"))
{
    PatientEntity p = patient(externalId, firstName);
    return PatientDao::instance().createWithSync(p) ? p.id() : QString();
}

inline QString createExam(const QString& patientId)
{
    ExamEntity exam;
    exam.setPatientId(patientId);
    exam.setDevice(QStringLiteral("TS-1"));
    exam.setDiagnosis(QStringLiteral("MGD"));
    exam.setExamDate(QStringLiteral("2024-05-01 10:00:00"));
    return ExamDao::instance().createWithSync(exam) ? exam.id() : QString();
}

inline QString createItem(const QString& examId, const QString& itemPath, const QString& renderPath = QString())
{
    ExamItemEntity item;
    item.setExamId(examId);
    item.setItemLocalPath(itemPath);
    item.setRenderSourceLocalPath(renderPath);
    return ExamItemDao::instance().createWithSync(item) ? item.id() : QString();
}

inline QString createFavorite(const QString& examId)
{
    FavoriteEntity favorite;
    favorite.setExamId(examId);
    favorite.setTitle(QStringLiteral("T"));
    favorite.setCreateById(kOwner);
    return FavoriteDao::instance().createWithSync(favorite) ? favorite.id() : QString();
}

// The registry row as the engine leaves it after the server acknowledged
// the row under this server id.
inline bool markSynced(const QString& table, const QString& id, qint64 remoteId)
{
    return db().executeInTransaction(
        QStringLiteral("UPDATE sync_registry SET sync_status = 'synced', remote_id = :remote, request_payload = '', "
                       "request_status = '', request_revision = 0, previous_status = '' WHERE entity_type = :type AND "
                       "local_id = :id"),
        {{QStringLiteral("remote"), remoteId}, {QStringLiteral("type"), table}, {QStringLiteral("id"), id}});
}

inline bool setRegistry(const QString& table, const QString& id, const QString& assignments,
                        const QVariantMap& values = {})
{
    QVariantMap params = values;
    params.insert(QStringLiteral("type"), table);
    params.insert(QStringLiteral("id"), id);
    return db().executeInTransaction(
        QStringLiteral("UPDATE sync_registry SET %1 WHERE entity_type = :type AND local_id = :id").arg(assignments),
        params);
}

inline SyncRegistryRecord registryRow(const QString& table, const QString& id)
{
    return SyncRegistryStore::instance().entry(table, id);
}

inline qint64 count(const QString& sql, const QVariantMap& params = {})
{
    return scalar(sql, params).toLongLong();
}

inline bool rowExists(const QString& table, const QString& id)
{
    return count(QStringLiteral("SELECT COUNT(*) FROM %1 WHERE id = :id").arg(table), {{QStringLiteral("id"), id}})
           == 1;
}

inline bool registryExists(const QString& table, const QString& id)
{
    return !registryRow(table, id).localId.isEmpty();
}

inline QStringList idsOf(const QList<PatientEntity>& patients)
{
    QStringList ids;
    for (const PatientEntity& p : patients)
        ids << p.id();
    return ids;
}

}  // namespace clinicalfixture
