// The server-facing half of the exam service: the exam module's remote
// reads and the sync engine's pulls.

#include "services/ExamService.h"

#include "app/GlobalConfig.h"
#include "database/ExamDao.h"
#include "database/PatientDao.h"
#include "database/QuorDBManager.h"
#include "network/RestApi.h"
#include "network/RestRequest.h"
#include "network/RestResponse.h"
#include "services/ExamPatientLookup.h"
#include "services/ExamServiceReads.h"
#include "sync/BackgroundScanAnswers.h"
#include "sync/QuorDBSyncManager.h"
#include "database/SyncRegistryStore.h"
#include "database/SyncServerReplies.h"

#include <QDateTime>
#include <QJsonArray>
#include <QPointer>
#include <QSqlQuery>
#include <QVariant>

#include <limits>

using quordb::PullContext;
using quordb::QuorDBManager;
using quordb::QuorDBSyncManager;
using quordb::QuorDBTransactionGuard;
using quordb::RemoteScanDetailResult;
using quordb::RemoteScanPage;

namespace {

// Asks the server for exams and passes the answers to the storage code: for the exam module's
// reads, for the sync engine's pulls, and to find the local id of one exam. Requests are
// asynchronous, so ids and a context are captured when one is sent and compared again when it is
// answered; an answer that no longer fits is dropped. One items read and one list read can run at
// a time, held in m_itemsRead and m_listRead: a caller asking for the same object joins, another
// replaces the read. Pulls hold their state in their own handlers and are not joined.
const QString kPatients = QStringLiteral("patients");
const QString kExams = QStringLiteral("exams");

SyncRegistryStore& registry()
{
    return SyncRegistryStore::instance();
}

bool remoteReadsAllowed()
{
    return QuorDBSyncManager::instance().remoteReadsAllowed();
}

// An absent key, a null or text that is not a number gives 0, which the callers treat as no id. A
// number sent as text still counts: "42" gives 42.
qint64 idOf(const QJsonObject& object, const QString& key)
{
    return object.value(key).toVariant().toLongLong();
}

// An empty id is how a patient that was not found shows here, so it is tested along with the
// deleted flag.
bool livePatient(const PatientEntity& patient)
{
    return !patient.id().isEmpty() && !patient.isDeleted();
}

// The same question without reading the whole patient.
bool isLivePatient(const QString& localId)
{
    if (localId.isEmpty())
        return false;
    QSqlQuery query = QuorDBManager::instance().executeQuery(
        QStringLiteral("SELECT 1 FROM patients WHERE id = :id AND is_deleted = 0"), {{QStringLiteral("id"), localId}});
    // A query that failed and a query without a row give the same answer, not live, so a database
    // error makes the caller refuse.
    return query.isActive() && query.next();
}

// The reply's envelope code and message, to recognise a not-found answer
// that came as a successful transfer.
bool replyIsNotFound(const QString& table, const QJsonObject& reply)
{
    return quordb::isRemoteNotFound(table, reply.value(QStringLiteral("code")).toInt(0),
                                    readResponseMessage(reply, QString()));
}

// The answer for refused and failed pulls. parentMissing is true when the patient itself is gone,
// locally or on the server, which lets the caller tell that from other failures.
RemoteScanPage emptyPage(bool parentMissing = false)
{
    RemoteScanPage page;
    page.parentMissing = parentMissing;
    return page;
}

// Connects the request's two outcomes to handlers living as long as
// `context`. The handlers receive the request's owning pointer so that it
// is released once the outcome has been handled.
template <typename OnSuccess, typename OnFailure>
void whenAnswered(RestRequest* request, QObject* context, OnSuccess onSuccess, OnFailure onFailure)
{
    // With `context` as receiver, Qt drops the connection when that object is destroyed, so a
    // handler that captured `this` does not run on a dead service.
    QObject::connect(request, &RestRequest::success, context, onSuccess);
    QObject::connect(request, &RestRequest::failed, context, onFailure);
}

// Milliseconds since the epoch of the start of a read: the given value, or
// now when it is 0 or less.
qint64 startTime(qint64 given)
{
    return given > 0 ? given : QDateTime::currentMSecsSinceEpoch();
}

// Ends one of the exam service's reads (never null): forgets it when it is
// the running one, cancels its request still in flight (replaced before its
// answer, the answer is no longer wanted) and answers every joined caller.
template <typename Read>
void endRead(std::shared_ptr<Read>& running, const std::shared_ptr<Read>& read, bool outcome)
{
    // A replaced read may finish after its successor has started; comparing the pointers keeps it
    // from clearing the successor's slot.
    if (read == running)
        running.reset();
    // The answer handlers move the request out before they finish the read, so a request found
    // here is still waiting for its answer.
    if (read->context.request) {
        read->context.request->cancel();
        read->context.request.reset();
    }
    // The list is taken out before the first call: a callback may start or finish a read, and it
    // then finds this list empty, so no caller is answered twice.
    const QList<ExamService::DoneCallback> callbacks = std::exchange(read->callbacks, {});
    for (const ExamService::DoneCallback& callback : callbacks) {
        if (callback)
            callback(outcome);
    }
}

}  // namespace

ExamService::PatientLookup defaultPatientLookup()
{
    return [](qint64 remotePatientId, std::function<void(const PatientEntity&)> callback) {
        lookupPatientByRemoteId(remotePatientId, std::move(callback));
    };
}

// ---------------------------------------------------------------------------
// Exam items read

bool ExamService::isExamItemsReadCurrent(const std::shared_ptr<ExamItemsRead>& read)
{
    // Decides whether an answer may still be stored. It is asked again on arrival because the
    // local rows and the registry can change while the request is out. The pointer comparison
    // comes first, so a replaced read fails without a database query.
    if (!read || read != m_itemsRead || !read->context.isSameSession())
        return false;
    const ExamEntity exam = m_exams.findById(read->examId);
    if (exam.id().isEmpty() || exam.isDeleted() || exam.patientId() != read->patientId)
        return false;
    if (!livePatient(PatientDao::instance().findById(read->patientId)))
        return false;
    // Both server ids must map as they did at the start; a row bound to another server id
    // meanwhile would otherwise receive the data of a different object.
    return registry().remoteIdForLocal(kExams, read->examId) == read->remoteExamId
           && registry().remoteIdForLocal(kPatients, read->patientId) == read->remotePatientId;
}

// `read` has to stay a by-value parameter: callers pass m_itemsRead itself, and endRead clears
// that member while it still needs the read. Finishing a read twice is allowed, as the second call
// finds no callbacks left.
void ExamService::finishExamItemsRead(std::shared_ptr<ExamItemsRead> read, bool outcome)
{
    if (!read)
        return;
    endRead(m_itemsRead, read, outcome);
}

// Fetches one exam with its media and answers true once both are committed. Callers for the same
// exam share one request; a call for another exam first ends the running read with false. Refusals
// are answered before this method returns.
void ExamService::fetchExamItems(const QString& examId, DoneCallback callback)
{
    // The lookups build on one another: an exam that is not found gives an empty patient and 0 for
    // both server ids, so the single test below covers the whole chain. Without a server id there
    // is nothing to ask the server for.
    const ExamEntity exam = examId.isEmpty() ? ExamEntity() : m_exams.findById(examId);
    const PatientEntity patient =
        exam.id().isEmpty() ? PatientEntity() : PatientDao::instance().findById(exam.patientId());
    const qint64 remoteExam = exam.id().isEmpty() ? 0 : registry().remoteIdForLocal(kExams, exam.id());
    const qint64 remotePatient = patient.id().isEmpty() ? 0 : registry().remoteIdForLocal(kPatients, patient.id());
    if (exam.id().isEmpty() || exam.isDeleted() || !livePatient(patient) || remoteExam <= 0 || remotePatient <= 0
        || !remoteReadsAllowed()) {
        callback(false);
        return;
    }

    if (m_itemsRead) {
        // Joining needs a read that is still current. A stale one for the same exam is ended with
        // false and replaced, since its answer would be refused anyway.
        if (m_itemsRead->examId == examId && isExamItemsReadCurrent(m_itemsRead)) {
            m_itemsRead->callbacks.append(std::move(callback));
            return;
        }
        finishExamItemsRead(m_itemsRead, false);
    }

    auto read = std::make_shared<ExamItemsRead>();
    read->context = PullContext::capture();
    read->examId = exam.id();
    read->patientId = patient.id();
    read->remoteExamId = remoteExam;
    read->remotePatientId = remotePatient;
    read->startedAtMs = startTime(0);
    read->callbacks.append(std::move(callback));
    // The slot is filled before the request is sent, because isExamItemsReadCurrent compares the
    // read with it when the answer arrives.
    m_itemsRead = read;

    RestRequest* request = RestApi::getExam(remoteExam);
    read->context.request = quordb::adoptRequest(request);
    whenAnswered(
        request, this,
        [this, read](const QJsonDocument& reply) {
            // Moving the pointer out keeps the request alive until the handler returns, stops
            // endRead from cancelling a request that is done, and breaks the ring of read, request
            // and connected handler, which would otherwise hold each other. A null here means the
            // read was already ended.
            const std::shared_ptr<RestRequest> done = std::move(read->context.request);
            if (!done || !done->isContextValid() || !isExamItemsReadCurrent(read)) {
                finishExamItemsRead(read, false);
                return;
            }
            const QJsonObject object = reply.object();
            const QJsonValue data = object.value(QStringLiteral("data"));
            // The order of the chain matters: applyServerExamDetail writes to the database, so it
            // comes last, after the envelope and the state of the read have been accepted.
            const bool outcome = isApiSuccess(object) && data.isObject() && isExamItemsReadCurrent(read)
                                 && applyServerExamDetail(data.toObject(), read->examId, read->patientId,
                                                          read->remoteExamId, read->remotePatientId,
                                                          read->startedAtMs);
            finishExamItemsRead(read, outcome);
        },
        [this, read](int, const QString&) {
            const std::shared_ptr<RestRequest> done = std::move(read->context.request);
            finishExamItemsRead(read, false);
        });
}

// ---------------------------------------------------------------------------
// Exam list read

bool ExamService::isExamListReadCurrent(const std::shared_ptr<ExamListRead>& read)
{
    // Asked before a page is requested, when it arrives, and before and after it is stored, since
    // a list read spans several requests and the patient can be deleted or remapped between them.
    if (!read || read != m_listRead || !read->context.isSameSession())
        return false;
    if (!livePatient(PatientDao::instance().findById(read->patient.id())))
        return false;
    return registry().remoteIdForLocal(kPatients, read->patient.id()) == read->remotePatientId;
}

void ExamService::finishExamListRead(std::shared_ptr<ExamListRead> read, bool outcome)
{
    if (!read)
        return;
    endRead(m_listRead, read, outcome);
}

void ExamService::fetchExamList(const PatientEntity& patient, DoneCallback callback)
{
    fetchExamList(patient, 1, 100, std::move(callback), 0);
}

// Reads the patient's whole list page by page, so `page` must be 1: a read that began later could
// not match its collected ids with the total at the end.
void ExamService::fetchExamList(const PatientEntity& patient, int page, int limit, DoneCallback callback,
                                qint64 startedAtMs)
{
    const qint64 remotePatient = patient.id().isEmpty() ? 0 : registry().remoteIdForLocal(kPatients, patient.id());
    if (page != 1 || limit < 1 || limit > 100 || patient.id().isEmpty() || remotePatient <= 0
        || !remoteReadsAllowed()) {
        callback(false);
        return;
    }
    if (m_listRead) {
        // A joining caller gets the outcome of the running read, with the page size and start time
        // that read began with; its own are not used.
        if (m_listRead->patient.id() == patient.id() && isExamListReadCurrent(m_listRead)) {
            m_listRead->callbacks.append(std::move(callback));
            return;
        }
        finishExamListRead(m_listRead, false);
    }

    auto read = std::make_shared<ExamListRead>();
    read->context = PullContext::capture();
    read->patient = patient;
    read->remotePatientId = remotePatient;
    // One start time serves the whole read, so rows from page 1 and page 3 carry the same batch
    // id.
    read->startedAtMs = startTime(startedAtMs);
    read->limit = limit;
    read->callbacks.append(std::move(callback));
    m_listRead = read;
    requestExamListPage(read, 1);
}

// Sends one page request whose answer goes to onExamListPage, which calls here again for the next
// page. A refusal ends the read, so the joined callers are answered on that path too.
void ExamService::requestExamListPage(const std::shared_ptr<ExamListRead>& read, int page)
{
    if (!isExamListReadCurrent(read) || page <= 0 || read->limit < 1 || read->limit > 100) {
        finishExamListRead(read, false);
        return;
    }
    RestRequest* request = RestApi::listPatientExams(read->remotePatientId, page, read->limit);
    read->context.request = quordb::adoptRequest(request);
    whenAnswered(
        request, this,
        [this, read, page](const QJsonDocument& reply) {
            // The request slot must be empty before onExamListPage runs, because that call may put
            // the request for the next page into it.
            const std::shared_ptr<RestRequest> done = std::move(read->context.request);
            if (!done || !done->isContextValid()) {
                finishExamListRead(read, false);
                return;
            }
            onExamListPage(read, page, reply);
        },
        [this, read](int, const QString&) {
            const std::shared_ptr<RestRequest> done = std::move(read->context.request);
            finishExamListRead(read, false);
        });
}

// Checks one page, stores it, then asks for the next or ends the read. Pages are committed one by
// one, so when page 3 is refused, pages 1 and 2 stay in the database although the callers get
// false.
void ExamService::onExamListPage(const std::shared_ptr<ExamListRead>& read, int page, const QJsonDocument& reply)
{
    const QJsonObject object = reply.object();
    const QJsonObject data = object.value(QStringLiteral("data")).toObject();
    const QJsonValue itemsValue = data.value(QStringLiteral("items"));
    const QJsonValue paginationValue = data.value(QStringLiteral("pagination"));
    if (!isExamListReadCurrent(read) || !isApiSuccess(object) || !itemsValue.isArray()
        || !paginationValue.isObject()) {
        finishExamListRead(read, false);
        return;
    }
    const QJsonArray items = itemsValue.toArray();
    const QJsonObject pagination = paginationValue.toObject();
    const qint64 limit = read->limit;
    // -1 stands for a field that is missing or not an integer, and fails the comparisons below.
    const qint64 replyPage = pagination.value(QStringLiteral("page")).toInteger(-1);
    const qint64 replyLimit = pagination.value(QStringLiteral("limit")).toInteger(-1);
    const qint64 total = pagination.value(QStringLiteral("total")).toInteger(-1);
    const qint64 totalPages = pagination.value(QStringLiteral("totalPages")).toInteger(-1);
    // How many items this page must hold. With 250 exams and a limit of 100, page 1 gives 250, cut
    // to 100, and page 3 gives 250 - 200 = 50. The product is computed in 64 bits, so a large page
    // number does not overflow it.
    const qint64 expected = qBound<qint64>(0, total - qint64(page - 1) * limit, limit);
    // The page count is a division rounded up: (250 + 99) / 100 = 3. No exams need 0 pages, which
    // is why page 1 is let through by total == 0. The total must also stay the same from page to
    // page, since a list that grows or shrinks in between can shift exams across page borders.
    const bool consistent = replyPage == page && replyLimit == limit && total >= 0
                            && totalPages == (total + limit - 1) / limit && items.size() == expected
                            && (total == 0 || (totalPages > 0 && page <= totalPages))
                            && (read->total < 0 || read->total == total);
    if (!consistent) {
        finishExamListRead(read, false);
        return;
    }

    QSet<qint64> seen = read->seenIds;
    for (const QJsonValue& item : items) {
        const QJsonObject exam = item.toObject();
        const qint64 id = idOf(exam, QStringLiteral("id"));
        const qint64 patientId = idOf(exam, QStringLiteral("patientId"));
        // An id already seen, on this page or an earlier one, ends the read, as does an exam
        // naming another patient. An exam without a patientId reads as 0 and is taken to belong to
        // the patient asked for.
        if (!item.isObject() || id < 1 || seen.contains(id) || (patientId >= 1 && patientId != read->remotePatientId)) {
            finishExamListRead(read, false);
            return;
        }
        seen.insert(id);
    }

    // The second test catches a change that happened while storing: the page is committed by then,
    // but no further one is requested.
    if (!applyExamListPage(read, items) || !isExamListReadCurrent(read)) {
        finishExamListRead(read, false);
        return;
    }
    read->seenIds = seen;
    read->total = total;
    if (page < totalPages) {
        // page + 1 would overflow int here.
        if (page == std::numeric_limits<int>::max()) {
            finishExamListRead(read, false);
            return;
        }
        requestExamListPage(read, page + 1);
        return;
    }
    // Success needs the full count: a reported total of 250 takes 250 distinct ids collected over
    // the pages.
    finishExamListRead(read, read->seenIds.size() == read->total);
}

// Stores a page in one transaction; the first refused item returns before the commit. A deleted
// exam or one without createdAt is such an item, so a single one fails the page and with it the
// read.
bool ExamService::applyExamListPage(const std::shared_ptr<ExamListRead>& read, const QJsonArray& items)
{
    if (!isExamListReadCurrent(read))
        return false;
    QuorDBTransactionGuard guard;
    if (!guard.isActive())
        return false;
    for (const QJsonValue& item : items) {
        ExamEntity stored;
        if (!item.isObject() || !applyServerExam(item.toObject(), read->patient, read->startedAtMs, guard, stored))
            return false;
    }
    return guard.commit();
}

// ---------------------------------------------------------------------------
// Pulls of the sync engine

void ExamService::pullExam(qint64 remoteExamId, qint64 remotePatientId, qint64 batchId, DetailCallback callback,
                           StillWanted stillWanted)
{
    // A patient id of 0 is allowed and means not known: the owner is then taken from the reply.
    if (remoteExamId <= 0 || remotePatientId < 0 || batchId < 0
        || GlobalConfig::instance().currentUserAccount().uid == 0 || !remoteReadsAllowed()) {
        callback(RemoteScanDetailResult::Failed);
        return;
    }
    struct Pull
    {
        PullContext context;
        QString localExamId;
        QString localPatientId;
    };
    auto pull = std::make_shared<Pull>();
    pull->context = PullContext::capture(std::move(stillWanted));
    pull->localExamId = registry().localIdForRemote(kExams, remoteExamId);
    pull->localPatientId = remotePatientId > 0 ? registry().localIdForRemote(kPatients, remotePatientId) : QString();
    RestRequest* request = RestApi::getExam(remoteExamId);
    pull->context.request = quordb::adoptRequest(request);
    whenAnswered(
        request, this,
        [this, pull, remoteExamId, remotePatientId, batchId, callback](const QJsonDocument& reply) {
            const bool current = pull->context.isCurrent();
            const std::shared_ptr<RestRequest> done = std::move(pull->context.request);
            if (!current) {
                callback(RemoteScanDetailResult::Failed);
                return;
            }
            const QJsonObject object = reply.object();
            // Tested before isApiSuccess, because a not-found reply would otherwise end as Failed
            // and the caller could not tell a vanished exam from a broken answer.
            if (replyIsNotFound(kExams, object)) {
                callback(RemoteScanDetailResult::NotFound);
                return;
            }
            const QJsonValue dataValue = object.value(QStringLiteral("data"));
            if (!isApiSuccess(object) || !dataValue.isObject()) {
                callback(RemoteScanDetailResult::Failed);
                return;
            }
            const QJsonObject data = dataValue.toObject();
            const qint64 objectPatient = idOf(data, QStringLiteral("patientId"));
            qint64 remotePatient = remotePatientId;
            QString localPatientId = pull->localPatientId;
            // Without a patient id from the caller, the reply's own is used and mapped now: asked
            // with 0 and answered with patientId 7, the pull goes on with 7. If the reply names
            // none either, the test below fails it.
            if (remotePatient < 1) {
                remotePatient = objectPatient;
                localPatientId = remotePatient > 0 ? registry().localIdForRemote(kPatients, remotePatient) : QString();
            }
            // An exam unknown when the request was sent may have been stored since, so the
            // registry is asked again in that case. An id captured earlier is kept, and
            // storeServerExamDetail refuses it if the registry now names a different one.
            const QString localExamId =
                pull->localExamId.isEmpty() ? registry().localIdForRemote(kExams, remoteExamId) : pull->localExamId;
            if (remotePatient < 1 || idOf(data, QStringLiteral("id")) != remoteExamId
                || (objectPatient >= 1 && objectPatient != remotePatient)) {
                callback(RemoteScanDetailResult::Failed);
                return;
            }
            const PatientEntity patient =
                localPatientId.isEmpty() ? PatientEntity() : PatientDao::instance().findById(localPatientId);
            // Kept apart from Failed: the server has the exam, but there is no live local patient
            // to store it under.
            if (!livePatient(patient)) {
                callback(RemoteScanDetailResult::LocalParentMissing);
                return;
            }
            // The background scan's record of the exam commits with it.
            const bool applied =
                storeServerExamDetail(data, localExamId, patient, remoteExamId, remotePatient, batchId,
                                      [&callback] { quordb::recordScanDetailInTransaction(callback); })
                && QuorDBSyncManager::instance().localChangeGeneration() == pull->context.localChangeGeneration;
            // The generation is compared after the commit, so Failed can also mean that the exam
            // was stored while local changes moved the counter.
            callback(applied ? RemoteScanDetailResult::Applied : RemoteScanDetailResult::Failed);
        },
        [pull, callback](int code, const QString& message) {
            const bool current = pull->context.isCurrent();
            const std::shared_ptr<RestRequest> done = std::move(pull->context.request);
            // Not found counts for a context that is still current; from an outdated one it is
            // reported as Failed.
            callback(current && quordb::isRemoteNotFound(kExams, code, message) ? RemoteScanDetailResult::NotFound
                                                                                 : RemoteScanDetailResult::Failed);
        });
}

// Fetches and stores a single page of a patient's exams; the caller drives the paging. The parsed
// page is handed back once it is committed, otherwise an empty one.
void ExamService::pullPatientExams(qint64 remotePatientId, int page, int limit, qint64 batchId,
                                   PageCallback callback, StillWanted stillWanted)
{
    const QString localPatientId =
        remotePatientId > 0 ? registry().localIdForRemote(kPatients, remotePatientId) : QString();
    if (remotePatientId <= 0 || page <= 0 || limit < 1 || limit > 100 || batchId < 0
        || GlobalConfig::instance().currentUserAccount().uid == 0 || !remoteReadsAllowed()) {
        callback(emptyPage());
        return;
    }
    // With no live patient mapped to the id there is no row to store exams under, so parentMissing
    // is answered without asking the server.
    if (!isLivePatient(localPatientId)) {
        callback(emptyPage(true));
        return;
    }

    auto context = std::make_shared<PullContext>(PullContext::capture(std::move(stillWanted)));
    RestRequest* request = RestApi::listPatientExams(remotePatientId, page, limit);
    context->request = quordb::adoptRequest(request);
    whenAnswered(
        request, this,
        [this, context, localPatientId, remotePatientId, page, limit, batchId, callback](const QJsonDocument& reply) {
            const bool current = context->isCurrent();
            const std::shared_ptr<RestRequest> done = std::move(context->request);
            // Read afresh, because the patient may have been deleted or its server id remapped
            // since the request was sent. The unit below works with this copy.
            const PatientEntity patient = PatientDao::instance().findById(localPatientId);
            if (!current || !livePatient(patient)
                || registry().remoteIdForLocal(kPatients, localPatientId) != remotePatientId) {
                callback(emptyPage());
                return;
            }
            const QJsonObject object = reply.object();
            if (replyIsNotFound(kPatients, object)) {
                callback(emptyPage(true));
                return;
            }
            const RemoteScanPage parsed = isApiSuccess(object) ? quordb::parseRemotePage(object, page, limit)
                                                               : emptyPage();
            if (!parsed.valid) {
                callback(emptyPage());
                return;
            }
            // Owners are compared before the transaction opens, so a page with another patient's
            // exam is turned down before its other exams are written.
            for (const QJsonValue& item : parsed.items) {
                const qint64 patientId = idOf(item.toObject(), QStringLiteral("patientId"));
                if (patientId > 0 && patientId != remotePatientId) {
                    callback(emptyPage());
                    return;
                }
            }
            QuorDBTransactionGuard guard;
            if (!guard.isActive()) {
                callback(emptyPage());
                return;
            }
            // The patient was read and its server id checked just above: the
            // page is stored under it, and its activity moves once.
            PatientUnit unit = patientUnit(patient, remotePatientId);
            for (const QJsonValue& item : parsed.items) {
                ExamEntity stored;
                if (!storeServerExam(item.toObject(), unit, batchId, guard, stored)) {
                    // The rollback comes before the callback, because the guard lives until the
                    // handler returns and the caller's code would otherwise run inside the open
                    // transaction.
                    guard.rollback();
                    callback(emptyPage());
                    return;
                }
            }
            if (!finishPatientUnit(unit)) {
                guard.rollback();
                callback(emptyPage());
                return;
            }
            // The background scan's record of the page commits with it.
            quordb::recordScanPageInTransaction(callback, parsed);
            const bool committed = guard.commit();
            // Compared after the commit: the rows stay, but the caller gets an empty page if local
            // changes moved the counter since the request was sent.
            const bool unchanged =
                QuorDBSyncManager::instance().localChangeGeneration() == context->localChangeGeneration;
            callback(committed && unchanged ? parsed : emptyPage());
        },
        [context, callback](int code, const QString& message) {
            const std::shared_ptr<RestRequest> done = std::move(context->request);
            // A not-found is taken to mean that the patient is gone when nothing has moved since
            // the request: same request context, reads still allowed, same local changes, same
            // database. Otherwise parentMissing stays false.
            const bool parentGone = done && done->isContextValid() && remoteReadsAllowed()
                                    && QuorDBSyncManager::instance().localChangeGeneration()
                                           == context->localChangeGeneration
                                    && QuorDBManager::instance().databaseGeneration() == context->databaseGeneration
                                    && quordb::isRemoteNotFound(kPatients, code, message);
            callback(emptyPage(parentGone));
        });
}

// ---------------------------------------------------------------------------
// Exam id resolution

void ExamService::resolveLocalExamId(qint64 remoteExamId, qint64 remotePatientId, IdCallback callback)
{
    // An exam already mapped is answered at once, even offline. Otherwise its patient is needed
    // first, from the registry or through m_patientLookup, and the exam is then fetched and stored
    // to give it a local id. An empty string stands for failure.
    const QString mapped = remoteExamId > 0 ? registry().localIdForRemote(kExams, remoteExamId) : QString();
    if (!mapped.isEmpty()) {
        callback(mapped);
        return;
    }
    if (!QuorDBSyncManager::instance().isOnline() || remoteExamId <= 0) {
        callback(QString());
        return;
    }
    const QString localPatientId =
        remotePatientId > 0 ? registry().localIdForRemote(kPatients, remotePatientId) : QString();
    if (!localPatientId.isEmpty()) {
        resolveWithPatient(remoteExamId, PatientDao::instance().findById(localPatientId), std::move(callback));
        return;
    }
    if (!m_patientLookup || remotePatientId <= 0) {
        callback(QString());
        return;
    }
    // The lookup may answer after the service is gone; the guarded pointer then reads as null and
    // the caller still gets its empty answer.
    QPointer<ExamService> self(this);
    m_patientLookup(remotePatientId, [self, remoteExamId, callback](const PatientEntity& patient) {
        if (!self) {
            callback(QString());
            return;
        }
        self->resolveWithPatient(remoteExamId, patient, callback);
    });
}

void ExamService::resolveWithPatient(qint64 remoteExamId, const PatientEntity& patient, IdCallback callback)
{
    // This tests the empty id alone; a deleted patient is refused on storing, when
    // startPatientUnit reads the patient again.
    if (patient.id().isEmpty()) {
        callback(QString());
        return;
    }
    auto context = std::make_shared<PullContext>(PullContext::capture());
    RestRequest* request = RestApi::getExam(remoteExamId);
    context->request = quordb::adoptRequest(request);
    whenAnswered(
        request, this,
        [this, context, patient, remoteExamId, callback](const QJsonDocument& reply) {
            const std::shared_ptr<RestRequest> done = std::move(context->request);
            const QJsonObject object = reply.object();
            if (!done || !done->isContextValid()
                || QuorDBSyncManager::instance().localChangeGeneration() != context->localChangeGeneration
                || !isApiSuccess(object)) {
                callback(QString());
                return;
            }
            const QJsonObject data = object.value(QStringLiteral("data")).toObject();
            // A reply without usable data gives 0 here and is turned down, since the id asked for
            // is above 0.
            if (idOf(data, QStringLiteral("id")) != remoteExamId) {
                callback(QString());
                return;
            }
            // The owner and the deleted flag travel with the exam, so the
            // store refuses an exam of another patient or one the server
            // has deleted instead of filing it live under this patient.
            QJsonObject flat;
            flat.insert(QStringLiteral("id"), idOf(data, QStringLiteral("id")));
            for (const char* key : {"device", "diagnosis", "createdAt", "examDate", "updatedAt", "patientId", "isDeleted"}) {
                const QString name = QString::fromLatin1(key);
                // A key the reply lacks stays absent, which lets storeServerExam apply its
                // defaults: no examDate falls back to createdAt, no isDeleted counts as live. The
                // media lists are not copied, so this path stores the exam row alone.
                if (data.contains(name))
                    flat.insert(name, data.value(name));
            }
            // On failure applyServerExamNow returns an empty entity, whose empty id is the answer
            // for an exam that was not resolved.
            callback(applyServerExamNow(flat, patient, 0).id());
        },
        [context, callback](int, const QString&) {
            const std::shared_ptr<RestRequest> done = std::move(context->request);
            callback(QString());
        });
}
