// The capture store: session start and end, the pending list (newest
// first), the open capture and the mode derived from it, and the order of
// its signals.
#include "modules/clinic/CaptureStore.h"
#include "support/TestMain.h"

#include <QTest>

namespace {

// Builds a capture with just the fields the store looks at here. Without an examId it stands for
// one not yet filed under an exam, which unsavedContent() relies on.
CaptureEntity capture(const QString& id, const QString& file, const QString& examId = QString())
{
    CaptureEntity c;
    c.setId(id);
    c.setCaptureId(QStringLiteral("s"));
    c.setFilePath(file);
    c.setExamId(examId);
    return c;
}

// Names of the store's signals in the order they came.
class SignalLog : public QObject
{
public:
    explicit SignalLog(CaptureStore& store)
    {
        // Connected with this log as context, so the connections end with it. In the tests the log
        // is declared after the store and is destroyed first.
        connect(&store, &CaptureStore::launchContextChanged, this, [this]() { names << "launch"; });
        connect(&store, &CaptureStore::pendingCapturesChanged, this, [this]() { names << "pending"; });
        connect(&store, &CaptureStore::pendingDescriptionChanged, this, [this]() { names << "description"; });
        connect(&store, &CaptureStore::currentCaptureChanged, this, [this]() { names << "current"; });
        connect(&store, &CaptureStore::workspaceModeChanged, this, [this]() { names << "mode"; });
        connect(&store, &CaptureStore::captureStateChanged, this, [this]() { names << "state"; });
    }
    // Returns the names gathered since the last call and empties the list, so each comparison
    // covers only the steps in between.
    QStringList take()
    {
        const QStringList taken = names;
        names.clear();
        return taken;
    }
    QStringList names;
};

// The order is part of what is checked: a session start or end has to announce the launch context
// first and the capture state last.
const QStringList kAllSix{"launch", "pending", "description", "current", "mode", "state"};

}  // namespace

// Each test builds its own store and shares nothing with the others, so they can run in any order.
class TestCaptureStore : public QObject
{
    Q_OBJECT

private slots:
    void startsEmpty()
    {
        CaptureStore store;
        QCOMPARE(store.launchKind(), int(CaptureLaunchKind::QuickCapture));
        QVERIFY(store.sessionId().isEmpty());
        QCOMPARE(store.workspaceMode(), int(CaptureWorkspaceMode::Live));
        QCOMPARE(store.captureState(), CaptureState());
        QVERIFY(!store.hasUnsavedContent());
    }

    // A session start resets and announces everything even when context and id are the same as
    // before. Listeners can count on the six signals and need not compare ids.
    void startSessionTwiceEmitsAllSixBothTimes()
    {
        CaptureStore store;
        SignalLog log(store);
        CaptureLaunchContext context;
        context.kind = CaptureLaunchKind::ExistingExam;
        context.exam.setId(QStringLiteral("e1"));
        context.patient.setId(QStringLiteral("p1"));
        store.startSession(context, QStringLiteral("s1"));
        QCOMPARE(log.take(), kAllSix);
        store.addPendingCapture(capture("c1", "a.jpg"));
        store.setPendingDescription(QStringLiteral("lids"));
        store.setPersistFailed(true);
        // A plain public member with no signal of its own, but a new session has to clear it like
        // the rest.
        store.leaveSaveInProgress = true;
        // Drops the signals of the set-up above, so that the next comparison sees only the second
        // start.
        log.take();
        store.startSession(context, QStringLiteral("s1"));
        QCOMPARE(log.take(), kAllSix);
        QVERIFY(store.pendingCaptures().isEmpty());
        QVERIFY(store.pendingDescription().isEmpty());
        QVERIFY(!store.persistFailed());
        QVERIFY(!store.leaveSaveInProgress);
        QCOMPARE(store.targetExam().id(), QStringLiteral("e1"));
        QCOMPARE(store.launchPatient().id(), QStringLiteral("p1"));

        // Ending a session sends the same six signals in the same order as starting one, and the
        // exam and session id are gone afterwards.
        store.clearLaunchContext();
        QCOMPARE(log.take(), kAllSix);
        QVERIFY(store.sessionId().isEmpty());
        QVERIFY(store.targetExam().id().isEmpty());
        QCOMPARE(store.launchKind(), 0);
    }

    void pendingListIsNewestFirst()
    {
        CaptureStore store;
        store.startSession(CaptureLaunchContext(), QStringLiteral("s"));
        SignalLog log(store);
        store.addPendingCapture(capture("c1", "a.jpg"));
        store.addPendingCapture(capture("c2", "b.jpg"));
        // A repeated id is neither merged nor refused. The list now reads c1, c2, c1 from newest
        // to oldest, and the removal below takes the first match, leaving c2, c1.
        store.addPendingCapture(capture("c1", "a.jpg"));
        QCOMPARE(store.pendingCaptures().size(), 3);
        QCOMPARE(log.take(), QStringList({"pending", "pending", "pending"}));
        // Removing the twice-added id removes only the newest entry.
        store.removePendingCapture(QStringLiteral("c1"));
        QCOMPARE(store.pendingCaptures().size(), 2);
        QCOMPARE(store.pendingCaptures().at(0).id(), QStringLiteral("c2"));
        QCOMPARE(store.pendingCaptures().at(1).id(), QStringLiteral("c1"));
        // An id that is not pending changes nothing but is still announced.
        log.take();
        store.removePendingCapture(QStringLiteral("nope"));
        QCOMPARE(store.pendingCaptures().size(), 2);
        QCOMPARE(log.take(), QStringList{"pending"});
        // An empty id does not open a pending capture.
        store.removePendingCapture(QString());
        QVERIFY(store.currentCapture().id().isEmpty());
        QCOMPARE(store.workspaceMode(), int(CaptureWorkspaceMode::Live));
        QCOMPARE(log.take(), QStringList{"pending"});
    }

    // The mode follows from the file's suffix, whatever its case: mov and mp4 give Video, while
    // avi or no suffix at all gives Image.
    void removingTheCurrentMakesTheNewestCurrent_data()
    {
        QTest::addColumn<QString>("newestFile");
        QTest::addColumn<int>("mode");
        QTest::newRow("MOV") << "x.MOV" << int(CaptureWorkspaceMode::Video);
        QTest::newRow("mp4") << "x.mp4" << int(CaptureWorkspaceMode::Video);
        QTest::newRow("avi") << "x.avi" << int(CaptureWorkspaceMode::Image);
        QTest::newRow("no suffix") << "x" << int(CaptureWorkspaceMode::Image);
    }
    void removingTheCurrentMakesTheNewestCurrent()
    {
        QFETCH(QString, newestFile);
        QFETCH(int, mode);
        CaptureStore store;
        store.startSession(CaptureLaunchContext(), QStringLiteral("s"));
        store.addPendingCapture(capture("old", "o.jpg"));
        store.addPendingCapture(capture("new", newestFile));
        store.addPendingCapture(capture("cur", "c.mp4"));
        // The list is cur, new, old. Opening its first entry and then removing it leaves new at
        // the front, which is why that one becomes current next.
        store.setCurrentCapture(store.pendingCaptures().first());
        QCOMPARE(store.workspaceMode(), int(CaptureWorkspaceMode::Video));
        SignalLog log(store);
        store.removePendingCapture(QStringLiteral("cur"));
        QCOMPARE(store.currentCapture().id(), QStringLiteral("new"));
        QCOMPARE(store.workspaceMode(), mode);
        // The mode signal is expected in all rows, also where the mode was Video before and stays
        // Video: a different capture brings it even without a change of mode. The list itself is
        // announced last, when the open capture already fits it.
        QCOMPARE(log.take(), QStringList({"current", "mode", "pending"}));

        // Emptying the list step by step: old is opened after new is gone, and after the last
        // removal nothing is open and the mode falls back to Live.
        store.removePendingCapture(QStringLiteral("new"));
        store.removePendingCapture(QStringLiteral("old"));
        QVERIFY(store.currentCapture().id().isEmpty());
        QCOMPARE(store.workspaceMode(), int(CaptureWorkspaceMode::Live));
    }

    void updatePendingCapture()
    {
        CaptureStore store;
        store.startSession(CaptureLaunchContext(), QStringLiteral("s"));
        store.addPendingCapture(capture("c1", "a.jpg"));
        // The open capture is a separate copy with the same id. An update has to replace both this
        // copy and the list entry, or the two would show different files.
        store.setCurrentCapture(capture("c1", "a.jpg"));
        SignalLog log(store);
        store.updatePendingCapture(capture("c1", "a.mov"));
        QCOMPARE(store.pendingCaptures().first().filePath(), QStringLiteral("a.mov"));
        QCOMPARE(store.workspaceMode(), int(CaptureWorkspaceMode::Video));
        // The id is the same, but jpg to mov turns Image into Video, so the mode signal is sent
        // here.
        QCOMPARE(log.take(), QStringList({"current", "mode", "pending"}));
        // Current but not pending: nothing.
        store.setCurrentCapture(capture("c9", "z.jpg"));
        log.take();
        // The pending list decides whether an update applies. As c9 is not in it, the open copy
        // keeps z.jpg although the ids match.
        store.updatePendingCapture(capture("c9", "z.mp4"));
        QCOMPARE(store.currentCapture().filePath(), QStringLiteral("z.jpg"));
        QCOMPARE(log.take(), QStringList());
        // An empty id is ignored without a signal.
        store.updatePendingCapture(capture("", "z.mp4"));
        QCOMPARE(log.take(), QStringList());
    }

    void currentCapture()
    {
        CaptureStore store;
        SignalLog log(store);
        // Without a session, clearing changes nothing.
        store.setCurrentCapture(capture("c1", "a.jpg"));
        QCOMPARE(log.take(), QStringList({"current", "mode"}));
        // Opening a capture works without a session, but closing one does not: c1 stays open and
        // nothing is announced.
        store.clearCurrentCapture();
        QCOMPARE(store.currentCapture().id(), QStringLiteral("c1"));
        QCOMPARE(log.take(), QStringList());
        // An empty id changes nothing and says nothing.
        store.setCurrentCapture(CaptureEntity());
        QCOMPARE(log.take(), QStringList());
        // The same capture in the same mode: no mode signal.
        store.setCurrentCapture(capture("c1", "b.jpg"));
        QCOMPARE(log.take(), QStringList{"current"});
        store.startSession(CaptureLaunchContext(), QStringLiteral("s"));
        log.take();
        store.setCurrentCapture(capture("c2", "v.mp4"));
        store.clearCurrentCapture();
        // One pair for opening the video and one for closing it. Once nothing is open, a further
        // clear is silent.
        QCOMPARE(log.take(), QStringList({"current", "mode", "current", "mode"}));
        store.clearCurrentCapture();
        QCOMPARE(log.take(), QStringList());
    }

    // In a quick capture session a pending capture counts as unsaved as long as it has no exam id.
    // A failed save or a still on its way counts too, whatever the list holds.
    void unsavedContent()
    {
        CaptureStore store;
        CaptureLaunchContext quick;
        store.startSession(quick, QStringLiteral("s"));
        store.addPendingCapture(capture("c1", "a.jpg"));
        QVERIFY(store.hasUnsavedContent());
        store.removePendingCapture(QStringLiteral("c1"));
        // Already filed under e1, so the pending list by itself no longer holds anything unsaved.
        // The flags below are tested from this clean start.
        store.addPendingCapture(capture("c2", "a.jpg", QStringLiteral("e1")));
        QVERIFY(!store.hasUnsavedContent());
        store.setPersistFailed(true);
        QVERIFY(store.hasUnsavedContent());
        store.setPersistFailed(false);
        SignalLog log(store);
        store.setStillCaptureInFlight(true);
        // Setting the flag to the value it has is silent, so two calls give one state signal.
        store.setStillCaptureInFlight(true);
        QCOMPARE(log.take(), QStringList{"state"});
        QVERIFY(store.hasUnsavedContent());
        store.setStillCaptureInFlight(false);
        QVERIFY(!store.hasUnsavedContent());
    }

    void recordingHandOverCountsAsUnsaved()
    {
        CaptureStore store;
        CaptureLaunchContext context;
        // With an existing exam and no captures added, the recording flag is the only thing that
        // can make the content count as unsaved.
        context.kind = CaptureLaunchKind::ExistingExam;
        store.startSession(context, QStringLiteral("s"));
        SignalLog log(store);
        store.setRecordingSaveInProgress(true);
        store.setRecordingSaveInProgress(true);
        QCOMPARE(log.take(), QStringList{"state"});
        QVERIFY(store.recordingSaveInProgress());
        QVERIFY(store.hasUnsavedContent());
        store.setRecordingSaveInProgress(false);
        QCOMPARE(log.take(), QStringList{"state"});
        QVERIFY(!store.hasUnsavedContent());
        // A session end drops the flag with everything else.
        store.setRecordingSaveInProgress(true);
        store.clearLaunchContext();
        QVERIFY(!store.recordingSaveInProgress());
        QVERIFY(!store.hasUnsavedContent());
    }

    // Checks recordingActive in the same way as the hand-over flag above. The two are separate:
    // either one alone is enough to count as unsaved.
    void runningRecordingCountsAsUnsaved()
    {
        CaptureStore store;
        CaptureLaunchContext context;
        context.kind = CaptureLaunchKind::ExistingExam;
        store.startSession(context, QStringLiteral("s"));
        SignalLog log(store);
        store.setRecordingActive(true);
        store.setRecordingActive(true);
        QCOMPARE(log.take(), QStringList{"state"});
        QVERIFY(store.recordingActive());
        QVERIFY(store.hasUnsavedContent());
        store.setRecordingActive(false);
        QCOMPARE(log.take(), QStringList{"state"});
        QVERIFY(!store.hasUnsavedContent());
        // The session ends while the recording flag is still set, and it must not carry over into
        // the state after the session.
        store.setRecordingActive(true);
        store.clearLaunchContext();
        QVERIFY(!store.recordingActive());
        QVERIFY(!store.hasUnsavedContent());
    }

    void descriptionStateAndExam()
    {
        CaptureStore store;
        SignalLog log(store);
        store.setPendingDescription(QStringLiteral("a"));
        store.setPendingDescription(QStringLiteral("a"));
        QCOMPARE(log.take(), QStringList{"description"});
        store.setCaptureState({1, QString()});
        // Announced again although the value is equal. The description above and the target exam
        // below are compared first and stay silent when nothing has changed.
        store.setCaptureState({1, QString()});
        QCOMPARE(log.take(), QStringList({"state", "state"}));
        ExamEntity exam;
        exam.setId(QStringLiteral("e1"));
        // The exam belongs to the launch context, so a new one is announced with the launch
        // signal. Setting e1 a second time says nothing.
        store.setTargetExam(exam);
        store.setTargetExam(exam);
        QCOMPARE(log.take(), QStringList{"launch"});
    }

    void meiboResultLookup()
    {
        CaptureStore store;
        store.startSession(CaptureLaunchContext(), QStringLiteral("s"));
        // Has the right parent but is not marked as a Meibo result, so the lookup must pass it
        // over. A parent id alone is not enough.
        CaptureEntity notResult = capture("r0", "r0.jpg");
        notResult.setParentCaptureId(QStringLiteral("p1"));
        store.addPendingCapture(notResult);
        QCOMPARE(store.findPendingMeiboResultId(QStringLiteral("p1")), QString());
        CaptureEntity older = capture("r1", "r1.jpg");
        older.setIsMeiboResult(true);
        older.setParentCaptureId(QStringLiteral("p1"));
        store.addPendingCapture(older);
        // The copy keeps the result mark and the parent and differs only in its id. With two
        // results for p1 the newest wins, so r2 is found before r1.
        CaptureEntity newer = older;
        newer.setId(QStringLiteral("r2"));
        store.addPendingCapture(newer);
        QCOMPARE(store.findPendingMeiboResultId(QStringLiteral("p1")), QStringLiteral("r2"));
        // Parent ids are compared with their case, so "P1" does not find the results of "p1". An
        // empty parent id finds nothing either.
        QCOMPARE(store.findPendingMeiboResultId(QStringLiteral("P1")), QString());
        QCOMPARE(store.findPendingMeiboResultId(QString()), QString());
    }
};

TESSARA_TEST_MAIN(TestCaptureStore)
#include "test_capture_store.moc"
