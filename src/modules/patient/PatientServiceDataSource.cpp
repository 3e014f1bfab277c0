/*
 * Answers the patient list, single records and sharing from the local data at hand, and leaves
 * reading from the server to the sync engine. Loading a page queues a background pull of that same
 * page and then answers from the cache within the same call. The object passed to subscribeChanges
 * also owns those pulls, so without a subscriber no pull is requested. One flag remembers whether
 * a page was already read for this subscriber; it decides whether a refresh runs as a manual
 * refresh or as the first full read.
 */
#include "modules/patient/PatientServiceDataSource.h"

#include "app/GlobalConfig.h"
#include "database/PatientDao.h"
#include "database/QuorDBManager.h"
#include "services/PatientService.h"
#include "sync/ClinicalChangeObserver.h"
#include "sync/ClinicalFocusedPulls.h"
#include "sync/ManualRefreshController.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QSqlQuery>

#include <utility>

namespace {

// Serves both as the table name for subscriptions and pulls and as the first element of the focus
// key, so the two stay in step.
const QString kPatients = QStringLiteral("patients");

}  // namespace

PatientServiceDataSource::PatientServiceDataSource()
    : m_subscribe([](QObject* owner, const QStringList& tables, ChangeHandler handler) {
        // An absent owner or handler means no subscription at all; the caller gets no signal of
        // it.
        if (owner && handler)
            quordb::ClinicalChangeObserver::subscribe(owner, tables, std::move(handler));
    })
    , m_requestPull([](QObject* owner, const QString& key, const QStringList& tables,
                       std::function<void(Completion)> pull, bool immediate) {
        quordb::requestFocusedPull(owner, key, tables, std::move(pull), immediate);
    })
{
}

PatientServiceDataSource::~PatientServiceDataSource() = default;

QString PatientServiceDataSource::focusKey(int page, int pageSize, const QString& keyword)
{
    // JSON quoting keeps a keyword with commas or quotes apart from the other parts: page 0, size
    // 10 and keyword a,b give ["patients",0,10,"a,b"]. Equal queries give equal text.
    return QString::fromUtf8(
        QJsonDocument(QJsonArray{kPatients, page, pageSize, keyword}).toJson(QJsonDocument::Compact));
}

bool PatientServiceDataSource::isVisibleToUser(const PatientEntity& patient)
{
    const UserAccount& user = GlobalConfig::instance().currentUserAccount();
    // Checked before the administrator rule, so a patient without an id is hidden from everybody.
    if (patient.id().isEmpty())
        return false;
    // Administrators and the patient's creator pass without a query. Everybody else needs a row in
    // patient_visibility with visible = 1; the patient's own sharing flag is not consulted here.
    if (user.isAdmin || patient.createdById() == user.uid)
        return true;
    QSqlQuery query = quordb::QuorDBManager::instance().executeQuery(
        QStringLiteral("SELECT 1 FROM patient_visibility WHERE owner_uid = :owner AND patient_id = :id AND "
                       "visible = 1"),
        {{QStringLiteral("owner"), qint64(user.uid)}, {QStringLiteral("id"), patient.id()}});
    // No matching row means no permission, so the answer falls to hidden.
    return query.next();
}

void PatientServiceDataSource::subscribeChanges(QObject* owner, ChangeHandler handler)
{
    // Compared before m_owner is overwritten: a new owner starts over, and its first refresh takes
    // the full-read path again. Subscribing once more with the same owner keeps the flag.
    if (owner != m_owner.data())
        m_pageLoaded = false;
    m_owner = owner;
    if (m_subscribe)
        m_subscribe(owner, {kPatients}, std::move(handler));
}

void PatientServiceDataSource::requestPageFocusPull(int page, int pageSize, const QString& keyword)
{
    // The page counts from 0, so 0 is valid while a page size of 0 is not. Leaving here only skips
    // the pull; the callers still answer from the cache.
    if (!m_owner || page < 0 || pageSize <= 0 || !m_requestPull)
        return;
    // The pull may run after this call has returned, so it holds its own copies of the query and
    // does not refer to this object.
    m_requestPull(
        m_owner.data(), focusKey(page, pageSize, keyword), {kPatients},
        [page, pageSize, keyword](Completion completion) {
            // A manual refresh of the patient list reads the same data; this
            // pull waits its turn. (A refresh of one patient's exams does
            // not read list pages and does not hold it up.)
            if (!ManualRefreshController::isPatientListIdle()) {
                // Answers false so that a skipped pull still completes instead of staying open.
                if (completion)
                    completion(false);
                return;
            }
            PatientService::instance().searchRemote(page, pageSize, keyword, std::move(completion));
        },
        false);
}

void PatientServiceDataSource::loadPatientPage(int page, int pageSize, const QString& keyword, PageCallback callback)
{
    // Set before the read and kept even if the read fails; a later refresh then goes through the
    // manual refresh.
    m_pageLoaded = true;
    requestPageFocusPull(page, pageSize, keyword);
    QList<PatientEntity> patients;
    int total = 0;
    const bool ok = PatientService::instance().searchLocal(page, pageSize, keyword, patients, total);
    // A failed search hands out an empty page and total 0, whatever the output variables hold by
    // then.
    if (callback)
        callback(ok, ok ? patients : QList<PatientEntity>(), ok ? total : 0);
}

void PatientServiceDataSource::refreshPatientPage(int page, int pageSize, const QString& keyword,
                                                  PageCallback callback)
{
    requestPageFocusPull(page, pageSize, keyword);
    // Reads the cache at the time it is called, not when it is created, so after a manual refresh
    // it picks up the rows stored meanwhile. Everything is captured by value because that call can
    // come after this method has returned.
    const auto answerLocal = [page, pageSize, keyword, callback] {
        QList<PatientEntity> patients;
        int total = 0;
        const bool ok = PatientService::instance().searchLocal(page, pageSize, keyword, patients, total);
        if (callback)
            callback(ok, ok ? patients : QList<PatientEntity>(), ok ? total : 0);
    };
    if (m_pageLoaded) {
        // The refresh result is ignored on purpose: the list is answered from the cache either
        // way, and the callback's ok tells only whether the local read worked.
        ManualRefreshController::instance().refreshPatients(page, pageSize, keyword,
                                                            [answerLocal](bool) { answerLocal(); });
        return;
    }
    // The first list of a session: the cache at once, then the full read.
    m_pageLoaded = true;
    // The flag is already set here, so a callback that refreshes again gets the manual refresh and
    // not a second full read.
    answerLocal();
    PatientService::instance().scheduleFullRead();
}

void PatientServiceDataSource::readLocalPatientPage(int page, int pageSize, const QString& keyword,
                                                    ListCallback callback)
{
    // Requests no pull, yet counts as a loaded page for the next refresh.
    m_pageLoaded = true;
    PatientService::instance().readLocalPage(page, pageSize, keyword, std::move(callback));
}

void PatientServiceDataSource::getPatient(const QString& id, PatientCallback callback)
{
    const PatientEntity patient = id.isEmpty() ? PatientEntity() : PatientDao::instance().findById(id);
    if (!callback)
        return;
    // An entity with an empty id stands for "not found", both for an empty argument and for a
    // failed lookup.
    if (patient.id().isEmpty())
        callback(false, tr("Patient not found"), PatientEntity());
    else
        callback(true, QString(), patient);
}

void PatientServiceDataSource::createPatient(const PatientEntity& patient, PatientCallback callback)
{
    // The service is handed a copy, so the caller's entity stays as it was; the created record is
    // the one the callback receives.
    PatientEntity copy = patient;
    PatientService::instance().createPatient(copy, [callback](bool ok, const QString& error, const PatientEntity& p) {
        if (callback)
            callback(ok, error, p);
    });
}

void PatientServiceDataSource::updatePatient(const PatientEntity& patient, PatientCallback callback)
{
    PatientService::instance().updatePatient(patient,
                                             [callback](bool ok, const QString& error, const PatientEntity& p) {
                                                 if (callback)
                                                     callback(ok, error, p);
                                             });
}

void PatientServiceDataSource::updatePatientForPush(const PatientEntity& patient, PatientCallback callback)
{
    // The callback gets this copy as it stands after the local write, not the caller's argument.
    // An empty id fails without reaching the service.
    PatientEntity local = patient;
    const bool stored = !local.id().isEmpty() && PatientService::instance().updateLocal(local);
    if (callback)
        callback(stored, stored ? QString() : tr("Failed to save patient locally"), stored ? local : PatientEntity());
}

void PatientServiceDataSource::deletePatient(const QString& id, VoidCallback callback)
{
    // An empty id short-circuits to the failure answer, and the service is not called.
    const bool ok = !id.isEmpty() && PatientService::instance().deletePatient(id);
    if (callback)
        callback(ok, ok ? QString() : tr("Failed to delete patient"));
}

void PatientServiceDataSource::toggleShare(const QString& id, PatientCallback callback)
{
    PatientEntity patient = id.isEmpty() ? PatientEntity() : PatientDao::instance().findById(id);
    if (patient.id().isEmpty()) {
        if (callback)
            callback(false, tr("Patient not found"), PatientEntity());
        return;
    }
    // Flips the value just read from the database, not the one a list row shows: stored as shared
    // becomes not shared, even if the row is out of date. If saving fails, the callback gets an
    // empty patient, so the flipped value is not passed on.
    patient.setIsShared(!patient.isShared());
    const bool saved = PatientService::instance().saveSharing(patient);
    if (!callback)
        return;
    if (saved)
        callback(true, QString(), patient);
    else
        callback(false, tr("Failed to update patient sharing"), PatientEntity());
}

PatientEntity PatientServiceDataSource::findByExternalId(const QString& externalId)
{
    return PatientService::instance().findByExternalId(externalId);
}

QList<PatientEntity> PatientServiceDataSource::findDuplicates(const QString& firstName, const QString& lastName,
                                                              const QString& birthDate)
{
    // Only patients the user may see: the duplicates are shown as a list.
    QList<PatientEntity> visible;
    for (const PatientEntity& patient : PatientService::instance().findDuplicate(firstName, lastName, birthDate)) {
        // May cost one query per candidate for a user who is neither administrator nor the
        // creator.
        if (isVisibleToUser(patient))
            visible.append(patient);
    }
    return visible;
}
