/*
 * Passes patient operations on to a PatientDataSource and turns its plain answers (ok flag, error
 * text, data) into use-case results. The asynchronous calls share one path: failWithoutSource()
 * answers at once when there is no source, otherwise the source gets a wrapper around the caller's
 * callback. The wrappers hold a copy of that callback and nothing of this object, so an answer may
 * come after the call has returned. The two find methods return their value directly and report no
 * error.
 */
#include "modules/patient/ServicePatientUseCases.h"

#include "modules/patient/PatientDataSource.h"

namespace {

// On failure only the error text goes on; the entity that came with the answer is dropped.
UseCaseResult<PatientEntity> patientResult(bool ok, const QString& error, const PatientEntity& patient)
{
    return ok ? UseCaseResult<PatientEntity>::ok(patient) : UseCaseResult<PatientEntity>::fail(error);
}

// The callback is copied because the reference may be gone by the time the source answers. It may
// be empty: the operation still runs and its answer is dropped.
PatientDataSource::PatientCallback forward(const PatientUseCases::PatientCallback& callback)
{
    return [callback](bool ok, const QString& error, const PatientEntity& patient) {
        if (callback)
            callback(patientResult(ok, error, patient));
    };
}

// A page of the data source as a use-case result: a page whose read failed
// is a failure, not an empty list.
auto forwardPage(const PatientUseCases::ListCallback& callback)
{
    return [callback](bool ok, const QList<PatientEntity>& patients, int total) {
        if (!callback)
            return;
        // ok with no patients and a total of 0 is still a success, so a search without hits
        // arrives as an empty list and not as an error.
        if (!ok) {
            callback(UseCaseResult<PatientListResult>::fail(ServicePatientUseCases::unavailableText()));
            return;
        }
        callback(UseCaseResult<PatientListResult>::ok({patients, total}));
    };
}

// Without a data source a call fails at once: answers the callback with the
// unavailable text (as a `Result`) and returns true.
template <typename Result, typename Callback>
bool failWithoutSource(const PatientDataSource* dataSource, const Callback& callback)
{
    if (dataSource)
        return false;
    if (callback)
        callback(Result::fail(ServicePatientUseCases::unavailableText()));
    // True even for an empty callback: the callers test only this value before they use the
    // pointer.
    return true;
}

}  // namespace

// The pointer is set only here, so the source must live for as long as calls are made on this
// object.
ServicePatientUseCases::ServicePatientUseCases(PatientDataSource* dataSource, QObject* parent)
    : PatientUseCases(parent)
    , m_dataSource(dataSource)
{
}

QString ServicePatientUseCases::unavailableText()
{
    return QObject::tr("Patient data source is unavailable");
}

void ServicePatientUseCases::subscribeChanges(QObject* owner, ChangeHandler handler)
{
    // Without a source the handler is dropped and the owner is not told.
    if (m_dataSource)
        m_dataSource->subscribeChanges(owner, std::move(handler));
}

void ServicePatientUseCases::refreshPatientPage(int page, int pageSize, const QString& keyword,
                                                ListCallback callback)
{
    // A failure given here reaches the callback before this method returns, so a caller must be
    // ready for it inside its own call.
    if (failWithoutSource<UseCaseResult<PatientListResult>>(m_dataSource, callback))
        return;
    m_dataSource->refreshPatientPage(page, pageSize, keyword, forwardPage(callback));
}

void ServicePatientUseCases::loadPatientPage(int page, int pageSize, const QString& keyword, ListCallback callback)
{
    if (failWithoutSource<UseCaseResult<PatientListResult>>(m_dataSource, callback))
        return;
    m_dataSource->loadPatientPage(page, pageSize, keyword, forwardPage(callback));
}

void ServicePatientUseCases::getPatient(const QString& id, PatientCallback callback)
{
    if (failWithoutSource<UseCaseResult<PatientEntity>>(m_dataSource, callback))
        return;
    m_dataSource->getPatient(id, forward(callback));
}

void ServicePatientUseCases::createPatient(const PatientEntity& patient, PatientCallback callback)
{
    if (failWithoutSource<UseCaseResult<PatientEntity>>(m_dataSource, callback))
        return;
    m_dataSource->createPatient(patient, forward(callback));
}

void ServicePatientUseCases::updatePatient(const PatientEntity& patient, PatientCallback callback)
{
    if (failWithoutSource<UseCaseResult<PatientEntity>>(m_dataSource, callback))
        return;
    m_dataSource->updatePatient(patient, forward(callback));
}

void ServicePatientUseCases::updatePatientForPush(const PatientEntity& patient, PatientCallback callback)
{
    if (failWithoutSource<UseCaseResult<PatientEntity>>(m_dataSource, callback))
        return;
    m_dataSource->updatePatientForPush(patient, forward(callback));
}

void ServicePatientUseCases::deletePatient(const QString& id, VoidCallback callback)
{
    if (failWithoutSource<UseCaseVoidResult>(m_dataSource, callback))
        return;
    // A deletion carries no entity, so it has its own wrapper instead of forward().
    m_dataSource->deletePatient(id, [callback](bool ok, const QString& error) {
        if (callback)
            callback(ok ? UseCaseVoidResult::ok({}) : UseCaseVoidResult::fail(error));
    });
}

void ServicePatientUseCases::toggleShare(const QString& id, PatientCallback callback)
{
    if (failWithoutSource<UseCaseResult<PatientEntity>>(m_dataSource, callback))
        return;
    m_dataSource->toggleShare(id, forward(callback));
}

// Without a source the result is a default-constructed entity, with no sign of the reason.
PatientEntity ServicePatientUseCases::findByExternalId(const QString& externalId)
{
    return m_dataSource ? m_dataSource->findByExternalId(externalId) : PatientEntity();
}

QList<PatientEntity> ServicePatientUseCases::findDuplicates(const QString& firstName, const QString& lastName,
                                                            const QString& birthDate)
{
    return m_dataSource ? m_dataSource->findDuplicates(firstName, lastName, birthDate) : QList<PatientEntity>();
}
