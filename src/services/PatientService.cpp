#include "services/PatientService.h"

#include "app/GlobalConfig.h"
#include "database/PatientDao.h"
#include "database/QuorDBManager.h"
#include "database/QuorDBTransactionGuard.h"
#include "network/RestApi.h"
#include "network/RestBuilder.h"
#include "network/RestRequest.h"
#include "network/RestResponse.h"
#include "sync/QuorDBSyncManager.h"
#include "database/SyncRegistryStore.h"
#include "database/SyncServerReplies.h"

#include <QDebug>
#include <QJsonObject>
#include <QMetaObject>
#include <QPointer>
#include <QSqlError>
#include <QSqlQuery>

using quordb::QuorDBManager;
using quordb::QuorDBSyncManager;
using quordb::QuorDBTransactionGuard;

namespace {

const QString kTable = QStringLiteral("patients");
const QString kOnlineReserved = QStringLiteral("online_reserved");
const QString kPendingUpdate = QStringLiteral("pending_update");

QuorDBManager& db()
{
    return QuorDBManager::instance();
}

SyncRegistryStore& registry()
{
    return SyncRegistryStore::instance();
}

QString payloadOf(const PatientEntity& patient, bool onlineCreate)
{
    QJsonObject object = QJsonObject::fromVariantMap(patient.toVariantMap());
    if (onlineCreate)
        object.insert(QStringLiteral("__online_create"), true);
    return QString::fromUtf8(QJsonDocument(object).toJson(QJsonDocument::Compact));
}

bool reserve(const QString& localId)
{
    return db().executeStatement(
        QStringLiteral("UPDATE sync_registry SET sync_status = 'online_reserved' WHERE entity_type = 'patients' AND "
                       "local_id = :id"),
        {{QStringLiteral("id"), localId}});
}

// Hands an online create that the server did not settle to the push pass:
// an ordinary pending create with the same frozen request and operation id
// (so the server still recognises a create that did arrive), but without the
// mark of the online write. That mark tells the push handler that the
// service reports a refusal to the user itself, which holds only while the
// service waits for its answer; from here on the push pass settles the
// patient the way it settles any other, the repair of a taken external id
// included. True when the statement ran.
bool handBackCreate(const SyncRegistryRecord& frozen)
{
    const SyncRegistryRecord current = registry().entry(kTable, frozen.localId);
    QString payload = current.requestPayload;
    const QJsonDocument document = QJsonDocument::fromJson(payload.toUtf8());
    if (document.isObject()) {
        QJsonObject object = document.object();
        object.remove(QStringLiteral("__online_create"));
        payload = QString::fromUtf8(QJsonDocument(object).toJson(QJsonDocument::Compact));
    }
    return db().executeInTransaction(
        QStringLiteral("UPDATE sync_registry SET sync_status = 'pending_create', request_payload = :payload WHERE "
                       "entity_type = 'patients' AND local_id = :id AND operation_id = :operation_id AND "
                       "sync_status = 'online_reserved'"),
        {{QStringLiteral("payload"), payload},
         {QStringLiteral("id"), frozen.localId},
         {QStringLiteral("operation_id"), frozen.operationId}});
}

// A row or registry entry already holds the id: an online create must not
// turn an existing patient into a new one.
bool identityTaken(const QString& id)
{
    if (id.isEmpty())
        return false;
    QSqlQuery query = db().executeQuery(
        QStringLiteral("SELECT 1 FROM patients WHERE id = :id UNION ALL SELECT 1 FROM sync_registry WHERE "
                       "entity_type = 'patients' AND local_id = :id LIMIT 1"),
        {{QStringLiteral("id"), id}});
    return !query.isActive() || query.lastError().isValid() || query.next();
}

void connectAnswer(RestRequest* request, QObject* context, std::function<void(const QJsonDocument&)> onSuccess,
                   std::function<void(int, const QString&)> onFailure)
{
    QPointer<RestRequest> sending(request);
    QObject::connect(request, &RestRequest::success, context, [sending, onSuccess](const QJsonDocument& reply) {
        if (sending)
            sending->deleteLater();
        onSuccess(reply);
    });
    QObject::connect(request, &RestRequest::failed, context, [sending, onFailure](int code, const QString& message) {
        if (sending)
            sending->deleteLater();
        onFailure(code, message);
    });
}

// A refusal read from a successful transfer: the envelope's code and text.
void readRefusal(const QJsonObject& object, int* code, QString* message)
{
    *code = object.value(QStringLiteral("code")).toInt();
    *message = readResponseMessage(object, object.value(QStringLiteral("message")).toString());
}

}  // namespace

PatientService& PatientService::instance()
{
    static PatientService service;
    return service;
}

PatientService::PatientService()
    : QObject(nullptr)
    , m_dao(PatientDao::instance())
{
    // A rebuilt cache is filled again from the server.
    connect(&QuorDBSyncManager::instance(), &QuorDBSyncManager::databaseReset, this, [this] { startFullRead(); });
}

PatientService::FailureClass PatientService::classifyFailure(int code, const QString& message, bool update)
{
    if (code >= 0 && code <= 7)
        return FailureClass::KeepPending;
    if (code >= 500)
        return FailureClass::ServerFailure;
    if (code == 400 || code == 409 || code == 422)
        return FailureClass::Refusal;
    if (update && quordb::isRemoteNotFound(kTable, code, message))
        return FailureClass::Refusal;
    return FailureClass::KeepPending;
}

void PatientService::answer(const WriteCallback& callback, bool ok, const QString& message,
                            const PatientEntity& patient)
{
    if (callback)
        callback(ok, message, patient);
}

bool PatientService::isCurrent(const OnlineWrite& write) const
{
    return RestBuilder::instance().baseUrl() == write.baseUrl
           && registry().isOperationCurrent(write.frozen.entityType, write.frozen.localId, write.frozen.operationId);
}

// ---------------------------------------------------------------------------
// Create

void PatientService::createPatient(PatientEntity& patient, WriteCallback callback)
{
    const UserAccount& user = GlobalConfig::instance().currentUserAccount();
    patient.setCreatedBy(user.account);
    patient.setCreatedById(user.uid);

    if (!QuorDBSyncManager::instance().isOnline()) {
        const bool created = m_dao.createWithActivity(patient);
        answer(callback, created, created ? QString() : tr("Failed to save patient locally"), patient);
        return;
    }

    if (!db().beginTransaction()) {
        answer(callback, false, tr("Failed to save patient locally"), PatientEntity());
        return;
    }
    // The row is stored as passed; the list does not show it until the
    // server has answered (or the push pass has it).
    const bool written = !identityTaken(patient.id()) && m_dao.saveOrUpdate(patient)
                         && registry().registerPendingCreate(kTable, patient.id(), QStringLiteral(""),
                                                             QStringLiteral(""), true)
                         && registry().freezeRequestPayload(kTable, patient.id(), payloadOf(patient, true))
                         && reserve(patient.id()) && db().commitTransaction();
    if (!written) {
        db().rollbackTransaction();
        answer(callback, false, tr("Failed to save patient locally"), PatientEntity());
        return;
    }

    OnlineWrite write;
    write.patient = patient;
    write.frozen = registry().entry(kTable, patient.id());
    write.baseUrl = RestBuilder::instance().baseUrl();
    write.callback = std::move(callback);
    RestRequest* request = RestApi::createPatient(patient.externalId(), patient.firstName(), patient.lastName(),
                                                  patient.gender(), patient.birthDate(), patient.notes(),
                                                  write.frozen.operationId);
    connectAnswer(
        request, this, [this, write](const QJsonDocument& reply) { onCreateSuccess(write, reply); },
        [this, write](int code, const QString& message) { onCreateFailure(write, code, message); });
}

void PatientService::onCreateSuccess(const OnlineWrite& write, const QJsonDocument& reply)
{
    if (!isCurrent(write)) {
        answer(write.callback, false, tr("Request superseded"), PatientEntity());
        return;
    }
    const QJsonObject object = reply.object();
    qInfo().noquote() << "PatientService::createPatient answered" << object.value(QStringLiteral("code")).toInt()
                      << write.frozen.localId;
    if (!isApiSuccess(object)) {
        int code = 0;
        QString message;
        readRefusal(object, &code, &message);
        onCreateFailure(write, code, message);
        return;
    }
    const qint64 remoteId =
        object.value(QStringLiteral("data")).toObject().value(QStringLiteral("id")).toVariant().toLongLong();
    if (remoteId <= 0) {
        onCreateFailure(write, 500, tr("Patient ID is not valid"));
        return;
    }
    bool stored = false;
    {
        // The server id and the acknowledgement land together or not at all.
        QuorDBTransactionGuard guard;
        stored = guard.isActive()
                 && registry().setRemoteId(kTable, write.frozen.localId, write.frozen.operationId, remoteId)
                 && registry().acknowledge(write.frozen) && guard.commit();
    }
    if (!stored) {
        onCreateFailure(write, 500, tr("Failed to save patient locally"));
        return;
    }
    emit m_dao.entitySaved(write.frozen.localId);
    QuorDBSyncManager::instance().invalidateRemoteReads();
    answer(write.callback, true, QString(), m_dao.findById(write.frozen.localId));
}

void PatientService::onCreateFailure(const OnlineWrite& write, int code, const QString& message)
{
    if (!isCurrent(write)) {
        answer(write.callback, false, tr("Request superseded"), PatientEntity());
        return;
    }
    const QString id = write.frozen.localId;
    qInfo().noquote() << "PatientService::createPatient failed" << code << id << message;
    switch (classifyFailure(code, message, false)) {
    case FailureClass::KeepPending: {
        // The push pass sends the same request later.
        const bool handedBack = handBackCreate(write.frozen);
        if (handedBack)
            emit m_dao.entitySaved(id);
        answer(write.callback, handedBack, handedBack ? QString() : message, m_dao.findById(id));
        QMetaObject::invokeMethod(&QuorDBSyncManager::instance(), "triggerProcess", Qt::QueuedConnection);
        break;
    }
    case FailureClass::Refusal: {
        const bool purged = m_dao.purgeLocal(id);
        answer(write.callback, false, purged ? message : tr("Failed to delete local entity"), PatientEntity());
        break;
    }
    case FailureClass::ServerFailure: {
        // The server failed, not the patient: it stays, listed like any
        // other patient waiting for the push pass, which tries the same
        // request again after the retry time, as it would after any server
        // error. The caller hears what it hears when the server is not
        // reached: the patient is kept.
        const bool handedBack = handBackCreate(write.frozen);
        if (handedBack) {
            registry().scheduleRetry(kTable, id, QStringLiteral("pending_create"), true);
            emit m_dao.entitySaved(id);
        }
        answer(write.callback, handedBack, handedBack ? QString() : message,
               handedBack ? m_dao.findById(id) : PatientEntity());
        break;
    }
    }
}

// ---------------------------------------------------------------------------
// Update

void PatientService::updatePatient(const PatientEntity& patient, WriteCallback callback)
{
    const QString id = patient.id();
    const PatientEntity stored = id.isEmpty() ? PatientEntity() : m_dao.findById(id);
    const SyncRegistryRecord before = registry().entry(kTable, id);
    if (stored.id().isEmpty() || stored.isDeleted()) {
        answer(callback, false, tr("Patient not found"), PatientEntity());
        return;
    }
    if (!QuorDBSyncManager::instance().isOnline() || before.remoteId <= 0) {
        PatientEntity local = patient;
        const bool updated = m_dao.updateWithActivity(local);
        answer(callback, updated, updated ? QString() : tr("Failed to save patient locally"), local);
        return;
    }
    if (!before.requestPayload.isEmpty()) {
        // A request for this patient is frozen (in flight or waiting for its
        // retry): another one would race it.
        answer(callback, false, tr("Patient synchronization is in progress. Please retry shortly."), stored);
        return;
    }
    if (!db().beginTransaction()) {
        answer(callback, false, tr("Failed to save patient locally"), PatientEntity());
        return;
    }
    // The row keeps its values until the server has taken the new ones.
    const bool reserved = registry().markLocalChange(kTable, id, true)
                          && registry().freezeRequestPayload(kTable, id, payloadOf(patient, false)) && reserve(id)
                          && db().commitTransaction();
    if (!reserved) {
        db().rollbackTransaction();
        answer(callback, false, tr("Failed to save patient locally"), PatientEntity());
        return;
    }

    OnlineWrite write;
    write.patient = patient;
    write.before = before;
    write.frozen = registry().entry(kTable, id);
    write.baseUrl = RestBuilder::instance().baseUrl();
    write.callback = std::move(callback);
    RestRequest* request =
        RestApi::updatePatient(before.remoteId, patient.externalId(), patient.firstName(), patient.lastName(),
                               patient.gender(), patient.birthDate(), patient.notes(), patient.isShared());
    connectAnswer(
        request, this, [this, write](const QJsonDocument& reply) { onUpdateSuccess(write, reply); },
        [this, write](int code, const QString& message) { onUpdateFailure(write, code, message); });
}

void PatientService::onUpdateSuccess(const OnlineWrite& write, const QJsonDocument& reply)
{
    if (!isCurrent(write)) {
        answer(write.callback, false, tr("Request superseded"), PatientEntity());
        return;
    }
    const QJsonObject object = reply.object();
    qInfo().noquote() << "PatientService::updatePatient answered" << object.value(QStringLiteral("code")).toInt()
                      << write.frozen.localId;
    if (!isApiSuccess(object)) {
        int code = 0;
        QString message;
        readRefusal(object, &code, &message);
        onUpdateFailure(write, code, message);
        return;
    }
    const QString id = write.frozen.localId;
    const SyncRegistryRecord current = registry().entry(kTable, id);
    bool ok = false;
    {
        QuorDBTransactionGuard guard;
        ok = guard.isActive();
        if (ok && write.frozen.requestRevision == current.localRevision) {
            // Nothing changed here meanwhile: the row takes the sent values
            // with the server's times.
            PatientEntity patient = write.patient;
            const QJsonObject data = object.value(QStringLiteral("data")).toObject();
            const QString updatedAt = data.value(QStringLiteral("updatedAt")).toString();
            if (!updatedAt.isEmpty() && updatedAt != patient.updatedAt())
                patient.setUpdatedAt(updatedAt);
            PatientDao::applyRemoteActivity(patient, data, patient.lastActivityAt());
            ok = m_dao.saveOrUpdate(patient);
        }
        ok = ok && registry().acknowledge(write.frozen) && guard.commit();
    }
    if (ok) {
        QuorDBSyncManager::instance().invalidateRemoteReads();
        emit m_dao.entityUpdated(id);
    }
    answer(write.callback, ok, ok ? QString() : tr("Failed to save patient locally"), m_dao.findById(id));
}

void PatientService::onUpdateFailure(const OnlineWrite& write, int code, const QString& message)
{
    if (!isCurrent(write)) {
        answer(write.callback, false, tr("Request superseded"), PatientEntity());
        return;
    }
    const QString id = write.frozen.localId;
    qInfo().noquote() << "PatientService::updatePatient failed" << code << id << message;
    const SyncRegistryRecord current = registry().entry(kTable, id);
    const bool changed = write.frozen.requestRevision != current.localRevision;
    const FailureClass failure = classifyFailure(code, message, true);
    switch (failure) {
    case FailureClass::KeepPending:
    case FailureClass::ServerFailure: {
        // The change stays: the row takes it now and the push pass sends
        // the frozen request later (after the retry time when the server
        // failed), so the caller hears that it is kept.
        bool ok = false;
        {
            QuorDBTransactionGuard guard;
            ok = guard.isActive();
            if (ok && !changed) {
                PatientEntity patient = write.patient;
                patient.touch();
                ok = m_dao.saveOrUpdate(patient);
            }
            ok = ok
                 && db().executeStatement(
                     QStringLiteral("UPDATE sync_registry SET sync_status = CASE WHEN sync_status = 'online_reserved' "
                                    "THEN 'pending_update' ELSE sync_status END WHERE entity_type = 'patients' AND "
                                    "local_id = :id"),
                     {{QStringLiteral("id"), id}})
                 && guard.commit();
        }
        if (ok && failure == FailureClass::ServerFailure)
            registry().scheduleRetry(kTable, id, registry().syncStatus(kTable, id), true);
        if (ok && !changed)
            emit m_dao.entityUpdated(id);
        answer(write.callback, ok, ok ? QString() : message, m_dao.findById(id));
        break;
    }
    case FailureClass::Refusal:
        // The refused change is dropped; an older local change the server
        // has not received is queued again.
        registry().acknowledge(write.frozen);
        if (!changed && write.before.syncStatus == kPendingUpdate)
            registry().markLocalChange(kTable, id, false);
        answer(write.callback, false, message, PatientEntity());
        break;
    }
}

// ---------------------------------------------------------------------------
// Local writes and look-ups

bool PatientService::updateLocal(PatientEntity& patient)
{
    return m_dao.updateWithActivity(patient);
}

bool PatientService::deletePatient(const QString& localId)
{
    return m_dao.deleteWithSync(localId);
}

PatientEntity PatientService::findByExternalId(const QString& externalId)
{
    return m_dao.findByExternalId(externalId);
}

QList<PatientEntity> PatientService::findDuplicate(const QString& firstName, const QString& lastName,
                                                   const QString& birthDate)
{
    return m_dao.findDuplicate(firstName, lastName, birthDate);
}
