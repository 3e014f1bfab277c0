/*
 * Tests how the capture and exam bridges carry a gland analysis from request to page, session and
 * storage, with fakes that record the calls they get. QtTest runs the slots in the order they are
 * declared, and the order matters: first the case without the native library, then
 * libraryArrives() installs a fake one, and the slots after it set its answers through
 * configure(). Results come back through the event loop, so the tests poll with QTRY macros; where
 * nothing more may arrive, they wait and then count.
 */
#include "app/AppSettings.h"
#include "imaging/MeiboAnalysisBridges.h"
#include "imaging/MeiboAnalysisService.h"
#include "imaging/FakeKalvoret.h"
#include "support/LogCapture.h"
#include "support/MessageBoxScript.h"
#include "support/TestMain.h"

#include <QDir>
#include <QLibrary>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QThreadPool>

using tessara::test::LogCapture;
using tessara::test::MessageBoxScript;

namespace {

using fakekalvoret::Configure;

// One applyAnalysisResult() call as the page got it. percent is -1 when the analysis gives no
// rate, and state holds MeiboAnalysisDone or MeiboAnalysisLowConfidence as an int.
struct Applied {
    QString id;
    int percent = 0;
    int state = 0;
    QString path;
};

// The capture page and coordinator as the bridge sees them.
class FakeCapturePage : public QObject, public CaptureAnalysisPage {
public:
    QList<QPair<QString, bool>> busy;
    QList<Applied> applied;
    QStringList events;
    bool answerAtOnce = true;
    std::function<void()> heldDone;

    void setAnalysisBusy(const QString& id, bool on) override { busy.append({id, on}); }
    void applyAnalysisResult(const CaptureEntity& capture, int percent, int state, const QString& path,
                             std::function<void()> done) override
    {
        // Recorded before done() is called, as done() can run the next steps of the delivery
        // before it returns; recorded later, "applied" could land behind them in events.
        applied.append({capture.id(), percent, state, path});
        events << QStringLiteral("applied");
        if (answerAtOnce)
            done();
        else
            heldDone = done;
    }
};

class FakeCoordinator : public QObject, public CaptureAnalysisPersistence {
public:
    QStringList continued;
    // Borrowed, and null unless a test compares order. The list has to outlive the coordinator's
    // last call, so tests declare it, or the page that owns it, ahead of the bridge.
    QStringList* events = nullptr;
    void continueCapturePersist(const CaptureEntity& capture) override
    {
        continued << capture.id();
        if (events)
            *events << QStringLiteral("persist");
    }
};

class FakeSession : public QObject, public ExamAnalysisSession {
public:
    QList<QPair<QString, bool>> running;
    QList<CommonExamListMediaItem> applied;
    CommonExamListMediaItem current;
    void applyAnalysisResult(const CommonExamListMediaItem& item, int, const QString&,
                             std::function<void()> done) override
    {
        applied << item;
        // Replaces the current item only when the result is for it: with "other" on screen, a
        // result for "i4" is recorded in applied but leaves current alone.
        current = current.itemId == item.itemId ? item : current;
        done();
    }
    // Called for both ends of a run despite its name: on is true at the start and false when the
    // run is over.
    void handleAnalysisCompleted(const QString& id, bool on) override { running.append({id, on}); }
    CommonExamListMediaItem currentItem() const override { return current; }
};

// An empty examId means the capture belongs to no exam yet, the case in which the bridge also has
// to let it be stored.
CaptureEntity capture(const QString& id, const QString& kind, const QString& file, const QString& examId = QString())
{
    CaptureEntity c;
    c.setId(id);
    c.setImageMode(kind);
    c.setFilePath(file);
    c.setExamId(examId);
    return c;
}

// An item the exam bridge accepts. The test for refused items changes one field of it per row, so
// each refusal has one cause.
CommonExamListMediaItem examItem(const QString& id, const QString& file)
{
    CommonExamListMediaItem item;
    item.itemId = id;
    item.localPath = file;
    item.captureKind = QStringLiteral("meibo");
    item.sourceType = QStringLiteral("capture");
    item.device = QStringLiteral("Nimbrel");
    return item;
}

}  // namespace

// The service is one per process, so what one slot loads stays loaded for the next. A slot that
// needs the library absent has to stand before libraryArrives(), and one that calls configure()
// after it.
class MeiboAnalysisBridgesTest : public QObject {
    Q_OBJECT

    QTemporaryDir m_dir;
    // Relative to the temp folder of AppSettings, not to the working folder; the bridges have to
    // resolve it before the picture can be read.
    QString m_still;
    Configure m_configure = nullptr;
    QLibrary m_fake;

    // The settings last until the next call, so a slot sets its own. rc 0 is success and -3 makes
    // the analysis fail; delayMs holds the answer back so that a test can act while the run is
    // under way. m_configure is null until libraryArrives() has set it.
    void configure(float score, float dropout, int rc = 0, int delayMs = 0)
    {
        m_configure(score, dropout, rc, delayMs, 0);
    }

private slots:
    void initTestCase()
    {
        // A copy left beside the program by an earlier run would let the service load, and
        // withoutTheLibrary() would then start runs.
        QFile::remove(QCoreApplication::applicationDirPath() + QStringLiteral("/libKalvoret.so"));
        // A still in the capture folder, stored relative as the capture
        // records keep it.
        const QString folder = AppSettings::instance().tempPath() + QStringLiteral("/clinic/capture/s1/images");
        QVERIFY(QDir().mkpath(folder));
        QImage image(80, 60, QImage::Format_RGB32);
        image.fill(Qt::darkGray);
        QVERIFY(image.save(folder + QStringLiteral("/c.jpg")));
        m_still = QStringLiteral("clinic/capture/s1/images/c.jpg");
    }

    // Without the library: nothing is analysed; a capture that waits for its
    // grade is stored straight away.
    void withoutTheLibrary_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<QString>("examId");
        QTest::addColumn<bool>("continued");
        // Only a gland picture ("meibo" or "IR", whatever the spaces around it) with no exam id is
        // continued. A capture already in "e1" and the other kinds are left alone.
        QTest::newRow("meibo, no exam yet") << "meibo" << "" << true;
        QTest::newRow(" IR , no exam yet") << " IR " << "" << true;
        QTest::newRow("meibo already in an exam") << "meibo" << "e1" << false;
        QTest::newRow("slit lamp") << "slit" << "" << false;
        QTest::newRow("no kind") << "" << "" << false;
    }

    void withoutTheLibrary()
    {
        QFETCH(QString, kind);
        QFETCH(QString, examId);
        QFETCH(bool, continued);
        FakeCapturePage page;
        FakeCoordinator coordinator;
        // Declared after the fakes so that it is destroyed before them; it is given bare pointers
        // to both.
        CaptureMeiboAnalysisBridge bridge(&coordinator, &page);
        QSignalSpy completed(&bridge, &CaptureMeiboAnalysisBridge::analysisCompleted);
        LogCapture log;
        bridge.analyzeCapture(capture(QStringLiteral("c1"), kind, m_still, examId));
        // Compared without running the event loop: with no analysis to wait for, the capture has
        // to be passed on inside analyzeCapture() itself.
        QCOMPARE(coordinator.continued, continued ? QStringList{"c1"} : QStringList());
        QVERIFY(!bridge.isPending(QStringLiteral("c1")));
        QVERIFY(page.busy.isEmpty());
        QCoreApplication::processEvents();
        QCOMPARE(completed.count(), 0);

        FakeSession session;
        ExamMeiboAnalysisBridge exam(nullptr, &session);
        exam.analyzeExamItem(examItem(QStringLiteral("i1"), m_still));
        QVERIFY(session.running.isEmpty());
        QVERIFY(!exam.isPending(QStringLiteral("i1")));
    }

    // A test and also the setup of the slots below it. Library and models have to be in place
    // before ensureReady(), which must succeed although the program started without them.
    void libraryArrives()
    {
        QVERIFY(fakekalvoret::installLibrary());
        QVERIFY(fakekalvoret::writeModels());
        QVERIFY(MeiboAnalysisService::instance().ensureReady());
        m_configure = fakekalvoret::load(m_fake);
        QVERIFY(m_configure);
    }

    void captureIsGradedThenStored()
    {
        // The 30 ms keep the first run open while the second request is made, and 36.5 is to come
        // back rounded to 37.
        configure(80, 36.5f, 0, 30);
        FakeCapturePage page;
        FakeCoordinator coordinator;
        coordinator.events = &page.events;
        CaptureMeiboAnalysisBridge bridge(&coordinator, &page);
        connect(&bridge, &CaptureMeiboAnalysisBridge::analysisCompleted, &page,
                [&](const QString&, int) { page.events << QStringLiteral("completed"); });
        QSignalSpy completed(&bridge, &CaptureMeiboAnalysisBridge::analysisCompleted);
        const CaptureEntity still = capture(QStringLiteral("c2"), QStringLiteral("Meibo"), m_still);

        bridge.analyzeCapture(still);
        QVERIFY(bridge.isPending(QStringLiteral("c2")));
        bridge.analyzeCapture(still);  // pending: nothing more
        QCOMPARE(page.busy, (QList<QPair<QString, bool>>{{"c2", true}}));
        QTRY_COMPARE(completed.count(), 1);
        QCOMPARE(completed.first().at(1).toInt(), 37);
        QCOMPARE(page.busy.last(), (QPair<QString, bool>{"c2", false}));
        QCOMPARE(page.applied.size(), 1);
        QCOMPARE(page.applied.first().state, int(MeiboAnalysisDone));
        QVERIFY(!page.applied.first().path.isEmpty());
        // The page has its result before the signal goes out, and storing comes last. Without a
        // page the order is another, see withoutAPageTheCaptureIsStoredFirst().
        QCOMPARE(page.events, (QStringList{"applied", "completed", "persist"}));

        // Analysed: again only when forced.
        bridge.analyzeCapture(still);
        QVERIFY(!bridge.isPending(QStringLiteral("c2")));
        bridge.analyzeCapture(still, true);
        QVERIFY(bridge.isPending(QStringLiteral("c2")));
        QTRY_COMPARE(completed.count(), 2);
    }

    void lowConfidenceIsStoredWithoutARate()
    {
        // A score of 30 is under the limit of 50, so the measured dropout of 50 is withheld and -1
        // is handed on in its place. The capture is stored all the same.
        configure(30, 50);
        FakeCapturePage page;
        FakeCoordinator coordinator;
        CaptureMeiboAnalysisBridge bridge(&coordinator, &page);
        QSignalSpy completed(&bridge, &CaptureMeiboAnalysisBridge::analysisCompleted);
        bridge.analyzeCapture(capture(QStringLiteral("c3"), QStringLiteral("meibo"), m_still));
        QTRY_COMPARE(completed.count(), 1);
        QCOMPARE(completed.first().at(1).toInt(), -1);
        QCOMPARE(page.applied.first().percent, -1);
        QCOMPARE(page.applied.first().state, int(MeiboAnalysisLowConfidence));
        QCOMPARE(coordinator.continued, QStringList{"c3"});
    }

    void withoutAPageTheCaptureIsStoredFirst()
    {
        configure(80, 10);
        FakeCoordinator coordinator;
        QStringList events;
        coordinator.events = &events;
        CaptureMeiboAnalysisBridge bridge(&coordinator, nullptr);
        connect(&bridge, &CaptureMeiboAnalysisBridge::analysisCompleted, this,
                [&](const QString&, int) { events << QStringLiteral("completed"); });
        bridge.analyzeCapture(capture(QStringLiteral("c4"), QStringLiteral("meibo"), m_still));
        // Waits for both entries before the order is compared. With no page to take the result,
        // the capture is stored first and the signal follows.
        QTRY_COMPARE(events.size(), 2);
        QCOMPARE(events, (QStringList{"persist", "completed"}));
    }

    void cancelledResultStillApplies()
    {
        configure(80, 20, 0, 100);
        FakeCapturePage page;
        FakeCoordinator coordinator;
        CaptureMeiboAnalysisBridge bridge(&coordinator, &page);
        QSignalSpy completed(&bridge, &CaptureMeiboAnalysisBridge::analysisCompleted);
        bridge.analyzeCapture(capture(QStringLiteral("c5"), QStringLiteral("meibo"), m_still));
        bridge.cancel(QStringLiteral("c5"));
        // cancel() ends the waiting, not the analysis: the pending mark and the busy sign go at
        // once, while the result that arrives later is still applied, announced and stored.
        QVERIFY(!bridge.isPending(QStringLiteral("c5")));
        QCOMPARE(page.busy.last(), (QPair<QString, bool>{"c5", false}));
        QTRY_COMPARE(completed.count(), 1);
        QCOMPARE(page.applied.size(), 1);
        QCOMPARE(coordinator.continued, QStringList{"c5"});
    }

    // A cancel and a forced new run of the same capture: the first run's
    // late answer must neither end the second run nor store the capture.
    void overtakenRunIsDroppedWhole()
    {
        configure(80, 20, 0, 150);
        FakeCapturePage page;
        FakeCoordinator coordinator;
        CaptureMeiboAnalysisBridge bridge(&coordinator, &page);
        QSignalSpy completed(&bridge, &CaptureMeiboAnalysisBridge::analysisCompleted);
        const CaptureEntity still = capture(QStringLiteral("c6"), QStringLiteral("meibo"), m_still);
        bridge.analyzeCapture(still);
        // A cancel alone would let the first answer through, as cancelledResultStillApplies()
        // shows; it is the second run of the same id that makes it stale.
        bridge.cancel(QStringLiteral("c6"));
        bridge.analyzeCapture(still, true);
        QTRY_COMPARE_WITH_TIMEOUT(completed.count(), 1, 5000);
        // With 150 ms a run and the library entered by one thread at a time, two answers are
        // roughly 150 ms apart. If the first were delivered, completed would reach 1 on it and the
        // second would raise it to 2 within these 400 ms.
        QTest::qWait(400);  // both runs have long answered
        QCOMPARE(completed.count(), 1);
        QCOMPARE(page.applied.size(), 1);
        QCOMPARE(coordinator.continued, QStringList{"c6"});
        QVERIFY(!bridge.isPending(QStringLiteral("c6")));
    }

    void failuresStoreTheCaptureUngraded()
    {
        FakeCapturePage page;
        FakeCoordinator coordinator;
        CaptureMeiboAnalysisBridge bridge(&coordinator, &page);
        QSignalSpy completed(&bridge, &CaptureMeiboAnalysisBridge::analysisCompleted);
        LogCapture log;
        bridge.analyzeCapture(capture(QStringLiteral("gone"), QStringLiteral("meibo"), QStringLiteral("clinic/capture/s1/images/none.jpg")));
        // A missing file is found out before any run starts, so the capture is passed on in the
        // same call.
        QCOMPARE(coordinator.continued, QStringList{"gone"});
        QCOMPARE(log.count(QStringLiteral("Meibo analysis skipped: capture file missing")), 1);

        configure(80, 20, -3);
        bridge.analyzeCapture(capture(QStringLiteral("c7"), QStringLiteral("meibo"), m_still));
        // The 2 counts "gone" as well as "c7". A failed run sends no analysisCompleted, so the
        // test waits for the storing instead.
        QTRY_COMPARE(coordinator.continued.size(), 2);
        QCOMPARE(completed.count(), 0);
        QCOMPARE(log.count(QStringLiteral("Meibo analysis failed:")), 1);
        // Not analysed: a later request runs again without force.
        configure(80, 20);
        bridge.analyzeCapture(capture(QStringLiteral("c7"), QStringLiteral("meibo"), m_still));
        QVERIFY(bridge.isPending(QStringLiteral("c7")));
        QTRY_COMPARE(completed.count(), 1);
    }

    void examItemsThatAreNeverAnalysed_data()
    {
        QTest::addColumn<QString>("change");
        QTest::newRow("video") << "video";
        QTest::newRow("imported") << "imported";
        QTest::newRow("Corbelle") << "corbelle";
        QTest::newRow("result image") << "result";
        QTest::newRow("slit lamp") << "slit";
    }

    void examItemsThatAreNeverAnalysed()
    {
        QFETCH(QString, change);
        CommonExamListMediaItem item = examItem(QStringLiteral("x"), m_still);
        if (change == QLatin1String("video"))
            item.isVideo = true;
        else if (change == QLatin1String("imported"))
            item.sourceType = QStringLiteral("imported");
        else if (change == QLatin1String("corbelle"))
            item.device = QStringLiteral(" Corbelle ");
        else if (change == QLatin1String("result"))
            item.isMeiboResult = true;
        else
            item.captureKind = QStringLiteral("slit");
        QVERIFY(!isMeiboAnalysableItem(item));
        FakeSession session;
        ExamMeiboAnalysisBridge bridge(nullptr, &session);
        // Forced on purpose: force repeats an analysis already done, but it must not get an
        // excluded item past the check.
        bridge.analyzeExamItem(item, true);
        QVERIFY(!bridge.isPending(QStringLiteral("x")));
        QVERIFY(session.running.isEmpty());
    }

    void examItemIsGradedAndPoorPicturesAreNoticed()
    {
        configure(80, 36.5f);
        FakeSession session;
        ExamMeiboAnalysisBridge bridge(nullptr, &session);
        QSignalSpy completed(&bridge, &ExamMeiboAnalysisBridge::analysisCompleted);
        const CommonExamListMediaItem item = examItem(QStringLiteral("i2"), m_still);
        bridge.analyzeExamItem(item);
        QVERIFY(bridge.isPending(QStringLiteral("i2")));
        QTRY_COMPARE(completed.count(), 1);
        QCOMPARE(session.running, (QList<QPair<QString, bool>>{{"i2", true}, {"i2", false}}));
        QCOMPARE(session.applied.first().estimatedDropoutPercent, 37);
        QCOMPARE(session.applied.first().analysisConfidence, int(MeiboAnalysisDone));

        // A poor picture: the notice only while the examiner stays on it.
        configure(20, 36.5f);
        MessageBoxScript boxes;
        boxes.answer(4);
        const CommonExamListMediaItem poor = examItem(QStringLiteral("i3"), m_still);
        // The notice depends on the item still being the current one, so it is set before the run
        // starts.
        session.current = poor;
        bridge.analyzeExamItem(poor);
        QTRY_COMPARE(completed.count(), 2);
        QCOMPARE(completed.last().at(1).toInt(), -1);
        QTRY_COMPARE(boxes.boxes().size(), 1);
        QCOMPARE(boxes.boxes().first().title, QStringLiteral("Notice"));
        QVERIFY(boxes.boxes().first().lines.join(' ').contains(QStringLiteral("Image quality is too low")));

        const CommonExamListMediaItem moved = examItem(QStringLiteral("i4"), m_still);
        // The examiner is on another item when the answer for "i4" comes: the result is still
        // announced, but no second box may open.
        session.current = examItem(QStringLiteral("other"), m_still);
        bridge.analyzeExamItem(moved);
        QTRY_COMPARE(completed.count(), 3);
        QTest::qWait(50);
        QCOMPARE(boxes.boxes().size(), 1);
        QCOMPARE(boxes.unexpected(), 0);
    }

    void destroyedBridgeDeliversNothing()
    {
        // The 50 ms keep the worker inside the library while the bridge is deleted.
        configure(80, 20, 0, 50);
        FakeCapturePage page;
        FakeCoordinator coordinator;
        auto* bridge = new CaptureMeiboAnalysisBridge(&coordinator, &page);
        bridge->analyzeCapture(capture(QStringLiteral("c8"), QStringLiteral("meibo"), m_still));
        delete bridge;
        // Two steps, both needed: the pool has to finish so that the answer exists, and then the
        // event loop has to run so that a queued delivery would reach the page if one were still
        // made.
        QThreadPool::globalInstance()->waitForDone();
        QTest::qWait(50);
        QVERIFY(page.applied.isEmpty());
        QVERIFY(coordinator.continued.isEmpty());
    }

    void unsavedAnalysisQuestion_data()
    {
        QTest::addColumn<int>("button");
        QTest::addColumn<int>("answer");
        // First the button code the script answers with, then the value returned: 1 to save, 2 to
        // go on without saving, 0 to cancel. Closing the box without a button has to give the same
        // 0.
        QTest::newRow("Save") << 4 << 1;
        QTest::newRow("Don't Save") << 16 << 2;
        QTest::newRow("Cancel") << 8 << 0;
        QTest::newRow("closed") << 0 << 0;
    }

    void unsavedAnalysisQuestion()
    {
        QFETCH(int, button);
        QFETCH(int, answer);
        MessageBoxScript boxes;
        boxes.answer(button);
        QCOMPARE(confirmUnsavedMeiboAnalysis(nullptr), answer);
        QCOMPARE(boxes.boxes().first().title, QStringLiteral("Unsaved Meibomian Gland Analysis"));
        QCOMPARE(boxes.boxes().first().buttons.size(), 3);
    }
};

TESSARA_TEST_MAIN(MeiboAnalysisBridgesTest)
#include "test_meibo_analysis_bridges.moc"
