/*
 * Derives what the navigation buttons and the media tool bar show from one ClinicNavState, without
 * touching a widget. navButtonStates and navToolMode read the same snapshot, so buttons and tool
 * bar agree as long as both get the same one. Each rule first settles whether something is
 * available and only then whether it is marked as checked, so a disabled button never appears
 * checked.
 */
#include "ClinicNavigationRules.h"

namespace {

// The state carries page and popup as plain ints, so these numbers must stay equal to the
// ClinicPage and ClinicPopup values; the compiler reports no mismatch.
constexpr int kCapturePage = 5;
constexpr int kExamPage = 3;

// Popup values the buttons mark as checked while their popup is open.
constexpr int kExamListPopup = 1;
constexpr int kExamDescriptionPopup = 2;
constexpr int kExamAudioPopup = 3;
constexpr int kExamFavoritePopup = 4;
constexpr int kTbutReportPopup = 5;
constexpr int kExamDevicePopup = 6;
constexpr int kPrintReportPopup = 7;

// Zero is also the default launchKind, so the session test is needed: without it an idle workspace
// would count as a quick capture and lose most of its buttons.
bool isQuickCapture(const ClinicNavState& s)
{
    return s.sessionActive && s.launchKind == 0;
}

int enabledOrChecked(bool checked)
{
    return checked ? NavButtonChecked : NavButtonEnabled;
}

int nimbrelButton(const ClinicNavState& s)
{
    const bool quick = isQuickCapture(s);
    // On the capture page one of three things is enough: live mode, launch kind 3, or a target
    // exam made with this device.
    const bool onCapture = !s.readOnlyPatient && s.page == kCapturePage && s.sessionActive
        && (s.workspaceMode == 0 || s.launchKind == 3 || isNimbrelDevice(s.targetExamDevice));
    const bool onExam = !s.readOnlyPatient && s.page == kExamPage && !s.patientId.isEmpty()
        && !s.currentExamId.isEmpty() && isNimbrelDevice(s.currentExamDevice);
    if (!quick && !onCapture && !onExam)
        return NavButtonDisabled;
    // Checked means a live session is running. With an image open in the session (mode 1) the
    // button is merely enabled.
    return enabledOrChecked(s.sessionActive && s.workspaceMode == 0);
}

int printButton(const ClinicNavState& s)
{
    if (isQuickCapture(s))
        return NavButtonDisabled;
    bool enabled = false;
    // The capture page judges the current capture, the exam page the images ticked in the list;
    // other pages leave printing disabled.
    if (s.page == kCapturePage)
        enabled = s.sessionActive && s.currentCaptureNotVideo;
    else if (s.page == kExamPage)
        enabled = s.examListHasCheckedImage;
    if (!enabled)
        return NavButtonDisabled;
    return enabledOrChecked(s.currentPopup == kPrintReportPopup);
}

int favoriteButton(const ClinicNavState& s)
{
    if (isQuickCapture(s))
        return NavButtonDisabled;
    // Without a target exam navExamId falls back to the exam shown elsewhere, whose favourite mark
    // would then light up for this capture.
    if (s.page == kCapturePage && s.sessionActive && s.targetExamId.isEmpty())
        return NavButtonDisabled;
    const bool favorite = isNavExamFavorite(s);
    // An exam that is already the favourite stays available on other pages and without media; one
    // that is not needs media.
    bool available = favorite;
    if (!available && ((s.page == kCapturePage && s.sessionActive) || s.page == kExamPage)) {
        // Makes the same choice as navExamId, so the media flag belongs to the exam the button
        // acts on.
        const bool showsTarget = s.sessionActive && !s.targetExamId.isEmpty();
        available = showsTarget ? s.targetExamHasMedia : s.currentExamHasMedia;
    }
    if (!available || s.readOnlyPatient)
        return NavButtonDisabled;
    return enabledOrChecked(favorite || s.currentPopup == kExamFavoritePopup);
}

}  // namespace

QString navExamId(const ClinicNavState& state)
{
    if (state.sessionActive && !state.targetExamId.isEmpty())
        return state.targetExamId;
    return state.currentExamId;
}

bool isNavExamFavorite(const ClinicNavState& state)
{
    const QString examId = navExamId(state);
    // Two empty ids would compare equal, so a missing exam must be ruled out first.
    return !examId.isEmpty() && !state.favoriteExamId.isEmpty() && examId == state.favoriteExamId;
}

bool isNimbrelDevice(const QString& device)
{
    return device.trimmed().compare(QLatin1String("Nimbrel"), Qt::CaseInsensitive) == 0;
}

// With a patient, no quick capture and popup 1 open, NavExamList gives 2 while NavTextDiagnosis
// gives 1. Adding an exam stays possible during a quick capture once a patient is known.
ClinicNavButtonStates navButtonStates(const ClinicNavState& s)
{
    const bool quick = isQuickCapture(s);
    ClinicNavButtonStates states{};
    states[NavRefresh] = quick ? NavButtonDisabled : enabledOrChecked(s.refreshRunning);
    states[NavNimbrel] = nimbrelButton(s);
    states[NavAddExam] = (s.patientId.isEmpty() || s.readOnlyPatient)
        ? NavButtonDisabled
        : enabledOrChecked(s.currentPopup == kExamDevicePopup);
    states[NavExamList] = (s.patientId.isEmpty() || quick)
        ? NavButtonDisabled
        : enabledOrChecked(s.currentPopup == kExamListPopup);
    states[NavTextDiagnosis] = quick ? NavButtonDisabled : enabledOrChecked(s.currentPopup == kExamDescriptionPopup);
    states[NavVoiceDiagnosis] = quick ? NavButtonDisabled : enabledOrChecked(s.currentPopup == kExamAudioPopup);
    states[NavTbut] = !s.tbutReportAvailable ? NavButtonDisabled
                                             : enabledOrChecked(s.currentPopup == kTbutReportPopup);
    states[NavPrint] = printButton(s);
    states[NavFavorite] = favoriteButton(s);
    return states;
}

ClinicMediaToolState navToolMode(const ClinicNavState& s)
{
    ClinicMediaToolState tool;
    auto showPage = [&tool](int mode, bool transfer, bool compare) {
        tool.mode = mode;
        tool.transferVisible = transfer;
        tool.compareToolsVisible = compare;
    };

    // A running comparison decides the page before the workspace page does, and videos win over
    // images. With neither flag set the normal page choice applies.
    if (s.compareActive && s.compareVideos) {
        showPage(ClinicMediaToolVideo, true, true);
    } else if (s.compareActive && s.compareImages) {
        showPage(ClinicMediaToolImage, true, true);
    } else if (s.page == kCapturePage) {
        // Tested before the mode, since mode 0 is also the default and would show the live tools
        // without a session.
        if (!s.sessionActive)
            showPage(ClinicMediaToolEmpty, true, false);
        else if (s.workspaceMode == 0)
            showPage(ClinicMediaToolLive, false, false);
        else if (s.workspaceMode == 1)
            showPage(ClinicMediaToolImage, true, true);
        else if (s.workspaceMode == 2)
            showPage(ClinicMediaToolVideo, true, true);
        else
            showPage(ClinicMediaToolEmpty, true, false);
    } else if (s.page == kExamPage) {
        if (s.currentMediaIsVideo)
            showPage(ClinicMediaToolVideo, true, true);
        else if (s.currentMediaIsImage)
            showPage(ClinicMediaToolImage, true, true);
        else
            showPage(ClinicMediaToolEmpty, true, false);
    } else {
        showPage(ClinicMediaToolEmpty, true, false);
    }

    bool downloadable = false;
    bool comparable = false;
    int count = 0;
    if (s.page == kCapturePage && s.sessionActive) {
        downloadable = s.hasCurrentCapture;
        comparable = s.workspaceMode != 0 && s.stripCheckedCount > 0;
        count = s.stripCheckedCount;
    } else if (s.page == kExamPage) {
        downloadable = s.examListHasChecked;
        comparable = s.examListCheckedCount > 0;
        count = s.examListCheckedCount;
    }

    // On the capture page files are imported into the session's exam: a
    // capture without one (a quick capture, a live stream before its first
    // stored capture) has nowhere to put them.
    const bool importTarget = s.page != kCapturePage || !s.targetExamId.isEmpty();
    if (tool.transferVisible && !s.busy) {
        tool.downloadEnabled = downloadable;
        tool.uploadEnabled = !s.readOnlyPatient && importTarget;
    }
    // Two ticked items allow compare and one-by-one; two-by-two needs a third.
    if (tool.compareToolsVisible && !s.busy && comparable && count >= 2) {
        tool.compareEnabled = true;
        tool.oneByOneEnabled = true;
        tool.twoByTwoEnabled = count >= 3;
    }
    return tool;
}
