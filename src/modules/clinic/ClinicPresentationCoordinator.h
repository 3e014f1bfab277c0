#pragma once

#include <QImage>
#include <QList>
#include <QMetaObject>
#include <QObject>
#include <QPointer>
#include <QString>

class CaptureLivePanel;
class ClinicCompareController;
class ClinicRouteGuard;
class ExamMediaSession;
class ExamPageWidget;
class ExamStore;
class PatientScreenHostPort;
class QTimer;
class QWidget;
struct PresentationSnapshot;

// What the presentation coordinator mirrors from. Any may be null.
struct ClinicPresentationDependencies
{
    ExamStore* examStore = nullptr;
    ExamMediaSession* examMediaSession = nullptr;
    ExamPageWidget* examPage = nullptr;
    // The capture page (a CapturePageWidget); its live panel is mirrored.
    QObject* capturePage = nullptr;
    ClinicCompareController* compareController = nullptr;
    ClinicRouteGuard* routeGuard = nullptr;
    PatientScreenHostPort* patientScreen = nullptr;
};

// Decides what the patient screen shows of the clinic workspace and keeps it
// current while the examiner mirrors: it collects a snapshot of the exam
// page (or the running education presentation) whenever something visible
// changes, replaces every media reference by a key salted per patient and
// source, and hands it to the patient screen; on the capture page the live
// panel describes its own view (live picture, still, video or compare grid).
// Off, hidden, minimised or on another page, it sends an empty snapshot with
// the reason. GUI thread only.
class ClinicPresentationCoordinator : public QObject
{
    Q_OBJECT
public:
    ClinicPresentationCoordinator(const ClinicPresentationDependencies& deps, QObject* parent = nullptr);
    ~ClinicPresentationCoordinator() override;

    void bindSources();
    void unbindSources();
    void setSyncEnabled(bool enabled);
    bool isSyncEnabled() const { return m_syncEnabled; }
    void setWorkspaceActive(bool active);
    void handleWorkspaceDeactivated();
    void setViewShown(bool shown);
    void handleViewHidden();
    void handlePageChanged();
    void requestSync();
    void handleEducationPresentationChanged(quint64 requestId, bool active, const QImage& image);
    void clearPatientScreen(int status);

    // Takes the next value of the process-wide presentation counter.
    static quint64 nextPresentationValue();

signals:
    void syncEnabledChanged(bool enabled);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void scheduleNow();
    void scheduleWithin(int ms);
    void syncPresentation();
    PresentationSnapshot buildSnapshot() const;
    bool isPresentable() const;
    bool isMinimised() const;
    void onPatientChanged();
    int currentPage() const;
    CaptureLivePanel* livePanel() const;

    QPointer<ExamStore> m_examStore;
    QPointer<ExamMediaSession> m_examMediaSession;
    QPointer<ExamPageWidget> m_examPage;
    QPointer<QObject> m_capturePage;
    QPointer<ClinicCompareController> m_compareController;
    ClinicRouteGuard* m_routeGuard = nullptr;
    PatientScreenHostPort* m_patientScreen = nullptr;
    QList<QMetaObject::Connection> m_connections;
    QTimer* m_syncTimer = nullptr;
    QPointer<QWidget> m_view;
    QPointer<QWidget> m_window;
    QList<QPointer<QObject>> m_filtered;
    bool m_bound = false;
    bool m_workspaceActive = false;
    bool m_viewShown = false;
    bool m_syncEnabled = false;
    bool m_examHold = false;
    bool m_captureHold = false;
    quint64 m_sourceId = 0;
    quint64 m_contentGeneration = 0;
    quint64 m_requestSequence = 0;
    QString m_lastSignature;
    QString m_keySalt;
    quint64 m_educationRequestId = 0;
    quint64 m_educationGeneration = 0;
    bool m_educationActive = false;
    quint64 m_educationFloor = 0;
    QImage m_educationImage;
};
