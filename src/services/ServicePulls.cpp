#include "services/ServicePulls.h"

#include "database/PatientDao.h"
#include "services/ExamService.h"
#include "services/FavoriteService.h"
#include "services/HospitalInfoService.h"
#include "services/PatientService.h"
#include "services/TemplateService.h"
#include "sync/BackgroundScanCoordinator.h"
#include "sync/ManualRefreshController.h"
#include "sync/QuorDBSyncManager.h"

void installServicePulls()
{
    quordb::BackgroundScanPulls pulls;
    pulls.pullHospitalInfo = [](std::function<void(bool, const QString&)> done) {
        HospitalInfoService::instance().pullHospitalInfo(std::move(done));
    };
    pulls.applyServerHospitalInfo = [](const QString& reply, std::function<void(bool)> done) {
        HospitalInfoService::instance().applyServerHospitalInfo(reply, std::move(done));
    };
    pulls.pullPatientsPage = [](int page, int limit, qint64 batch, quordb::BackgroundScanPulls::PageCallback done) {
        PatientService::instance().pullPatientsPage(page, limit, batch, std::move(done));
    };
    pulls.pullPatient = [](qint64 remoteId, qint64 batch, quordb::BackgroundScanPulls::DetailCallback done) {
        PatientService::instance().pullPatient(remoteId, batch, std::move(done));
    };
    pulls.pullPatientExams = [](qint64 patient, int page, int limit, qint64 batch,
                                quordb::BackgroundScanPulls::PageCallback done) {
        ExamService::instance().pullPatientExams(patient, page, limit, batch, std::move(done));
    };
    pulls.pullExam = [](qint64 remoteId, qint64 patient, qint64 batch,
                        quordb::BackgroundScanPulls::DetailCallback done) {
        ExamService::instance().pullExam(remoteId, patient, batch, std::move(done));
    };
    pulls.pullFavorites = [](int page, int limit, qint64 batch, quordb::BackgroundScanPulls::PageCallback done) {
        FavoriteService::instance().pullFavorites(page, limit, batch, std::move(done));
    };
    pulls.pullTemplates = [](int page, int limit, qint64 batch, quordb::BackgroundScanPulls::PageCallback done) {
        TemplateService::instance().pullTemplates(page, limit, batch, std::move(done));
    };
    quordb::QuorDBSyncManager::instance().scanCoordinator()->setPulls(std::move(pulls));

    ManualRefreshSources sources;
    sources.searchLocal = [](int page, int pageSize, const QString& keyword, QStringList& patientIds) {
        QList<PatientEntity> patients;
        int total = 0;
        if (!PatientService::instance().searchLocal(page, pageSize, keyword, patients, total))
            return false;
        for (const PatientEntity& patient : std::as_const(patients))
            patientIds.append(patient.id());
        return true;
    };
    sources.searchRemote = [](int page, int pageSize, const QString& keyword, std::function<void(bool)> done,
                              ManualRefreshSources::IsCurrent isCurrent) {
        const auto stillWanted = [isCurrent](const QJsonDocument&) { return !isCurrent || isCurrent(); };
        PatientService::instance().searchRemote(page, pageSize, keyword, std::move(done), stillWanted);
    };
    sources.pullPatient = [](qint64 remoteId, qint64 batch, ManualRefreshSources::DetailCallback done,
                             ManualRefreshSources::IsCurrent isCurrent) {
        PatientService::instance().pullPatient(remoteId, batch, std::move(done), std::move(isCurrent));
    };
    sources.pullPatientExams = [](qint64 patient, int page, int limit, qint64 batch,
                                  ManualRefreshSources::PageCallback done, ManualRefreshSources::IsCurrent isCurrent) {
        ExamService::instance().pullPatientExams(patient, page, limit, batch, std::move(done), std::move(isCurrent));
    };
    sources.pullExam = [](qint64 remoteId, qint64 patient, qint64 batch, ManualRefreshSources::DetailCallback done,
                          ManualRefreshSources::IsCurrent isCurrent) {
        ExamService::instance().pullExam(remoteId, patient, batch, std::move(done), std::move(isCurrent));
    };
    sources.listPatientExams = [](const QString& patientId, QStringList& examIds) {
        const PatientEntity patient = PatientDao::instance().findById(patientId);
        if (patient.id().isEmpty())
            return false;
        QList<ExamEntity> exams;
        int total = 0;
        if (!ExamService::instance().listExamsPage(patient, exams, total))
            return false;
        for (const ExamEntity& exam : std::as_const(exams))
            examIds.append(exam.id());
        return true;
    };
    ManualRefreshController::setSources(std::move(sources));
}
