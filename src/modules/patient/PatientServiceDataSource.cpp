#include "modules/patient/PatientServiceDataSource.h"

#include "app/GlobalConfig.h"
#include "database/PatientDao.h"
#include "database/QuorDBManager.h"
#include "services/PatientService.h"
#include "sync/ClinicalFocusedPulls.h"
#include "sync/ManualRefreshController.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QPointer>
#include <QSqlQuery>
#include <QTimer>

#include <memory>
#include <utility>

namespace {

const QString kPatients = QStringLiteral("patients");

// The patients change clock (rows of patients and patient_visibility);
// -1 when it cannot be read.
qint64 patientsRevision()
{
    QSqlQuery query = quordb::QuorDBManager::instance().executeQuery(
        QStringLiteral("SELECT revision FROM local_change_clock WHERE entity_type = 'patients'"));
    return query.next() ? query.value(0).toLongLong() : -1;
}

// Calls a subscriber's handler after a committed transaction moved the
// patients change clock: changes that come together are answered by one
// call, and a change while the handler still runs brings one more call
// after its completion.
class PatientTableWatch : public QObject
{
public:
    PatientTableWatch(QObject* owner, PatientDataSource::ChangeHandler handler)
        : QObject(owner)
        , m_handler(std::move(handler))
        , m_revision(patientsRevision())
    {
        connect(&quordb::QuorDBManager::instance(), &quordb::QuorDBManager::transactionCommitted, this,
                &PatientTableWatch::committed);
    }

private:
    void committed()
    {
        if (m_scheduled)
            return;
        m_scheduled = true;
        // After the committing call has returned, not inside it.
        QTimer::singleShot(0, this, [this] {
            m_scheduled = false;
            const qint64 revision = patientsRevision();
            if (revision == m_revision)
                return;
            m_revision = revision;
            changed();
        });
    }

    void changed()
    {
        if (m_running) {
            m_again = true;
            return;
        }
        if (!m_handler)
            return;
        m_running = true;
        QPointer<PatientTableWatch> self(this);
        auto answered = std::make_shared<bool>(false);
        m_handler([self, answered](bool) {
            if (*answered || !self)
                return;
            *answered = true;
            self->m_running = false;
            if (std::exchange(self->m_again, false))
                self->changed();
        });
    }

    PatientDataSource::ChangeHandler m_handler;
    qint64 m_revision = -1;
    bool m_scheduled = false;
    bool m_running = false;
    bool m_again = false;
};

}  // namespace

PatientServiceDataSource::PatientServiceDataSource()
    : m_subscribe([](QObject* owner, const QStringList&, ChangeHandler handler) {
        if (owner)
            new PatientTableWatch(owner, std::move(handler));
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
    return QString::fromUtf8(
        QJsonDocument(QJsonArray{kPatients, page, pageSize, keyword}).toJson(QJsonDocument::Compact));
}

bool PatientServiceDataSource::isVisibleToUser(const PatientEntity& patient)
{
    const UserAccount& user = GlobalConfig::instance().currentUserAccount();
    if (patient.id().isEmpty())
        return false;
    if (user.isAdmin || patient.createdById() == user.uid)
        return true;
    QSqlQuery query = quordb::QuorDBManager::instance().executeQuery(
        QStringLiteral("SELECT 1 FROM patient_visibility WHERE owner_uid = :owner AND patient_id = :id AND "
                       "visible = 1"),
        {{QStringLiteral("owner"), qint64(user.uid)}, {QStringLiteral("id"), patient.id()}});
    return query.next();
}

void PatientServiceDataSource::subscribeChanges(QObject* owner, ChangeHandler handler)
{
    if (owner != m_owner.data())
        m_pageLoaded = false;
    m_owner = owner;
    if (m_subscribe)
        m_subscribe(owner, {kPatients}, std::move(handler));
}

void PatientServiceDataSource::requestPageFocusPull(int page, int pageSize, const QString& keyword)
{
    if (!m_owner || page < 0 || pageSize <= 0 || !m_requestPull)
        return;
    m_requestPull(
        m_owner.data(), focusKey(page, pageSize, keyword), {kPatients},
        [page, pageSize, keyword](Completion completion) {
            // A manual refresh of the patient list reads the same data; this
            // pull waits its turn. (A refresh of one patient's exams does
            // not read list pages and does not hold it up.)
            if (!ManualRefreshController::isPatientListIdle()) {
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
    m_pageLoaded = true;
    requestPageFocusPull(page, pageSize, keyword);
    QList<PatientEntity> patients;
    int total = 0;
    const bool ok = PatientService::instance().searchLocal(page, pageSize, keyword, patients, total);
    if (callback)
        callback(ok, ok ? patients : QList<PatientEntity>(), ok ? total : 0);
}

void PatientServiceDataSource::refreshPatientPage(int page, int pageSize, const QString& keyword,
                                                  PageCallback callback)
{
    requestPageFocusPull(page, pageSize, keyword);
    const auto answerLocal = [page, pageSize, keyword, callback] {
        QList<PatientEntity> patients;
        int total = 0;
        const bool ok = PatientService::instance().searchLocal(page, pageSize, keyword, patients, total);
        if (callback)
            callback(ok, ok ? patients : QList<PatientEntity>(), ok ? total : 0);
    };
    if (m_pageLoaded) {
        ManualRefreshController::instance().refreshPatients(page, pageSize, keyword,
                                                            [answerLocal](bool) { answerLocal(); });
        return;
    }
    // The first list of a session: the cache at once, then the full read.
    m_pageLoaded = true;
    answerLocal();
    PatientService::instance().scheduleFullRead();
}

void PatientServiceDataSource::readLocalPatientPage(int page, int pageSize, const QString& keyword,
                                                    ListCallback callback)
{
    m_pageLoaded = true;
    PatientService::instance().readLocalPage(page, pageSize, keyword, std::move(callback));
}

void PatientServiceDataSource::getPatient(const QString& id, PatientCallback callback)
{
    const PatientEntity patient = id.isEmpty() ? PatientEntity() : PatientDao::instance().findById(id);
    if (!callback)
        return;
    if (patient.id().isEmpty())
        callback(false, tr("Patient not found"), PatientEntity());
    else
        callback(true, QString(), patient);
}

void PatientServiceDataSource::createPatient(const PatientEntity& patient, PatientCallback callback)
{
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

void PatientServiceDataSource::deletePatient(const QString& id, VoidCallback callback)
{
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
        if (isVisibleToUser(patient))
            visible.append(patient);
    }
    return visible;
}
