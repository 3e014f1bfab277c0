#include "modules/patient/ServicePatientUseCases.h"

#include "modules/patient/PatientDataSource.h"

namespace {

UseCaseResult<PatientEntity> patientResult(bool ok, const QString& error, const PatientEntity& patient)
{
    return ok ? UseCaseResult<PatientEntity>::ok(patient) : UseCaseResult<PatientEntity>::fail(error);
}

PatientDataSource::PatientCallback forward(const PatientUseCases::PatientCallback& callback)
{
    return [callback](bool ok, const QString& error, const PatientEntity& patient) {
        if (callback)
            callback(patientResult(ok, error, patient));
    };
}

}  // namespace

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
    if (m_dataSource)
        m_dataSource->subscribeChanges(owner, std::move(handler));
}

void ServicePatientUseCases::refreshPatientPage(int page, int pageSize, const QString& keyword,
                                                ListCallback callback)
{
    if (!m_dataSource) {
        if (callback)
            callback(UseCaseResult<PatientListResult>::fail(unavailableText()));
        return;
    }
    // A refresh whose local read failed is a failure, not an empty list.
    m_dataSource->refreshPatientPage(page, pageSize, keyword,
                                     [callback](bool ok, const QList<PatientEntity>& patients, int total) {
                                         if (!callback)
                                             return;
                                         if (!ok) {
                                             callback(UseCaseResult<PatientListResult>::fail(unavailableText()));
                                             return;
                                         }
                                         callback(UseCaseResult<PatientListResult>::ok({patients, total}));
                                     });
}

void ServicePatientUseCases::loadPatientPage(int page, int pageSize, const QString& keyword, ListCallback callback)
{
    if (!m_dataSource) {
        if (callback)
            callback(UseCaseResult<PatientListResult>::fail(unavailableText()));
        return;
    }
    m_dataSource->loadPatientPage(page, pageSize, keyword,
                                  [callback](bool ok, const QList<PatientEntity>& patients, int total) {
                                      if (!callback)
                                          return;
                                      if (!ok) {
                                          callback(UseCaseResult<PatientListResult>::fail(unavailableText()));
                                          return;
                                      }
                                      callback(UseCaseResult<PatientListResult>::ok({patients, total}));
                                  });
}

void ServicePatientUseCases::getPatient(const QString& id, PatientCallback callback)
{
    if (!m_dataSource) {
        if (callback)
            callback(UseCaseResult<PatientEntity>::fail(unavailableText()));
        return;
    }
    m_dataSource->getPatient(id, forward(callback));
}

void ServicePatientUseCases::createPatient(const PatientEntity& patient, PatientCallback callback)
{
    if (!m_dataSource) {
        if (callback)
            callback(UseCaseResult<PatientEntity>::fail(unavailableText()));
        return;
    }
    m_dataSource->createPatient(patient, forward(callback));
}

void ServicePatientUseCases::updatePatient(const PatientEntity& patient, PatientCallback callback)
{
    if (!m_dataSource) {
        if (callback)
            callback(UseCaseResult<PatientEntity>::fail(unavailableText()));
        return;
    }
    m_dataSource->updatePatient(patient, forward(callback));
}

void ServicePatientUseCases::deletePatient(const QString& id, VoidCallback callback)
{
    if (!m_dataSource) {
        if (callback)
            callback(UseCaseVoidResult::fail(unavailableText()));
        return;
    }
    m_dataSource->deletePatient(id, [callback](bool ok, const QString& error) {
        if (callback)
            callback(ok ? UseCaseVoidResult::ok({}) : UseCaseVoidResult::fail(error));
    });
}

void ServicePatientUseCases::toggleShare(const QString& id, PatientCallback callback)
{
    if (!m_dataSource) {
        if (callback)
            callback(UseCaseResult<PatientEntity>::fail(unavailableText()));
        return;
    }
    m_dataSource->toggleShare(id, forward(callback));
}

PatientEntity ServicePatientUseCases::findByExternalId(const QString& externalId)
{
    return m_dataSource ? m_dataSource->findByExternalId(externalId) : PatientEntity();
}

QList<PatientEntity> ServicePatientUseCases::findDuplicates(const QString& firstName, const QString& lastName,
                                                            const QString& birthDate)
{
    return m_dataSource ? m_dataSource->findDuplicates(firstName, lastName, birthDate) : QList<PatientEntity>();
}
