#include "database/HospitalInfoDao.h"

#include "app/AppSettings.h"
#include "app/ReportLogoStore.h"
#include "database/QuorDBManager.h"
#include "database/QuorDBTransactionGuard.h"
#include "database/RemotePushReply.h"
#include "network/RestApi.h"
#include "network/RestRequest.h"
#include "network/RestResponse.h"

#include <QCoreApplication>
#include <QDebug>
#include <QJsonDocument>
#include <QMetaObject>
#include <QMetaType>
#include <QPointer>
#include <QSqlError>
#include <QSqlQuery>

#include <memory>

using quordb::QuorDBManager;
using quordb::QuorDBSyncAcknowledgement;
using quordb::QuorDBSyncCompletion;
using quordb::SyncEngineLink;
using quordb::QuorDBSyncOperation;
using quordb::QuorDBTransactionGuard;

namespace {

const QString kTable = QStringLiteral("hospital_info");

// The completion of one push, answered once whichever handler comes first.
QuorDBSyncCompletion once(QuorDBSyncCompletion completion)
{
    auto answered = std::make_shared<bool>(false);
    return [answered, completion](bool success, const QString& message, bool retryable,
                                  const QuorDBSyncAcknowledgement& acknowledgement) {
        if (*answered)
            return;
        *answered = true;
        if (completion)
            completion(success, message, retryable, acknowledgement);
    };
}

void copySettings(const HospitalInfoEntity& from, HospitalInfoEntity& to)
{
    to.setLogo(from.logo());
    to.setLogoPath(from.logoPath());
    to.setAddress1(from.address1());
    to.setAddress2(from.address2());
    to.setTel(from.tel());
    to.setWebsite(from.website());
    to.setEmail(from.email());
    to.setHospitalName(from.hospitalName());
    to.setHeadline(from.headline());
}

}  // namespace

bool isUnsyncedStatus(const QString& status)
{
    static const QStringList unsynced{QStringLiteral("pending_create"), QStringLiteral("pending_update"),
                                      QStringLiteral("pending_delete"), QStringLiteral("syncing"),
                                      QStringLiteral("online_reserved"), QStringLiteral("error")};
    return unsynced.contains(status);
}

HospitalInfoDao& HospitalInfoDao::instance()
{
    static HospitalInfoDao dao;
    return dao;
}

HospitalInfoDao::HospitalInfoDao()
    : QuorDBSyncDao<HospitalInfoEntity>(kTable)
{
    qRegisterMetaType<HospitalInfoEntity>("HospitalInfoEntity");
    qRegisterMetaType<QList<HospitalInfoEntity>>("QList<HospitalInfoEntity>");
}

bool HospitalInfoDao::createTable()
{
    QuorDBManager& db = QuorDBManager::instance();
    if (!db.execute(QStringLiteral(
            "CREATE TABLE IF NOT EXISTS hospital_info (id TEXT PRIMARY KEY, logo TEXT, logo_path TEXT, address1 TEXT, "
            "address2 TEXT, tel TEXT, website TEXT, email TEXT, hospital_name TEXT, headline TEXT, remote_version "
            "TEXT DEFAULT '', created_at TEXT NOT NULL,updated_at TEXT NOT NULL,is_deleted INTEGER DEFAULT 0)")))
        return false;
    return db.ensureColumn(QStringLiteral("hospital_info"), QStringLiteral("remote_version"), QStringLiteral("TEXT"),
                           QStringLiteral("''"), true, QString());
}

bool HospitalInfoDao::findCurrent(HospitalInfoEntity& current)
{
    current = HospitalInfoEntity();
    QSqlQuery query = QuorDBManager::instance().executeQuery(
        QStringLiteral("SELECT * FROM hospital_info WHERE is_deleted = 0 ORDER BY rowid LIMIT 1"));
    if (!query.isActive() || query.lastError().isValid())
        return false;
    if (query.next())
        current = createEntityFromQuery(query);
    return !query.lastError().isValid();
}

bool HospitalInfoDao::ensureDefaultRow()
{
    QuorDBManager& db = QuorDBManager::instance();
    const bool ownTransaction = !db.isInTransaction();
    if (ownTransaction && !db.beginTransaction())
        return false;

    HospitalInfoEntity current;
    bool ok = findCurrent(current);
    if (ok && current.id().isEmpty()) {
        HospitalInfoEntity row;
        ok = saveOrUpdate(row);
    }
    if (!ownTransaction)
        return ok;
    if (ok && db.commitTransaction())
        return true;
    db.rollbackTransaction();
    return false;
}

bool HospitalInfoDao::saveLocal(const HospitalInfoEntity& entity, bool localChange)
{
    QuorDBTransactionGuard guard;
    if (!guard.isActive())
        return false;
    HospitalInfoEntity current;
    if (!findCurrent(current))
        return false;
    const bool existed = !current.id().isEmpty();
    const QVariantMap before = current.toVariantMap();
    SyncRegistryStore& registry = SyncRegistryStore::instance();
    const SyncRegistryRecord row = existed ? registry.entry(kTable, current.id()) : SyncRegistryRecord();
    const bool registered = !row.localId.isEmpty();

    if (!localChange && isUnsyncedStatus(row.syncStatus))
        return guard.commit();

    copySettings(entity, current);
    if (localChange)
        current.touch();
    else
        current.setRemoteVersion(entity.remoteVersion());
    if (!saveOrUpdate(current))
        return false;

    const QString id = current.id();
    bool recorded = true;
    if (localChange) {
        recorded = (registered || registry.registerPendingCreate(kTable, id, QString(), QString(), true))
                   && registry.markLocalChange(kTable, id, true);
    } else if (!registered) {
        recorded = registry.registerPendingCreate(kTable, id, QString(), QString(), true)
                   && db().executeStatement(
                       QStringLiteral("UPDATE sync_registry SET sync_status = 'synced', synced_at = :at WHERE "
                                      "entity_type = 'hospital_info' AND local_id = :id"),
                       {{QStringLiteral("at"), quordb::currentTimestamp()}, {QStringLiteral("id"), id}});
    }
    if (!recorded || !guard.commit())
        return false;

    if (!existed)
        emit entitySaved(id);
    else if (current.toVariantMap() != before)
        emit entityUpdated(id);
    if (localChange) {
        SyncEngineLink::announceLocalChange();
        SyncEngineLink::wakeEngine();
    }
    return true;
}

// ---------------------------------------------------------------------------
// Push

void HospitalInfoDao::syncToRemote(HospitalInfoEntity& entity, QuorDBSyncOperation operation, qint64 pendingMediaId,
                                   const QString& operationId, QuorDBSyncCompletion completion)
{
    Q_UNUSED(pendingMediaId);
    qInfo().noquote() << "syncToRemote" << int(operation) << kTable << entity.id();
    if (operation == QuorDBSyncOperation::Delete) {
        // The server keeps one settings resource; a local row going away
        // changes nothing there.
        if (completion)
            completion(true, QString(), true, {});
        return;
    }
    updateHospitalInfoToRemote(entity, operationId, once(std::move(completion)));
}

void HospitalInfoDao::updateHospitalInfoToRemote(const HospitalInfoEntity& entity, const QString& operationId,
                                                 QuorDBSyncCompletion completion)
{
    if (entity.logo().isEmpty() && !entity.logoPath().isEmpty()) {
        uploadLogo(entity, operationId, std::move(completion));
        return;
    }
    RestRequest* request =
        RestApi::updateHospitalInfo(entity.headline(), entity.address1(), entity.address2(), entity.email(),
                                    entity.tel(), entity.website(), entity.hospitalName(), entity.logo());
    QPointer<HospitalInfoDao> self(this);
    const QString id = entity.id();
    quordb::connectRequestAnswers(request, this,
            [self, id, operationId, completion](const QJsonDocument& reply) {
                if (!SyncRegistryStore::instance().isOperationCurrent(kTable, id, operationId)) {
                    completion(false, QStringLiteral("Request superseded"), false, {});
                    return;
                }
                const QJsonObject object = reply.object();
                quordb::logPushReply("updateHospitalInfoToRemote success", kTable, id, object);
                if (!isApiSuccess(object)) {
                    completion(false, object.value(QStringLiteral("message")).toString(), false, {});
                    return;
                }
                const QString version = object.value(QStringLiteral("data"))
                                            .toObject()
                                            .value(QStringLiteral("version"))
                                            .toVariant()
                                            .toString();
                QuorDBSyncAcknowledgement acknowledgement;
                if (!version.isEmpty()) {
                    acknowledgement.apply = [self, id, version] {
                        if (!self)
                            return false;
                        HospitalInfoEntity row = self->findById(id);
                        if (row.id().isEmpty())
                            return false;
                        row.setRemoteVersion(version);
                        return self->saveOrUpdate(row);
                    };
                }
                completion(true, QString(), true, acknowledgement);
            },
            [completion](int code, const QString& message) {
                qInfo().noquote() << "updateHospitalInfoToRemote failed" << message;
                completion(false, message, quordb::isRetryablePushCode(code), {});
            });
}

void HospitalInfoDao::uploadLogo(const HospitalInfoEntity& entity, const QString& operationId,
                                 QuorDBSyncCompletion completion)
{
    const AppSettings& settings = AppSettings::instance();
    const QString path =
        ReportLogoStore::resolveLogoPath(entity.logoPath(), settings.reportLogoFolder(), settings.tempPath());
    if (path.isEmpty()) {
        qWarning().noquote() << "Cannot upload missing or invalid hospital logo:" << entity.logoPath();
        completion(false, QCoreApplication::translate("HospitalInfoDao", "Local hospital logo is unavailable"), false,
                   {});
        return;
    }
    // The upload carries no operation id: a repeated upload only stores one
    // more copy of the file.
    RestRequest* request = RestApi::uploadFile(path, QString());
    QPointer<HospitalInfoDao> self(this);
    quordb::connectRequestAnswers(request, this,
            [self, entity, operationId, completion](const QJsonDocument& reply) {
                if (!SyncRegistryStore::instance().isOperationCurrent(kTable, entity.id(), operationId)) {
                    completion(false, QStringLiteral("Request superseded"), false, {});
                    return;
                }
                const QJsonObject object = reply.object();
                qDebug().noquote() << "uploadLogo success " << quordb::compactJson(object);
                if (!isApiSuccess(object)) {
                    completion(false, object.value(QStringLiteral("message")).toString(), false, {});
                    return;
                }
                if (!self) {
                    completion(false,
                               QCoreApplication::translate("HospitalInfoDao",
                                                           "Failed to persist uploaded hospital logo"),
                               true, {});
                    return;
                }
                HospitalInfoEntity updated = entity;
                updated.setLogo(object.value(QStringLiteral("data"))
                                    .toObject()
                                    .value(QStringLiteral("storagePath"))
                                    .toString());
                bool rowWritten = false;
                if (!self->persistUploadedLogo(updated, operationId, &rowWritten)) {
                    completion(false,
                               QCoreApplication::translate("HospitalInfoDao",
                                                           "Failed to persist uploaded hospital logo"),
                               true, {});
                    return;
                }
                if (rowWritten)
                    emit self->entityUpdated(updated.id());
                self->updateHospitalInfoToRemote(updated, operationId, completion);
            },
            [completion](int code, const QString& message) {
                qDebug().noquote() << "uploadLogo failed " << message;
                completion(false, message, quordb::isRetryablePushCode(code), {});
            });
}

bool HospitalInfoDao::persistUploadedLogo(const HospitalInfoEntity& updated, const QString& operationId,
                                          bool* rowWritten)
{
    *rowWritten = false;
    QuorDBTransactionGuard guard;
    SyncRegistryStore& registry = SyncRegistryStore::instance();
    const SyncRegistryRecord row = registry.entry(kTable, updated.id());
    if (!guard.isActive() || updated.logo().isEmpty())
        return false;
    const QString payload =
        QString::fromUtf8(QJsonDocument(QJsonObject::fromVariantMap(updated.toVariantMap()))
                              .toJson(QJsonDocument::Compact));
    if (!registry.updateRequestPayload(kTable, updated.id(), operationId, payload))
        return false;
    // Edited after the request was frozen: the row keeps its own values and
    // only the request carries the storage path.
    const bool changedMeanwhile = row.requestRevision != row.localRevision;
    if (!changedMeanwhile) {
        HospitalInfoEntity stored = updated;
        if (!saveOrUpdate(stored))
            return false;
    }
    if (!guard.commit())
        return false;
    *rowWritten = !changedMeanwhile;
    return true;
}
