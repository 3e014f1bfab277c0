#pragma once

#include <QObject>
#include <QPointer>

class CaptureStore;

// The workspace's pages. 3 and 4 both show the exam page (the navigation
// rules treat them apart); 5 is the capture page.
enum ClinicPage : int {
    ClinicNoPage = 0,
    ClinicExamPage = 3,
    ClinicExamPageAlternate = 4,
    ClinicCapturePage = 5,
};

// The actions that want to navigate; each comes with a continuation that
// performs it.
enum ClinicNavigationRequest : int {
    NoNavigation = 0,
    OpenExamList = 1,
    OpenExamDescription = 2,
    OpenExamAudio = 3,
    EditFavorite = 4,
    OpenTbutReport = 5,
    OpenPrintReport = 6,
    OpenDeviceSelector = 7,
    StartQuickCapture = 8,
    SwitchPatient = 9,
    LeaveWorkspace = 10,
};

// Knows the shown page and decides whether a request that would take the
// examiner away from the capture page must first be confirmed because
// capture work is unsaved. GUI thread only.
class ClinicRouteGuard : public QObject {
    Q_OBJECT
public:
    explicit ClinicRouteGuard(CaptureStore* store, QObject* parent = nullptr);

    ClinicPage currentPage() const { return m_currentPage; }
    void setCurrentPage(ClinicPage page) { m_currentPage = page; }
    // A running recording counts as unsaved content only for a request that
    // ends the capture session: opening a popup (exam list, favourite, TBUT
    // report, print preview, device selector) keeps it running.
    bool shouldConfirmLeave(ClinicNavigationRequest request) const;
    // As above, with a running recording counted or not: a leave that the
    // examiner still has to confirm in a question does not end it yet.
    bool shouldConfirmLeave(ClinicNavigationRequest request, bool countRecording) const;
    // The requests that only open a popup over the capture page.
    static bool keepsRecording(ClinicNavigationRequest request);

private:
    QPointer<CaptureStore> m_store;
    ClinicPage m_currentPage = ClinicNoPage;
};
