#pragma once

#include "database/entities/PatientEntity.h"
#include "exam_views/ExamCompareLayoutMode.h"
#include "modules/clinic/ClinicNavigationRules.h"

#include <QObject>
#include <QPointer>

#include <functional>

class CapturePageWidget;
class CaptureStore;
class ClinicMediaToolHost;
class ClinicPopupController;
class ClinicRouteGuard;
class CommonExamList;
class ExamStore;
class QAbstractButton;
struct ClinicNavSyncInput;

// The navigation column's buttons, in the order of the navigation rules;
// each may be null.
struct ClinicNavButtons
{
    QAbstractButton* btnNavRefresh = nullptr;
    QAbstractButton* btnNavNimbrel = nullptr;
    QAbstractButton* btnNavAddExam = nullptr;
    QAbstractButton* btnNavExamList = nullptr;
    QAbstractButton* btnNavTextDiagnosis = nullptr;
    QAbstractButton* btnNavVoiceDiagnosis = nullptr;
    QAbstractButton* btnNavTbut = nullptr;
    QAbstractButton* btnNavPrint = nullptr;
    QAbstractButton* btnNavFavorite = nullptr;
};

// The workspace's collaborators the presenter reads; each may be null and
// none is owned.
struct ClinicNavSources
{
    ClinicRouteGuard* routeGuard = nullptr;
    CaptureStore* captureStore = nullptr;
    ExamStore* examStore = nullptr;
    CommonExamList* examList = nullptr;
    CapturePageWidget* capturePage = nullptr;
    ClinicPopupController* popupController = nullptr;
    ClinicMediaToolHost* toolHost = nullptr;
};

// Keeps the navigation column, the tool bar's compare and transfer buttons
// and the exam list's editing permission in step with the workspace: it
// gathers the stores, pages and popups into one ClinicNavState, passes it
// through the navigation rules and applies the answer with the widgets'
// signals blocked. It asks for a workspace sync whenever a source changes,
// and runs the refresh button (re-read the patient from the server). It
// opens no popup and switches no page. GUI thread only.
class ClinicNavPresenter : public QObject
{
    Q_OBJECT
public:
    using CurrentPatient = std::function<PatientEntity()>;
    using SetHeaderPatient = std::function<void(const PatientEntity&)>;
    using ReloadPatient = std::function<void(const PatientEntity&, std::function<void()>)>;
    using RefreshHeader = std::function<void()>;

    ClinicNavPresenter(const ClinicNavButtons& buttons, const ClinicNavSources& sources, QObject* parent = nullptr);

    void setCallbacks(CurrentPatient currentPatient, SetHeaderPatient setHeaderPatient, ReloadPatient reloadPatient,
                      RefreshHeader refreshHeader);
    void start();
    ClinicNavState buildNavState(const ClinicNavSyncInput& input) const;
    void apply(const ClinicNavSyncInput& input);
    void refreshPatient();
    bool isRefreshing() const { return m_refreshing; }
    void cancelRefresh();

signals:
    void syncRequested();
    void compareModeExitRequested();
    void compareModeEnterRequested(ExamCompareLayoutMode layout);

private:
    void finishRefresh(const QString& patientId, quint64 generation);
    void endRefreshIfCurrent(quint64 generation);

    ClinicNavButtons m_buttons;
    QPointer<ClinicRouteGuard> m_routeGuard;
    QPointer<CaptureStore> m_captureStore;
    QPointer<ExamStore> m_examStore;
    QPointer<CommonExamList> m_examList;
    QPointer<CapturePageWidget> m_capturePage;
    QPointer<ClinicPopupController> m_popupController;
    QPointer<ClinicMediaToolHost> m_toolHost;
    CurrentPatient m_currentPatient;
    SetHeaderPatient m_setHeaderPatient;
    ReloadPatient m_reloadPatient;
    RefreshHeader m_refreshHeader;
    bool m_refreshing = false;
    quint64 m_refreshGeneration = 0;
    bool m_started = false;
};
