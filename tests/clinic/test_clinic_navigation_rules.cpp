/*
 * Feeds hand-filled ClinicNavState values to the navigation rules and compares what they return;
 * no widget or database takes part. A preset function fills the state for a common situation and a
 * table row then changes a few fields, so the preset has to run first or it would overwrite them.
 * The data function hands out row indexes, and the test builds a new state for each index and
 * checks the button states and the media tool state together. The popup test works by difference:
 * it computes the buttons without and with a popup and expects one of them to change.
 */
#include "modules/clinic/ClinicNavigationRules.h"
#include "support/TestMain.h"

#include <functional>

namespace {

using Buttons = ClinicNavButtonStates;

// One situation and its two expected results. setUp receives a default-constructed state, so a row
// sets just the fields that differ from the defaults. The numbers in buttons are positional, so a
// button inserted in the middle of the list shifts the meaning of the numbers in the rows.
struct Case {
    const char* name;
    std::function<void(ClinicNavState&)> setUp;
    Buttons buttons;
    ClinicMediaToolState tool;
};

// The compare flags default to false because many rows expect no comparison. compareVisible is
// separate from compare: the busy row expects the compare tools shown but not enabled.
ClinicMediaToolState tool(int mode, bool transfer, bool upload, bool download, bool compareVisible,
                          bool compare = false, bool oneByOne = false, bool twoByTwo = false)
{
    // Filled by position, so this order has to match the members of ClinicMediaToolState. The
    // flags are all bool, and two swapped ones would still compile.
    return {mode, transfer, upload, download, compareVisible, compare, oneByOne, twoByTwo};
}

// A running session without patient or exam ids. launchKind 0 together with the missing patient
// sets it apart from liveStreamSession, which uses 3.
void quickCapture(ClinicNavState& s)
{
    s.page = 5;
    s.sessionActive = true;
    s.launchKind = 0;
}

// A patient with an open exam on the exam page.
void examPage(ClinicNavState& s)
{
    s.page = 3;
    s.patientId = QStringLiteral("p1");
    s.currentExamId = QStringLiteral("e1");
    // Not the streaming camera, so the second button is 0 in the rows that keep this device.
    s.currentExamDevice = QStringLiteral("Corbelle");
    s.currentExamHasMedia = true;
}

// A live-stream session of a patient on the capture page, a still open.
void liveStreamSession(ClinicNavState& s)
{
    s.page = 5;
    s.sessionActive = true;
    s.launchKind = 3;
    // Selects the open still. Rows set it back to 0 for the live picture or to 2 for a video, and
    // the expected tool mode follows.
    s.workspaceMode = 1;
    s.patientId = QStringLiteral("p1");
    s.targetExamId = QStringLiteral("t1");
    s.targetExamDevice = QStringLiteral("Nimbrel");
    s.currentCaptureNotVideo = true;
    s.hasCurrentCapture = true;
    s.targetExamHasMedia = true;
}

// Built once, on the first call, and constant afterwards. The data function and the test therefore
// see the same rows under the same index.
const std::vector<Case>& cases()
{
    static const std::vector<Case> table = {
        {"quick capture on the live picture",
         [](ClinicNavState& s) { quickCapture(s); },
         {0, 2, 0, 0, 0, 0, 0, 0, 0},
         tool(ClinicMediaToolLive, false, false, false, false)},
        {"quick capture with a still open",
         [](ClinicNavState& s) {
             quickCapture(s);
             s.workspaceMode = 1;
             s.currentCaptureNotVideo = true;
             s.hasCurrentCapture = true;
             // Accounts for the 1 in seventh place. The live-stream row below also has a still
             // open but does not set this flag, and expects 0 there.
             s.tbutReportAvailable = true;
         },
         {0, 1, 0, 0, 0, 0, 1, 0, 0},
         // The shown still can be downloaded; without an exam nothing can
         // be imported.
         tool(ClinicMediaToolImage, true, false, true, true)},
        {"live-stream session with a still open",
         [](ClinicNavState& s) { liveStreamSession(s); },
         {1, 1, 1, 1, 1, 1, 0, 1, 1},
         tool(ClinicMediaToolImage, true, true, true, true)},
        {"live-stream session with a still open before its exam is made",
         [](ClinicNavState& s) {
             liveStreamSession(s);
             // Compared with the row above, two results change: upload goes off, as there is no
             // exam to import into, and the last button drops from 1 to 0. Download stays on
             // because the still is there.
             s.targetExamId.clear();
         },
         {1, 1, 1, 1, 1, 1, 0, 1, 0},
         tool(ClinicMediaToolImage, true, false, true, true)},
        {"live-stream session of a read-only patient",
         [](ClinicNavState& s) {
             liveStreamSession(s);
             // Turns the second, third and last buttons of the plain session from 1 to 0 and
             // switches upload off. Download and the compare tools stay as they were.
             s.readOnlyPatient = true;
         },
         {1, 0, 0, 1, 1, 1, 0, 1, 0},
         tool(ClinicMediaToolImage, true, false, true, true)},
        {"session on the live picture whose exam is not made yet",
         [](ClinicNavState& s) {
             liveStreamSession(s);
             s.workspaceMode = 0;
             s.targetExamId.clear();
             s.currentExamId = QStringLiteral("e1");
             // The current exam is a favourite, yet the last button is expected to be 0: during a
             // session that button waits for the target exam and does not show the state of e1.
             s.favoriteExamId = QStringLiteral("e1");
             s.currentCaptureNotVideo = false;
         },
         {1, 2, 1, 1, 1, 1, 0, 0, 0},
         tool(ClinicMediaToolLive, false, false, false, false)},
        {"capture page without a session",
         [](ClinicNavState& s) {
             s.page = 5;
             s.patientId = QStringLiteral("p1");
             // A capture alone does not open the image tool. Without a session the mode stays
             // empty and download stays off.
             s.hasCurrentCapture = true;
         },
         {1, 0, 1, 1, 1, 1, 0, 0, 0},
         tool(ClinicMediaToolEmpty, true, false, false, false)},
        {"video of a session with three ticked in the strip",
         [](ClinicNavState& s) {
             liveStreamSession(s);
             s.workspaceMode = 2;
             s.currentCaptureNotVideo = false;
             // Three ticks enable both layouts, one by one and two by two. On the capture page the
             // count comes from the strip and not from the exam list.
             s.stripCheckedCount = 3;
         },
         {1, 1, 1, 1, 1, 1, 0, 0, 1},
         tool(ClinicMediaToolVideo, true, true, true, true, true, true, true)},
        {"strip ticks do not compare on the live picture",
         [](ClinicNavState& s) {
             liveStreamSession(s);
             s.workspaceMode = 0;
             // The same three ticks as in the row above, but the live picture hides the compare
             // tools and leaves each compare flag false.
             s.stripCheckedCount = 3;
         },
         {1, 2, 1, 1, 1, 1, 0, 1, 1},
         tool(ClinicMediaToolLive, false, false, false, false)},
        {"exam page, image open, two ticked",
         [](ClinicNavState& s) {
             examPage(s);
             s.currentMediaIsImage = true;
             s.examListHasChecked = true;
             s.examListHasCheckedImage = true;
             // Two ticks are enough for comparing and for one by one, but not for two by two,
             // which the next row gets with three.
             s.examListCheckedCount = 2;
         },
         {1, 0, 1, 1, 1, 1, 0, 1, 1},
         tool(ClinicMediaToolImage, true, true, true, true, true, true, false)},
        {"exam page, image open, three ticked",
         [](ClinicNavState& s) {
             examPage(s);
             s.currentMediaIsImage = true;
             s.examListHasChecked = true;
             // The flag for a ticked image is left out here, so the eighth button is 0, while the
             // row above has it at 1.
             s.examListCheckedCount = 3;
         },
         {1, 0, 1, 1, 1, 1, 0, 0, 1},
         tool(ClinicMediaToolImage, true, true, true, true, true, true, true)},
        {"busy exam page, three ticked",
         [](ClinicNavState& s) {
             examPage(s);
             s.currentMediaIsVideo = true;
             s.examListHasChecked = true;
             s.examListHasCheckedImage = true;
             s.examListCheckedCount = 3;
             // Busy switches off upload, download and comparing although three items are ticked.
             // The tools stay visible and the buttons keep their states.
             s.busy = true;
         },
         {1, 0, 1, 1, 1, 1, 0, 1, 1},
         tool(ClinicMediaToolVideo, true, false, false, true)},
        {"exam page 4",
         [](ClinicNavState& s) {
             examPage(s);
             s.page = 4;
             s.currentMediaIsImage = true;
             s.examListHasCheckedImage = true;
             s.examListHasChecked = true;
             // The same ticks and open image as on page 3, but on page 4 they count for nothing:
             // the mode is empty and the last two buttons are 0.
             s.examListCheckedCount = 2;
         },
         {1, 0, 1, 1, 1, 1, 0, 0, 0},
         tool(ClinicMediaToolEmpty, true, true, false, false)},
        {"exam of the streaming camera, blanks and case aside",
         [](ClinicNavState& s) {
             examPage(s);
             // The preset's device gives 0 for the second button; this spelling gives 1, so the
             // match trims blanks and ignores case.
             s.currentExamDevice = QStringLiteral(" nimbrel ");
         },
         {1, 1, 1, 1, 1, 1, 0, 0, 1},
         tool(ClinicMediaToolEmpty, true, true, false, false)},
        {"favourite exam without media, refresh running",
         [](ClinicNavState& s) {
             examPage(s);
             s.currentExamHasMedia = false;
             // A favourite shows as 2 in last place even when the exam has no media. The next row,
             // also without media but with another favourite, expects 0, so missing media blocks
             // just the adding.
             s.favoriteExamId = QStringLiteral("e1");
             // Raises the first button from 1 to 2.
             s.refreshRunning = true;
         },
         {2, 0, 1, 1, 1, 1, 0, 0, 2},
         tool(ClinicMediaToolEmpty, true, true, false, false)},
        {"exam without media and not a favourite",
         [](ClinicNavState& s) {
             examPage(s);
             s.currentExamHasMedia = false;
             s.favoriteExamId = QStringLiteral("other");
         },
         {1, 0, 1, 1, 1, 1, 0, 0, 0},
         tool(ClinicMediaToolEmpty, true, true, false, false)},
        {"compare of videos wins over the page",
         [](ClinicNavState& s) {
             examPage(s);
             s.currentMediaIsImage = true;
             s.compareActive = true;
             s.compareImages = true;
             // Images and videos are both flagged and an image is open on the page. The expected
             // mode is video, so this flag has precedence over both.
             s.compareVideos = true;
             s.examListHasChecked = true;
             s.examListCheckedCount = 2;
         },
         {1, 0, 1, 1, 1, 1, 0, 0, 1},
         tool(ClinicMediaToolVideo, true, true, true, true, true, true, false)},
        {"no patient on another page",
         [](ClinicNavState& s) { s.page = 0; },
         {1, 0, 0, 0, 1, 1, 0, 0, 0},
         tool(ClinicMediaToolEmpty, true, true, false, false)},
    };
    return table;
}

}  // namespace

class ClinicNavigationRulesTest : public QObject {
    Q_OBJECT

private slots:
    void statesOfTheWorkspace_data()
    {
        // The column carries an index because Case is not a registered metatype, which a test
        // column needs.
        QTest::addColumn<int>("index");
        for (int i = 0; i < int(cases().size()); ++i)
            QTest::newRow(cases()[i].name) << i;
    }

    void statesOfTheWorkspace()
    {
        QFETCH(int, index);
        const Case& c = cases()[index];
        // New for each row, so no field leaks from one situation into the next.
        ClinicNavState state;
        c.setUp(state);
        QCOMPARE(navButtonStates(state), c.buttons);
        const ClinicMediaToolState got = navToolMode(state);
        // Compared member by member so that a failure names the flag. QCOMPARE leaves the function
        // at the first mismatch, so later flags go unreported until that one is fixed.
        QCOMPARE(got.mode, c.tool.mode);
        QCOMPARE(got.transferVisible, c.tool.transferVisible);
        QCOMPARE(got.uploadEnabled, c.tool.uploadEnabled);
        QCOMPARE(got.downloadEnabled, c.tool.downloadEnabled);
        QCOMPARE(got.compareToolsVisible, c.tool.compareToolsVisible);
        QCOMPARE(got.compareEnabled, c.tool.compareEnabled);
        QCOMPARE(got.oneByOneEnabled, c.tool.oneByOneEnabled);
        QCOMPARE(got.twoByTwoEnabled, c.tool.twoByTwoEnabled);
    }

    // Each open popup marks its own button, and only that one.
    void openPopupChecksItsButton_data()
    {
        QTest::addColumn<int>("popup");
        QTest::addColumn<int>("button");
        QTest::newRow("exam list") << 1 << int(NavExamList);
        QTest::newRow("description") << 2 << int(NavTextDiagnosis);
        QTest::newRow("audio notes") << 3 << int(NavVoiceDiagnosis);
        QTest::newRow("favourite") << 4 << int(NavFavorite);
        QTest::newRow("TBUT report") << 5 << int(NavTbut);
        QTest::newRow("device selector") << 6 << int(NavAddExam);
        QTest::newRow("print preview") << 7 << int(NavPrint);
    }

    void openPopupChecksItsButton()
    {
        QFETCH(int, popup);
        QFETCH(int, button);
        ClinicNavState state;
        examPage(state);
        // This flag and the next one bring the print and TBUT buttons to enabled. Without them
        // those rows would fail on the closed state before the popup is looked at.
        state.examListHasCheckedImage = true;
        state.tbutReportAvailable = true;
        // Has to be taken before currentPopup is set, as it is the baseline for the comparison
        // below.
        const Buttons closed = navButtonStates(state);
        state.currentPopup = popup;
        const Buttons open = navButtonStates(state);
        for (int i = 0; i < NavButtonCount; ++i) {
            if (i == button) {
                QCOMPARE(closed[i], int(NavButtonEnabled));
                QCOMPARE(open[i], int(NavButtonChecked));
            } else {
                // Compared with the closed state and not with a fixed value, since the other
                // buttons may be enabled or disabled.
                QCOMPARE(open[i], closed[i]);
            }
        }
    }

    void examIdAndDeviceQuestions_data()
    {
        QTest::addColumn<bool>("session");
        QTest::addColumn<QString>("target");
        QTest::addColumn<QString>("current");
        QTest::addColumn<QString>("favorite");
        QTest::addColumn<QString>("navExam");
        QTest::addColumn<bool>("isFavorite");
        // With a session the target wins over the current exam: t is chosen, and it equals the
        // favourite t.
        QTest::newRow("session with target") << true << "t" << "c" << "t" << "t" << true;
        QTest::newRow("session without target") << true << "" << "c" << "c" << "c" << true;
        // Without a session the target is ignored. The exam is c, so the favourite t does not
        // match it.
        QTest::newRow("target without session") << false << "t" << "c" << "t" << "c" << false;
        QTest::newRow("nothing shown") << false << "" << "" << "" << "" << false;
        QTest::newRow("favourite of another") << false << "" << "c" << "x" << "c" << false;
    }

    void examIdAndDeviceQuestions()
    {
        QFETCH(bool, session);
        QFETCH(QString, target);
        QFETCH(QString, current);
        QFETCH(QString, favorite);
        QFETCH(QString, navExam);
        QFETCH(bool, isFavorite);
        ClinicNavState state;
        state.sessionActive = session;
        state.targetExamId = target;
        state.currentExamId = current;
        state.favoriteExamId = favorite;
        QCOMPARE(navExamId(state), navExam);
        QCOMPARE(isNavExamFavorite(state), isFavorite);
    }

    void streamingCameraDevice()
    {
        QVERIFY(isNimbrelDevice(QStringLiteral(" nimbrel ")));
        QVERIFY(isNimbrelDevice(QStringLiteral("NIMBREL")));
        // The whole name has to match, so a name that merely starts with the device name is
        // refused.
        QVERIFY(!isNimbrelDevice(QStringLiteral("Nimbrel 2")));
        QVERIFY(!isNimbrelDevice(QString()));
        QVERIFY(!isNimbrelDevice(QStringLiteral("corbelle")));
    }
};

TESSARA_TEST_MAIN(ClinicNavigationRulesTest)
#include "test_clinic_navigation_rules.moc"
