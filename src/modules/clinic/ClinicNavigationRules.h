#pragma once

#include <QString>
#include <array>

// One snapshot of the clinic workspace from which the navigation buttons and
// the media tool bar take their states. The navigation presenter fills it on
// every workspace sync; the functions below keep no state.
struct ClinicNavState {
    int page = 0;  // ClinicPage
    bool sessionActive = false;
    int workspaceMode = 0;  // 0 Live, 1 Image, 2 Video
    int launchKind = 0;     // 0 quick capture … 3 patient live stream
    QString targetExamId;
    bool currentCaptureNotVideo = false;
    QString patientId;
    QString currentExamId;
    QString currentExamDevice;
    QString targetExamDevice;
    QString favoriteExamId;
    bool currentMediaIsImage = false;
    bool currentMediaIsVideo = false;
    bool examListHasCheckedImage = false;
    bool examListHasChecked = false;
    int examListCheckedCount = 0;
    bool hasCurrentCapture = false;
    int stripCheckedCount = 0;
    bool compareActive = false;
    bool compareImages = false;
    bool compareVideos = false;
    bool busy = false;
    bool currentExamHasMedia = false;
    bool targetExamHasMedia = false;
    bool tbutReportAvailable = false;
    bool readOnlyPatient = false;
    int currentPopup = 0;  // ClinicPopup
    bool refreshRunning = false;
    // Read by the popups, not by the rules below.
    bool hasPendingDescription = false;
    bool hasPendingCaptures = false;
    bool hasPendingAudio = false;
    bool hasDescription = false;
    bool hasAudios = false;
};

// A navigation button's state.
enum ClinicNavButtonState : int {
    NavButtonDisabled = 0,
    NavButtonEnabled = 1,
    NavButtonChecked = 2,
};

// The navigation bar's buttons, in index order (their object names are
// btnNavRefresh … btnNavFavorite).
enum ClinicNavButton : int {
    NavRefresh = 0,
    NavNimbrel,
    NavAddExam,
    NavExamList,
    NavTextDiagnosis,
    NavVoiceDiagnosis,
    NavTbut,
    NavPrint,
    NavFavorite,
    NavButtonCount
};

using ClinicNavButtonStates = std::array<int, NavButtonCount>;

// The media tool bar's pages.
enum ClinicMediaToolMode : int {
    ClinicMediaToolEmpty = 0,
    ClinicMediaToolLive = 1,
    ClinicMediaToolImage = 2,
    ClinicMediaToolVideo = 3,
};

// What the media tool bar shows and allows; the tool bar applies it whole.
struct ClinicMediaToolState {
    int mode = ClinicMediaToolEmpty;
    bool transferVisible = false;
    bool uploadEnabled = false;
    bool downloadEnabled = false;
    bool compareToolsVisible = false;
    bool compareEnabled = false;
    bool oneByOneEnabled = false;
    bool twoByTwoEnabled = false;

    friend bool operator==(const ClinicMediaToolState&, const ClinicMediaToolState&) = default;
};

// The exam the navigation acts on: the capture session's target exam while a
// session has one, else the exam shown.
QString navExamId(const ClinicNavState& state);
bool isNavExamFavorite(const ClinicNavState& state);
// True for the streaming camera's device text, whatever its case and blanks.
bool isNimbrelDevice(const QString& device);
ClinicNavButtonStates navButtonStates(const ClinicNavState& state);
ClinicMediaToolState navToolMode(const ClinicNavState& state);
