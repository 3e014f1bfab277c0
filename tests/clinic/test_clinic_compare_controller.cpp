// Compare mode of the workspace: how many checked media enter the grid on
// each page, refusing too few, opening from the tool bar, collapsing to the
// active item, leaving, and the navigation input it fills.
#include "exam_views/CommonExamList.h"
#include "exam_views/ExamMediaSession.h"
#include "exam_views/ExamPageWidget.h"
#include "modules/clinic/ClinicExamToolBarAdapter.h"
#include "exam_views/CommonExamListModel.h"
#include "exam_views/ExamCompareViewer.h"
#include "exam_views/ExamImageViewer.h"
#include "imaging/GraphicsImageScene.h"
#include "modules/capture/CaptureLivePanel.h"
#include "modules/capture/CapturePageWidget.h"
#include "modules/capture/CaptureSessionMediaList.h"
#include "modules/clinic/CaptureStore.h"
#include "modules/clinic/ClinicCompareController.h"
#include "modules/clinic/ClinicMediaToolHost.h"
#include "modules/clinic/ClinicNavSyncInput.h"
#include "modules/clinic/ClinicRouteGuard.h"
#include "support/TestMain.h"

#include <QPushButton>
#include <QSignalSpy>
#include <QToolButton>

namespace {

// Items come out ticked; a test that needs an unticked one clears the flag afterwards.
CommonExamListMediaItem media(const QString& id, bool video = false)
{
    CommonExamListMediaItem item;
    item.itemId = id;
    item.isVideo = video;
    item.checked = true;
    return item;
}

// Even numbers are images and odd ones videos: m0 image, m1 video, m2 image. Tests that ask for
// the active item's kind rely on this.
QList<CommonExamListMediaItem> checkedMedia(int count)
{
    QList<CommonExamListMediaItem> items;
    for (int i = 0; i < count; ++i)
        items.append(media(QStringLiteral("m%1").arg(i), i % 2 == 1));
    return items;
}

QStringList ids(const QList<CommonExamListMediaItem>& items)
{
    QStringList out;
    for (const auto& item : items)
        out.append(item.itemId);
    return out;
}

// One workspace's compare collaborators; the exam list gets its checked
// media split over two exams, with an unchecked one between.
struct Workspace
{
    // Members are built in this order, and each takes pointers to earlier ones, so the order
    // matters. Destruction runs backwards: the controller, adapter and session go before view,
    // which then deletes the pages and the tool host.
    CaptureStore store;
    ClinicRouteGuard guard{&store};
    QWidget view;
    CapturePageWidget* capturePage = new CapturePageWidget(&view);
    ExamPageWidget* examPage = new ExamPageWidget(&view);
    ExamMediaSession session{examPage->mediaViewer(), nullptr};
    ClinicMediaToolHost* toolHost = new ClinicMediaToolHost(&view);
    ClinicExamToolBarAdapter toolBarAdapter{toolHost, &session};
    ClinicCompareController controller{&guard, capturePage, examPage, &session, toolHost};
    // Counts runs of the controller's sync callback, the starting ones included; a test that has
    // done other steps first resets it.
    int syncRuns = 0;

    explicit Workspace(ClinicPage page)
    {
        guard.setCurrentPage(page);
        // The lambda keeps this, so a Workspace has to stay where it was built; its QWidget member
        // already rules out copying.
        controller.setSyncCallback([this] { ++syncRuns; });
        controller.attach();
        ClinicMediaToolState state;
        state.mode = ClinicMediaToolImage;
        // The compare tools are enabled whatever number of media is ticked, so refusing too few is
        // left to the controller; click() on a disabled button would do nothing and prove nothing.
        state.compareToolsVisible = true;
        state.compareEnabled = true;
        state.oneByOneEnabled = true;
        state.twoByTwoEnabled = true;
        toolHost->applyToolState(state);
    }

    // Fills both pages, whichever is current, so the same helper serves tests of either page.
    void check(int count)
    {
        const QList<CommonExamListMediaItem> items = checkedMedia(count);
        // The capture strip shows one capture per item and has each ticked.
        QList<CaptureEntity> captures;
        for (const CommonExamListMediaItem& item : items) {
            CaptureEntity capture;
            capture.setId(item.itemId);
            // No video flag is set on the capture, so the file extension is what carries the kind
            // here.
            capture.setFilePath(item.itemId + (item.isVideo ? QStringLiteral(".mp4") : QStringLiteral(".jpg")));
            captures.append(capture);
        }
        capturePage->setSessionCaptures(captures, {});
        CommonExamListModel* strip = capturePage->mediaList()->list()->model();
        for (int row = 0; row < strip->rowCount(); ++row) {
            // toggleChecked flips the state, so this ticks a row only if it starts unticked; rows
            // that are not media are passed over.
            if (strip->index(row).data(RowTypeRole).toInt() == int(CommonExamListRowType::Media))
                strip->toggleChecked(row);
        }
        CommonExamListExamRecord first;
        first.examId = QStringLiteral("e1");
        CommonExamListExamRecord second;
        second.examId = QStringLiteral("e2");
        CommonExamListMediaItem unchecked = media(QStringLiteral("unchecked"));
        unchecked.checked = false;
        // For a count of 5, e1 holds m0, the unticked item and m1, and e2 holds m2, m3 and m4.
        // Taking media by position instead of by tick would pick up the wrong one.
        for (int i = 0; i < items.size(); ++i) {
            (i < 2 ? first : second).mediaItems.append(items.at(i));
            if (i == 0)
                first.mediaItems.append(unchecked);
        }
        examPage->examList()->setExamRecords({first, second});
    }

    // Ticks the media of the page's list one by one, in the given order.
    void tickInOrder(const QStringList& order)
    {
        CommonExamListModel* model = guard.currentPage() == ClinicCapturePage
                                         ? capturePage->mediaList()->list()->model()
                                         : examPage->examList()->model();
        // The ids form the outer loop, so ticks happen in the caller's order and not in row order.
        for (const QString& id : order) {
            for (int row = 0; row < model->rowCount(); ++row) {
                const QModelIndex index = model->index(row);
                // A row already ticked is skipped, since toggling would untick it. An id that is
                // not in the list is passed over silently.
                if (index.data(MediaIdRole).toString() == id && !index.data(MediaCheckedRole).toBool())
                    model->toggleChecked(row);
            }
        }
    }

    // The two pages keep their grid in different places: the capture page in its live panel's
    // viewer, the exam page in the session.
    QList<CommonExamListMediaItem> shown() const
    {
        return guard.currentPage() == ClinicCapturePage ? capturePage->livePanel()->compareViewer()->mediaItems()
                                                          : session.compareItems();
    }
    bool gridShown() const
    {
        return guard.currentPage() == ClinicCapturePage ? capturePage->isCompareMode() : session.isCompareMode();
    }
    QWidget* compareGroup() const { return toolHost->findChild<QWidget*>(QStringLiteral("compareToolsGroup")); }
    // These lookups go by object name and give null if a button is renamed; the callers use the
    // result without a check.
    QToolButton* toolsButton() const { return toolHost->findChild<QToolButton*>(QStringLiteral("compareToolsButton")); }
    QPushButton* layoutButton(ExamCompareLayoutMode layout) const
    {
        // Any layout other than TwoByTwo yields the one-by-one button.
        return toolHost->findChild<QPushButton*>(layout == TwoByTwo ? QStringLiteral("compareTwoByTwoButton")
                                                                     : QStringLiteral("compareOneByOneButton"));
    }
};

}  // namespace

class TestClinicCompareController : public QObject
{
    Q_OBJECT

private slots:
    void layoutTakesTheFirstCells_data()
    {
        QTest::addColumn<int>("page");
        QTest::addColumn<int>("layout");
        QTest::addColumn<QStringList>("expected");
        for (int page : {int(ClinicCapturePage), int(ClinicExamPage)}) {
            const QByteArray name = page == ClinicCapturePage ? "capture page" : "exam page";
            QTest::newRow(name + " 2x2") << page << int(TwoByTwo)
                                         << QStringList{"m0", "m1", "m2", "m3"};
            QTest::newRow(name + " 1x1") << page << int(OneByOne) << QStringList{"m0", "m1"};
        }
    }

    void layoutTakesTheFirstCells()
    {
        QFETCH(int, page);
        QFETCH(int, layout);
        QFETCH(QStringList, expected);
        Workspace ws(static_cast<ClinicPage>(page));
        // One more than the largest grid holds, so both layouts have to cut: 2x2 leaves out m4,
        // and 1x1 leaves out m2 to m4.
        ws.check(5);
        QSignalSpy entered(&ws.controller, &ClinicCompareController::compareModeEntered);
        ws.controller.enterCompareMode(static_cast<ExamCompareLayoutMode>(layout));
        // Checked before at(0) is read, because a failed QCOMPARE leaves the test and an empty spy
        // has no first entry.
        QCOMPARE(entered.count(), 1);
        QCOMPARE(ids(entered.at(0).at(0).value<QList<CommonExamListMediaItem>>()), expected);
        QCOMPARE(ids(ws.shown()), expected);
        QVERIFY(ws.controller.isActive());
        QVERIFY(ws.controller.isEntered());
        QVERIFY(!ws.compareGroup()->isHidden());
        QVERIFY(ws.layoutButton(static_cast<ExamCompareLayoutMode>(layout))->isChecked());
        // The capture page reports the grid's active cell as it enters, and
        // that report runs a sync of its own.
        QCOMPARE(ws.syncRuns, page == ClinicCapturePage ? 2 : 1);
        if (page == ClinicExamPage)
            QCOMPARE(ws.examPage->examList()->currentMediaId(), QString());
    }

    // The exam page compares the media in the order the examiner ticked
    // them; the capture page in the order of its side list.
    void cellsComeInEachPagesOrder_data()
    {
        QTest::addColumn<int>("page");
        QTest::addColumn<QStringList>("expected");
        QTest::newRow("exam page") << int(ClinicExamPage) << QStringList{"m3", "m0", "m2"};
        QTest::newRow("capture page") << int(ClinicCapturePage) << QStringList{"m0", "m2", "m3"};
    }

    void cellsComeInEachPagesOrder()
    {
        QFETCH(int, page);
        QFETCH(QStringList, expected);
        Workspace ws(static_cast<ClinicPage>(page));
        // check() ticks in list order, which would hide the difference between the pages, so its
        // ticks are cleared before the real ones are set.
        ws.check(4);
        // Everything unticked, then three ticked out of the list's order.
        ws.capturePage->mediaList()->list()->model()->setAllChecked(false);
        ws.examPage->examList()->model()->setAllChecked(false);
        ws.tickInOrder({QStringLiteral("m3"), QStringLiteral("m0"), QStringLiteral("m2")});
        QSignalSpy entered(&ws.controller, &ClinicCompareController::compareModeEntered);
        // Three media are enough for 2x2; the fourth cell stays without one.
        ws.controller.enterCompareMode(TwoByTwo);
        QCOMPARE(entered.count(), 1);
        QCOMPARE(ids(entered.at(0).at(0).value<QList<CommonExamListMediaItem>>()), expected);
        QCOMPARE(ids(ws.shown()), expected);
    }

    void tooFewEnterNothingButStillSync()
    {
        Workspace ws(ClinicExamPage);
        ws.check(3);
        ws.controller.enterCompareMode(TwoByTwo);
        QVERIFY(ws.controller.isActive());
        // Cuts the ticked media to two while the grid is open, then leaves, so the next attempt
        // starts idle but after an earlier compare.
        ws.check(2);
        ws.controller.exitCompareMode();
        // From here the count covers only the refused attempt.
        ws.syncRuns = 0;
        ws.session.focusCompareItem(QStringLiteral("m1"));  // not in compare: ignored

        QSignalSpy entered(&ws.controller, &ClinicCompareController::compareModeEntered);
        ws.controller.enterCompareMode(TwoByTwo);
        QCOMPARE(entered.count(), 0);
        QVERIFY(!ws.gridShown());
        QVERIFY(!ws.controller.isActive());
        QVERIFY(!ws.controller.isEntered());
        // With nothing entered there is no active item, so it is neither an image nor a video.
        QVERIFY(!ws.controller.activeItemIsImage());
        QVERIFY(!ws.controller.activeItemIsVideo());
        QCOMPARE(ws.syncRuns, 1);
    }

    void openingTheToolsPicksTheLayout_data()
    {
        QTest::addColumn<int>("checked");
        QTest::addColumn<bool>("enters");
        QTest::addColumn<int>("layout");
        // The layout column is a filler in this row, since it is compared only when the grid is
        // entered.
        QTest::newRow("one") << 1 << false << 0;
        QTest::newRow("two") << 2 << true << int(OneByOne);
        // Three no longer fit side by side in 1x1, so the larger grid is chosen although it is not
        // full.
        QTest::newRow("three") << 3 << true << int(TwoByTwo);
        QTest::newRow("five") << 5 << true << int(TwoByTwo);
    }

    void openingTheToolsPicksTheLayout()
    {
        QFETCH(int, checked);
        QFETCH(bool, enters);
        QFETCH(int, layout);
        Workspace ws(ClinicExamPage);
        ws.check(checked);
        QSignalSpy entered(&ws.controller, &ClinicCompareController::compareModeEntered);
        // Goes through the tool host's button, so this also covers the connections made by
        // attach().
        ws.toolsButton()->click();
        QCOMPARE(entered.count(), enters ? 1 : 0);
        QCOMPARE(ws.controller.isActive(), enters);
        QCOMPARE(ws.gridShown(), enters);
        if (enters)
            QCOMPARE(int(ws.controller.layout()), layout);
        // One sync whether the grid was entered or refused.
        QCOMPARE(ws.syncRuns, 1);
    }

    void sameLayoutAgainCollapsesToTheActiveItem()
    {
        Workspace ws(ClinicExamPage);
        ws.check(4);
        ws.toolsButton()->click();
        QVERIFY(ws.controller.isEntered());
        // m2 is neither the first cell nor a video, so the checks after the collapse can tell the
        // focused item from a default.
        ws.session.focusCompareItem(QStringLiteral("m2"));
        QCOMPARE(ws.examPage->examList()->currentMediaId(), QString());

        QSignalSpy exited(&ws.controller, &ClinicCompareController::compareModeExited);
        // Clicking the layout that is already checked closes the grid but not the tools. The
        // controller is then active without being entered, a third state beside idle and entered.
        ws.layoutButton(TwoByTwo)->click();
        QCOMPARE(exited.count(), 1);
        QVERIFY(!ws.gridShown());
        QVERIFY(ws.controller.isActive());
        QVERIFY(!ws.controller.isEntered());
        QVERIFY(!ws.compareGroup()->isHidden());
        QVERIFY(ws.toolsButton()->isChecked());
        // With no grid shown neither layout button may look chosen, though the controller still
        // remembers the last layout.
        QVERIFY(!ws.layoutButton(TwoByTwo)->isChecked());
        QVERIFY(!ws.layoutButton(OneByOne)->isChecked());
        QCOMPARE(ws.examPage->examList()->currentMediaId(), QStringLiteral("m2"));
        QVERIFY(ws.controller.activeItemIsImage());

        ClinicNavSyncInput input;
        // The collapsed state still reports compare as active, with m2's kind and the remembered
        // 2x2 layout.
        ws.controller.fillNavSyncInput(input);
        QVERIFY(input.compareActive);
        QVERIFY(input.compareItemIsImage);
        QVERIFY(!input.compareItemIsVideo);
        QCOMPARE(input.compareLayout, int(TwoByTwo));

        // Another layout from the open tools enters the grid again.
        ws.layoutButton(OneByOne)->click();
        QVERIFY(ws.controller.isEntered());
        // Entering again starts from the ticked media in order, not from the item the collapse had
        // left active.
        QCOMPARE(ids(ws.shown()), (QStringList{"m0", "m1"}));
    }

    void collapseOnTheCapturePageAppliesTheDrawingTool()
    {
        Workspace ws(ClinicCapturePage);
        ws.check(2);
        ws.controller.enterCompareMode(OneByOne);
        // The tool is chosen while the grid is open, and the scene of the cell selected next must
        // have it.
        ws.toolHost->findChild<QToolButton*>(QStringLiteral("btnRect"))->click();
        // m0 is the image of the pair; m1 is a video, and the test needs an image viewer to ask
        // for its tool.
        ws.capturePage->livePanel()->compareViewer()->selectCellByItemId(QStringLiteral("m0"), true);
        ExamImageViewer* cell = ws.capturePage->livePanel()->activeImageViewer();
        QVERIFY(cell);
        QCOMPARE(cell->scene()->tool(), int(Rectangle));
        ws.layoutButton(OneByOne)->click();
        QVERIFY(!ws.capturePage->isCompareMode());
        QVERIFY(ws.controller.activeItemIsImage());
    }

    void exitWhileIdleEmitsNothingButClosesTheTools()
    {
        Workspace ws(ClinicExamPage);
        // Opens the tools directly on the host with nothing ticked, so the grid is never entered
        // and there is no compare mode to leave.
        ws.toolHost->setCompareToolsOpen(true);
        QSignalSpy exited(&ws.controller, &ClinicCompareController::compareModeExited);
        ws.controller.exitCompareMode();
        QCOMPARE(exited.count(), 0);
        QVERIFY(ws.compareGroup()->isHidden());
        QCOMPARE(ws.syncRuns, 1);
        // Unlike exitCompareMode, this does nothing when idle: the count stays at 1.
        ws.controller.exitOnMediaActivated();
        QCOMPARE(ws.syncRuns, 1);
    }

    void syncIsPassedOnAndAnnouncedWithoutViewers()
    {
        Workspace ws(ClinicExamPage);
        ws.check(2);
        ws.toolsButton()->click();
        QSignalSpy sync(&ws.controller, &ClinicCompareController::compareSyncChanged);
        ws.toolHost->findChild<QPushButton*>(QStringLiteral("compareSyncButton"))->click();
        QCOMPARE(sync.count(), 1);
        // With viewers present the switch has to reach the session as well as the signal.
        QVERIFY(ws.session.isCompareSyncEnabled());

        ClinicMediaToolHost host;
        ClinicMediaToolState state;
        state.compareToolsVisible = true;
        state.compareEnabled = true;
        host.applyToolState(state);
        // Every collaborator but the tool host is null, so the signal must not depend on a viewer
        // taking the setting. host is declared first and therefore outlives the controller.
        ClinicCompareController bare(nullptr, nullptr, nullptr, nullptr, &host);
        bare.attach();
        QSignalSpy bareSync(&bare, &ClinicCompareController::compareSyncChanged);
        host.setCompareToolsOpen(true);
        host.findChild<QPushButton*>(QStringLiteral("compareSyncButton"))->click();
        QCOMPARE(bareSync.count(), 1);
        // The button starts off, so the first click announces true.
        QCOMPARE(bareSync.at(0).at(0).toBool(), true);
    }
};

// The moc include after this is needed because the Q_OBJECT class is defined in a .cpp file;
// without it the class would lack its meta-object at link time.
TESSARA_TEST_MAIN(TestClinicCompareController)
#include "test_clinic_compare_controller.moc"
