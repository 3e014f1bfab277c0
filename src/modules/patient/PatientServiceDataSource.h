#pragma once

#include "modules/patient/PatientDataSource.h"

#include <QCoreApplication>
#include <QPointer>
#include <QStringList>

// The patient data source over the patient record service and the patient
// store. A page is read from the local cache at once; the same page is
// pulled from the server in the background while the list shows it, and a
// refresh asks the server first (the full read the first time, a manual
// refresh later).
class PatientServiceDataSource : public PatientDataSource
{
    Q_DECLARE_TR_FUNCTIONS(PatientServiceDataSource)
public:
    // How table changes reach a subscriber; the default is the clinical
    // change observer.
    using ChangeSubscriber = std::function<void(QObject* owner, const QStringList& tables, ChangeHandler handler)>;
    // Hands a page pull to the focused-pull scheduler; the default is the
    // sync engine's scheduler.
    using FocusedPullRequest = std::function<void(QObject* owner, const QString& key, const QStringList& tables,
                                                  std::function<void(Completion)> pull, bool immediate)>;

    PatientServiceDataSource();
    ~PatientServiceDataSource() override;

    void subscribeChanges(QObject* owner, ChangeHandler handler) override;
    void loadPatientPage(int page, int pageSize, const QString& keyword, PageCallback callback) override;
    void refreshPatientPage(int page, int pageSize, const QString& keyword, PageCallback callback) override;
    void readLocalPatientPage(int page, int pageSize, const QString& keyword, ListCallback callback) override;
    void getPatient(const QString& id, PatientCallback callback) override;
    void createPatient(const PatientEntity& patient, PatientCallback callback) override;
    void updatePatient(const PatientEntity& patient, PatientCallback callback) override;
    void updatePatientForPush(const PatientEntity& patient, PatientCallback callback) override;
    void deletePatient(const QString& id, VoidCallback callback) override;
    void toggleShare(const QString& id, PatientCallback callback) override;
    PatientEntity findByExternalId(const QString& externalId) override;
    QList<PatientEntity> findDuplicates(const QString& firstName, const QString& lastName,
                                        const QString& birthDate) override;

    // The scheduler key of a page pull: ["patients",page,pageSize,keyword].
    static QString focusKey(int page, int pageSize, const QString& keyword);
    // Whether the signed-in user may see the patient in the list.
    static bool isVisibleToUser(const PatientEntity& patient);

    // Seams for tests.
    void setChangeSubscriber(ChangeSubscriber subscriber) { m_subscribe = std::move(subscriber); }
    void setFocusedPullRequest(FocusedPullRequest request) { m_requestPull = std::move(request); }
    bool isPageLoaded() const { return m_pageLoaded; }

private:
    void requestPageFocusPull(int page, int pageSize, const QString& keyword);

    QPointer<QObject> m_owner;
    bool m_pageLoaded = false;
    ChangeSubscriber m_subscribe;
    FocusedPullRequest m_requestPull;
};
