#pragma once

#include "app/EditConflictDialog.h"
#include "app/ports/PatientHostPort.h"
#include "database/entities/PatientEntity.h"

#include <QList>
#include <QObject>
#include <QPointer>
#include <QVariantMap>

#include <functional>
#include <memory>
#include <optional>

class AppDialog;
class LayeredPatientListDialog;
class LayeredPatientProfileDialog;
class PatientCoordinator;
class PatientListBinder;
class PatientServiceDataSource;
class PatientStore;
class PatientValidator;
class ServicePatientUseCases;

// What opening a row of the patient list does.
enum class PatientListMode { Browse = 0, PickForCapture = 1 };
// What submitting the patient form does.
enum class PatientProfileMode { None = 0, Add = 1, Edit = 2, AddForCapture = 3 };

// The patient module as the rest of the program reaches it. Builds the
// module's store, data source, use cases, validator and coordinator once,
// opens the list and the form on demand (each made anew, deleted when
// closed), and turns the coordinator's outcomes into the user-facing steps:
// the duplicate question, error boxes, opening the patient in the clinic
// workspace, and saving a capture made without a patient to the chosen one.
class PatientModuleHost : public QObject, public PatientHostPort
{
    Q_OBJECT
public:
    explicit PatientModuleHost(QObject* parent = nullptr);
    ~PatientModuleHost() override;

    void showPatientList(const QString& keyword) override;
    void showAddPatient() override;
    void editPatient(const QString& patientId) override;
    void toggleShare(const QString& patientId) override;
    void showAddPatientForCapture(const QVariantMap& captureContext) override;
    void showPatientListForCapture(const QVariantMap& captureContext) override;
    void closeDialogs() override;

    PatientStore* store() const { return m_store; }
    PatientCoordinator* coordinator() const { return m_coordinator; }
    LayeredPatientListDialog* listDialog() const;
    LayeredPatientProfileDialog* profileDialog() const;
    PatientListBinder* listBinder() const { return m_binder; }
    PatientListMode listMode() const { return m_listMode; }
    PatientProfileMode profileMode() const { return m_profileMode; }
    QString pendingEditId() const { return m_pendingEditId; }
    QVariantMap captureContext() const { return m_captureContext; }

    // How the dialogs are run; by default modally (AppDialog::showModal),
    // returning when the dialog closes. Tests put a runner in place that
    // shows the dialog and returns at once.
    using ModalRunner = std::function<int(AppDialog* dialog)>;
    void setModalRunner(ModalRunner runner);

private:
    // A pressed Save whose question about another workstation's values is
    // open.
    struct OpenQuestion
    {
        QPointer<LayeredPatientProfileDialog> dialog;
        PatientEntity stored;
        PatientEntity edited;
        QList<EditConflict> conflicts;
    };

    LayeredPatientListDialog* ensureListDialog();
    void showList(const QString& keyword, PatientListMode mode, bool refresh);
    void presentList();
    void closeList();
    void onListFinished();
    void openProfileDialog(const PatientEntity& patient, PatientProfileMode mode);
    void closeProfile();
    void onProfileFinished();
    void onProfileSubmitted(const PatientEntity& patient);
    void submitEdit(const PatientEntity& edited);
    void openPendingEdit();
    void endSubmit();
    // Completes the Save of an open question nobody is left to answer.
    void completeUnansweredSave(const OpenQuestion& question);
    void onSessionScreenLeft(const QString& eventName, const QVariant& data);

    void onDuplicatePatientsDetected(const QList<PatientEntity>& duplicates, const PatientEntity& patient);
    void onPatientCreated(const PatientEntity& patient);
    void onPatientUpdated(const PatientEntity& patient);
    void onPatientPicked(const PatientEntity& patient);
    void onPatientOperationFailed(const QString& message);
    void syncSessionPatient(const PatientEntity& patient);
    void viewPatientInClinic(const PatientEntity& patient, const QString& examId);
    void savePendingCapture(const PatientEntity& patient, const QVariantMap& context);
    int runModal(AppDialog* dialog);

    PatientStore* m_store = nullptr;
    std::unique_ptr<PatientServiceDataSource> m_dataSource;
    ServicePatientUseCases* m_useCases = nullptr;
    std::unique_ptr<PatientValidator> m_validator;
    PatientCoordinator* m_coordinator = nullptr;
    PatientListBinder* m_binder = nullptr;
    QPointer<LayeredPatientListDialog> m_listDialog;
    QPointer<LayeredPatientProfileDialog> m_profileDialog;
    PatientListMode m_listMode = PatientListMode::Browse;
    PatientProfileMode m_profileMode = PatientProfileMode::None;
    QString m_pendingEditId;
    QVariantMap m_captureContext;
    ModalRunner m_modalRunner;
    std::optional<OpenQuestion> m_openQuestion;
    // Saves completed at the session's end whose outcome is still to come:
    // told in the user log only, never in a box over what shows next.
    int m_unattendedSaves = 0;
};
