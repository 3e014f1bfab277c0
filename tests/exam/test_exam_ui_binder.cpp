// The exam UI binder between the real exam page, media session, store and
// coordinator; the coordinator's writes end in use cases that count them.
#include "app/AppSettings.h"
#include "app/EventManager.h"
#include "app/GlobalConfig.h"
#include "exam_views/CommonExamList.h"
#include "exam_views/CommonExamListDelegate.h"
#include "exam_views/CommonExamListModel.h"
#include "exam_views/ExamDescription.h"
#include "exam_views/ExamMediaSession.h"
#include "exam_views/ExamMediaViewer.h"
#include "exam_views/ExamPageWidget.h"
#include "modules/clinic/ClinicExamToolBarAdapter.h"
#include "modules/clinic/ClinicMediaToolHost.h"
#include "modules/clinic/ExamStore.h"
#include "modules/exam/ExamCoordinator.h"
#include "modules/exam/ExamFileDialogs.h"
#include "modules/exam/ExamUiBinder.h"
#include "exam/CountingExamUseCases.h"
#include "support/MessageBoxScript.h"
#include "support/TestMain.h"

#include "exam_views/ExamImageViewer.h"

#include <QImage>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QThreadPool>
#include <QTest>

namespace {

// Used both as the signed-in account's id and as the patient's creator, so the examiner owns the
// patient in each test. `init()` narrows it to `qint32`, so the value must fit in 32 bits.
constexpr qint64 kOwner = 7;


// Makes one still per id, in the order given. An empty list gives an exam without media, to which
// a test can add an item of its own.
CommonExamListExamRecord record(const QString& examId, const QStringList& ids)
{
    CommonExamListExamRecord r;
    r.examId = examId;
    r.device = QStringLiteral("Orvanta");
    for (const QString& id : ids)
        r.mediaItems << examStill(id);
    return r;
}

}  // namespace

// Tests the binder in both directions: changes in the store must reach the page, and signals from
// the page, session and description must reach the store, the dialogs or the use cases. Signals
// are emitted directly, in place of the widgets that would raise them.
class TestExamUiBinder : public QObject
{
    Q_OBJECT

private slots:
    // Qt Test runs the private slots as tests. It calls `init()` before and `cleanup()` after each
    // one, and again for each row of a test that has a `_data` slot, so no widget, store or call
    // count carries over.
    void init();
    void cleanup();

    void storeBurstGivesOnePush();
    void changeWhileHiddenIsPushedOnShowing();
    void shownItemNeverAsksOtherAsksAndCancelKeeps();
    void headerClickMarksTheExamThatIsOpen_data();
    void headerClickMarksTheExamThatIsOpen();
    void importWithoutExamTellsTheExaminer();
    void annotatedCopyIsImportedAsACopyOfTheShownItem();
    void exportFolderDialogWhenAlwaysAskIsOffAndFolderBlank();
    void exportNamesStayInsideTheFolderAndDiffer();
    void exportFileNames_data();
    void exportFileNames();
    void blankTemplateRequestPostsNothing();
    void confirmedDeletionCallsOncePerItem();

private:
    // The session holds an unsaved normal result for the item.
    void holdUnsavedAnalysis(const CommonExamListMediaItem& item)
    {
        // The item goes in as the saved state first. The result applied after it differs in its
        // confidence, and that leaves the session with an analysis still to be saved.
        m_session->acceptSavedAnalysis(item);
        CommonExamListMediaItem result = item;
        result.analysisConfidence = 2;
        m_session->applyAnalysisResult(result, 30, QString(), {});
    }

    // Plain owning pointers, made in `init()` and deleted in `cleanup()`. The binder is built from
    // the page, description, store, coordinator and session, so it comes last and goes first.
    ExamPageWidget* m_page = nullptr;
    ExamDescription* m_description = nullptr;
    ExamStore* m_store = nullptr;
    CountingExamUseCases* m_useCases = nullptr;
    ExamCoordinator* m_coordinator = nullptr;
    ExamMediaSession* m_session = nullptr;
    ExamUiBinder* m_binder = nullptr;
};

// Sets the global account and patient before anything is built. It doesn't call `bind()`: each
// test does that itself, so it can first change the binder's state, as the hidden-page test does.
void TestExamUiBinder::init()
{
    UserAccount account;
    account.uid = qint32(kOwner);
    GlobalConfig::instance().setCurrentUserAccount(account);
    PatientEntity patient;
    patient.setId(QStringLiteral("p1"));
    patient.setCreatedById(kOwner);
    GlobalConfig::instance().setCurrentPatientInfo(patient);
    m_page = new ExamPageWidget;
    m_description = new ExamDescription;
    m_store = new ExamStore;
    m_useCases = new CountingExamUseCases;
    m_coordinator = new ExamCoordinator(m_store, m_useCases);
    m_session = new ExamMediaSession(m_page->mediaViewer(), nullptr);
    m_binder = new ExamUiBinder(m_page, m_description, m_store, m_coordinator, m_session);
    // The same id as the patient in `GlobalConfig`, so the store and the global state agree on who
    // is open.
    m_store->setCurrentPatientId(QStringLiteral("p1"));
}

// Deletes in the exact reverse of the order in `init()`, so nothing outlives an object it was
// built from. Qt Test also runs this when a check has ended a test early, which is why the tests
// don't delete these objects themselves.
void TestExamUiBinder::cleanup()
{
    delete m_binder;
    delete m_session;
    delete m_coordinator;
    delete m_useCases;
    delete m_store;
    delete m_description;
    delete m_page;
    // The choosers are set through free functions and outlive the test objects. Some capture a
    // test's local variables by reference, so they must be replaced before the next test can reach
    // them.
    examdialogs::setFilesChooser({});
    examdialogs::setFolderChooser({});
    GlobalConfig::instance().setCurrentPatientInfo(PatientEntity());
}

void TestExamUiBinder::storeBurstGivesOnePush()
{
    m_binder->bind();
    QVERIFY(m_binder->isBound());
    // Attached after `bind()`, so that only pushes caused by the store changes below are counted.
    QSignalSpy shows(m_session, &ExamMediaSession::presentationChanged);
    const CommonExamListExamRecord exam = record(QStringLiteral("e1"), {QStringLiteral("m1")});
    m_store->setExamRecords({exam});
    m_store->setCurrentExamId(QStringLiteral("e1"));
    m_store->setCurrentMediaItem(exam.mediaItems.first());
    // Nothing reaches the page before the timer runs.
    QCOMPARE(m_page->examList()->currentMediaId(), QString());
    QCOMPARE(shows.size(), 0);
    QTRY_COMPARE(m_page->examList()->currentMediaId(), QStringLiteral("m1"));
    QCOMPARE(shows.size(), 1);
    // A count of 1 right after the first push wouldn't rule out a second one still on its way.
    // Running the event loop a little longer gives it time to arrive.
    QTest::qWait(40);
    QCOMPARE(shows.size(), 1);
}

void TestExamUiBinder::changeWhileHiddenIsPushedOnShowing()
{
    // Made inactive before binding, so the binder has no active moment in which it could push.
    m_binder->setActive(false);
    m_binder->bind();
    const CommonExamListExamRecord exam = record(QStringLiteral("e1"), {QStringLiteral("m1")});
    m_store->setExamRecords({exam});
    m_store->setCurrentExamId(QStringLiteral("e1"));
    m_store->setCurrentMediaItem(exam.mediaItems.first());
    // The event loop has to run here. Without it the page would still be empty simply because no
    // timer had fired, not because the binder held the change back.
    QTest::qWait(40);
    QCOMPARE(m_page->examList()->currentMediaId(), QString());
    m_binder->setActive(true);
    // A plain compare with no waiting: becoming active pushes the held change within the
    // `setActive()` call itself.
    QCOMPARE(m_page->examList()->currentMediaId(), QStringLiteral("m1"));
}

void TestExamUiBinder::shownItemNeverAsksOtherAsksAndCancelKeeps()
{
    m_binder->bind();
    const CommonExamListExamRecord exam = record(QStringLiteral("e1"), {QStringLiteral("m1"), QStringLiteral("m2")});
    m_store->setExamRecords({exam});
    m_store->setCurrentExamId(QStringLiteral("e1"));
    m_store->setCurrentMediaItem(exam.mediaItems.first());
    holdUnsavedAnalysis(exam.mediaItems.first());
    QVERIFY(m_session->hasUnsavedAnalysis());
    QVERIFY(m_binder->hasUnsavedMeiboAnalysis());

    tessara::test::MessageBoxScript boxes;
    emit m_page->examList()->mediaItemActivated(QStringLiteral("e1"), QStringLiteral("m1"));
    QCOMPARE(boxes.boxes().size(), 0);
    QCOMPARE(boxes.unexpected(), 0);

    // The question comes once the click that led to it has returned.
    boxes.answer(8);  // Cancel
    emit m_page->examList()->mediaItemActivated(QStringLiteral("e1"), QStringLiteral("m2"));
    // Still zero straight after the signal, since the question is put off until the event loop
    // runs. The next line waits for it.
    QCOMPARE(boxes.boxes().size(), 0);
    QTRY_COMPARE(boxes.boxes().size(), 1);
    QCOMPARE(boxes.boxes().first().title, QStringLiteral("Unsaved Meibomian Gland Analysis"));
    // After Cancel the store must still point to m1 and the session must still hold the result. A
    // binder that switched first and asked afterwards would fail here.
    QCOMPARE(m_store->currentMediaItem().itemId, QStringLiteral("m1"));
    QVERIFY(m_session->hasUnsavedAnalysis());

    // Don't Save discards the result and opens the other item.
    boxes.answer(16);
    emit m_page->examList()->mediaItemActivated(QStringLiteral("e1"), QStringLiteral("m2"));
    QTRY_COMPARE(m_store->currentMediaItem().itemId, QStringLiteral("m2"));
    QCOMPARE(boxes.unexpected(), 0);
}

// The numbers are the buttons pressed: 8 cancels, 4 saves and 16 discards. `opens` says whether e2
// ends up open. A save that fails counts as staying, just like a cancel, because the analysis
// would otherwise be lost.
void TestExamUiBinder::headerClickMarksTheExamThatIsOpen_data()
{
    QTest::addColumn<int>("answer");
    QTest::addColumn<bool>("opens");
    QTest::newRow("cancel") << 8 << false;
    QTest::newRow("save that fails") << 4 << false;
    QTest::newRow("don't save") << 16 << true;
}

void TestExamUiBinder::headerClickMarksTheExamThatIsOpen()
{
    // The list marks a clicked exam at once; when the examiner stays on the
    // open exam (its unsaved analysis kept), the list goes back to it, so
    // that what is typed next is not taken for the other exam.
    QFETCH(int, answer);
    QFETCH(bool, opens);
    m_binder->bind();
    const CommonExamListExamRecord open = record(QStringLiteral("e1"), {QStringLiteral("m1"), QStringLiteral("m2")});
    m_store->setExamRecords({open, record(QStringLiteral("e2"), {QStringLiteral("n1")})});
    m_store->setCurrentExamId(QStringLiteral("e1"));
    m_store->setExamChecked(QStringLiteral("e2"), true);
    m_store->setCurrentMediaItem(open.mediaItems.first());
    holdUnsavedAnalysis(open.mediaItems.first());
    QVERIFY(m_binder->hasUnsavedMeiboAnalysis());
    CommonExamListModel* model = m_page->examList()->model();
    // Searches again on each call instead of keeping an index, since a `QModelIndex` may no longer
    // be valid once a push has changed the model. Gives an invalid index while the exam has no
    // header row.
    auto header = [model](const QString& examId) {
        for (int row = 0; row < model->rowCount(); ++row) {
            const QModelIndex index = model->index(row, 0);
            if (index.data(RowTypeRole).toInt() == int(CommonExamListRowType::ExamHeader)
                && index.data(ExamIdRole).toString() == examId)
                return index;
        }
        return QModelIndex();
    };
    // The store is filled at once, but the list only after the next push, so wait until there is a
    // header to click.
    QTRY_VERIFY(header(QStringLiteral("e2")).isValid());
    QCOMPARE(model->currentExamId(), QStringLiteral("e1"));

    tessara::test::MessageBoxScript boxes;
    // Queues one answer for the question. The failing save brings up a second box, so that row
    // needs two answers.
    boxes.answer(answer);
    if (answer == 4)
        boxes.answer(4);  // the notice of the failed save
    emit m_page->examList()->delegate()->examHeaderActivated(header(QStringLiteral("e2")));
    // This wait must come first. The store is on e1 from the start, so in the rows that stay there
    // the check of the store's exam would pass before the question had even been asked.
    QTRY_COMPARE(boxes.pendingAnswers(), 0);
    const QString expected = opens ? QStringLiteral("e2") : QStringLiteral("e1");
    QTRY_COMPARE(m_store->currentExamId(), expected);
    QTRY_COMPARE(model->currentExamId(), expected);
    // Several sync intervals let any outstanding push run, to show that the list and the store
    // still agree afterwards and that the mark doesn't jump back.
    QTest::qWait(3 * ExamUiBinder::syncIntervalMs);
    QCOMPARE(model->currentExamId(), m_store->currentExamId());
    QVERIFY(header(expected).data(ExamIsCurrentRole).toBool());
    // Staying on e1 keeps the unsaved result; opening e2 is possible only by discarding it. For
    // "don't save", `opens` is true, so the session must hold nothing unsaved.
    QCOMPARE(m_session->hasUnsavedAnalysis(), !opens);
    QCOMPARE(boxes.unexpected(), 0);
}

void TestExamUiBinder::importWithoutExamTellsTheExaminer()
{
    m_binder->bind();
    int dialogs = 0;
    // Counts the calls and returns no files, as a dismissed dialog would.
    examdialogs::setFilesChooser([&dialogs](QWidget*, const QString&, const QString&, const QString&) {
        ++dialogs;
        return QStringList();
    });
    tessara::test::MessageBoxScript boxes;
    boxes.answer(4);
    emit m_session->uploadRequested();
    // Checked straight after the signal: unlike the question about an unsaved analysis, this
    // notice is shown while the signal is being handled.
    QCOMPARE(boxes.boxes().size(), 1);
    QCOMPARE(boxes.boxes().first().lines.join(' '), QStringLiteral("Select an exam before importing media."));
    QCOMPARE(dialogs, 0);

    m_store->setCurrentExamId(QStringLiteral("e1"));
    emit m_session->uploadRequested();
    // With an exam open the file dialog comes up. Choosing nothing ends the import quietly, so the
    // number of boxes stays at 1.
    QCOMPARE(dialogs, 1);
    QCOMPARE(boxes.boxes().size(), 1);
}

// The tool bar's save of the shown still: the written copy goes to the open
// exam together with the item it was made from, for its eye side, eyelid and
// name.
void TestExamUiBinder::annotatedCopyIsImportedAsACopyOfTheShownItem()
{
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    // A real JPEG on disk, because the viewer has to load the picture before a copy of it can be
    // saved.
    QImage picture(320, 240, QImage::Format_RGB32);
    picture.fill(Qt::darkCyan);
    const QString file = dir.filePath(QStringLiteral("capture-3f2a.jpg"));
    QVERIFY(picture.save(file, "JPEG"));
    // The workspace's tool bar, whose save button the examiner presses.
    ClinicMediaToolHost toolBar;
    ClinicExamToolBarAdapter adapter(&toolBar, m_session);
    m_binder->bind();
    m_page->resize(1200, 800);
    m_page->show();
    QVERIFY(QTest::qWaitForWindowExposed(m_page));
    CommonExamListExamRecord exam = record(QStringLiteral("e1"), {});
    CommonExamListMediaItem shown = examStill(QStringLiteral("m1"));
    shown.displayName = QStringLiteral("04032026101112000ORXRU.jpg");
    shown.oculus = QStringLiteral("OD");
    shown.eyelid = QStringLiteral("U");
    shown.localPath = file;
    exam.mediaItems << shown;
    m_store->setExamRecords({exam});
    m_store->setCurrentExamId(QStringLiteral("e1"));
    m_store->setCurrentMediaItem(shown);
    ExamImageViewer* viewer = m_page->mediaViewer()->imageViewer();
    QVERIFY(viewer);
    // Two waits in turn: the push brings the item to the session, and only then can the viewer
    // load its file. The save button is pressed after both.
    QTRY_COMPARE(m_session->currentItem().itemId, QStringLiteral("m1"));
    QTRY_COMPARE(viewer->loadState(), 2);
    tessara::test::MessageBoxScript boxes;
    boxes.answer(4);
    emit toolBar.saveRequested();
    QTRY_COMPARE(m_useCases->imported.size(), 1);
    // The copy is written beside the source file, with an E before the extension: capture-3f2a.jpg
    // gives capture-3f2aE.jpg. The name comes from the file on disk, not from the display name.
    QCOMPARE(m_useCases->imported.first(), dir.filePath(QStringLiteral("capture-3f2aE.jpg")));
    QCOMPARE(m_useCases->editedSources.size(), 1);
    const CommonExamListMediaItem source = m_useCases->editedSources.first();
    QCOMPARE(source.itemId, QStringLiteral("m1"));
    QCOMPARE(source.oculus, QStringLiteral("OD"));
    QCOMPARE(source.eyelid, QStringLiteral("U"));
    QCOMPARE(source.displayName, QStringLiteral("04032026101112000ORXRU.jpg"));
    QCOMPARE(source.sourceType, QStringLiteral("camera"));
    // Lets the viewer's background work end before the temporary folder and, in `cleanup()`, the
    // page go away.
    ExamImageViewer::threadPool()->waitForDone();
}

void TestExamUiBinder::exportFolderDialogWhenAlwaysAskIsOffAndFolderBlank()
{
    m_binder->bind();
    AppSettings::instance().setValue(QStringLiteral("user_export_always_ask"), false);
    // Three spaces count as no folder. The dialog therefore opens although always asking is off,
    // and it gets the stored text unchanged as its start folder.
    AppSettings::instance().setValue(QStringLiteral("user_export_folder"), QStringLiteral("   "));
    QStringList starts;
    examdialogs::setFolderChooser([&starts](QWidget*, const QString&, const QString& start) {
        starts << start;
        // An empty answer stands for a dismissed dialog, after which nothing may be exported.
        return QString();
    });
    m_binder->showExportMediaDialog({examStill(QStringLiteral("m1"))});
    QCOMPARE(starts, QStringList{QStringLiteral("   ")});
    QVERIFY(m_useCases->exported.isEmpty());

    // A stored folder exports without a dialog.
    AppSettings::instance().setValue(QStringLiteral("user_export_folder"), QStringLiteral("/srv/exports"));
    m_binder->showExportMediaDialog({examStill(QStringLiteral("m1"))});
    QCOMPARE(starts.size(), 1);
    QCOMPARE(m_useCases->exported, QStringList{QStringLiteral("/srv/exports/m1.jpg")});
}

void TestExamUiBinder::exportNamesStayInsideTheFolderAndDiffer()
{
    m_binder->bind();
    AppSettings::instance().setValue(QStringLiteral("user_export_always_ask"), true);
    examdialogs::setFolderChooser([](QWidget*, const QString&, const QString&) { return QStringLiteral("/srv/out"); });
    // Only the last part of a display name is used, so this one ends up as .bashrc directly in the
    // chosen folder.
    CommonExamListMediaItem escaping = examStill(QStringLiteral("a1"));
    escaping.displayName = QStringLiteral("../../home/doc/.bashrc");
    // Two items with the same name must not overwrite each other: the first keeps eye.jpg, the
    // second becomes eye (2).jpg.
    CommonExamListMediaItem twin1 = examStill(QStringLiteral("t1"));
    twin1.displayName = QStringLiteral("eye.jpg");
    CommonExamListMediaItem twin2 = examStill(QStringLiteral("t2"));
    twin2.displayName = QStringLiteral("eye.jpg");
    // Neither ".." nor an empty name can serve as a file name, so these two items are exported
    // under their ids, d1 and u1.
    CommonExamListMediaItem dots = examStill(QStringLiteral("d1"));
    dots.displayName = QStringLiteral("..");
    CommonExamListMediaItem unnamed = examStill(QStringLiteral("u1"));
    unnamed.displayName.clear();
    m_binder->showExportMediaDialog({escaping, twin1, twin2, dots, unnamed});
    QCOMPARE(m_useCases->exported,
             (QStringList{QStringLiteral("/srv/out/.bashrc"), QStringLiteral("/srv/out/eye.jpg"),
                          QStringLiteral("/srv/out/eye (2).jpg"), QStringLiteral("/srv/out/d1"),
                          QStringLiteral("/srv/out/u1")}));
}

// The rows show the order of choice: the last part of the display name, then that of the stored
// path, then the item id. Backslashes separate parts on every platform. A name with a control
// character is dropped as a whole, not cleaned, so "a\nb.jpg" gives id-9.
void TestExamUiBinder::exportFileNames_data()
{
    QTest::addColumn<QString>("displayName");
    QTest::addColumn<QString>("localPath");
    QTest::addColumn<QString>("expected");
    QTest::newRow("display name") << QStringLiteral("a.jpg") << QString() << QStringLiteral("a.jpg");
    QTest::newRow("stored path") << QString() << QStringLiteral("e1/Image/u/b.png") << QStringLiteral("b.png");
    QTest::newRow("backslashes") << QStringLiteral("..\\..\\c.jpg") << QString() << QStringLiteral("c.jpg");
    QTest::newRow("dot") << QStringLiteral(".") << QString() << QStringLiteral("id-9");
    QTest::newRow("trailing slash") << QStringLiteral("dir/") << QString() << QStringLiteral("id-9");
    QTest::newRow("control character") << QStringLiteral("a\nb.jpg") << QString() << QStringLiteral("id-9");
    QTest::newRow("nothing") << QString() << QString() << QStringLiteral("id-9");
}

void TestExamUiBinder::exportFileNames()
{
    QFETCH(QString, displayName);
    QFETCH(QString, localPath);
    QFETCH(QString, expected);
    // Starts from an empty item rather than `examStill()`, so that the name can come only from the
    // three fields set here.
    CommonExamListMediaItem item;
    item.itemId = QStringLiteral("id-9");
    item.displayName = displayName;
    item.localPath = localPath;
    // The leading `::` is needed: this slot has the same name as the free function and would hide
    // it. With a single item in the list, no number is added for duplicates.
    QCOMPARE(::exportFileNames({item}), QStringList{expected});
}

void TestExamUiBinder::blankTemplateRequestPostsNothing()
{
    m_binder->bind();
    QStringList posted;
    EventListener listener;
    listener.id = QStringLiteral("test-listener");
    listener.handler = [&posted](const QString&, const QVariant& data) { posted << data.toString(); };
    QVERIFY(EventManager::instance().registerListener(QStringLiteral("EXAM_ADD_TEMPLATE"), listener));
    // The blank request goes first. Had it been posted, it would stand in the list ahead of the
    // real one, and the final comparison would fail.
    emit m_description->addTemplateRequested(QStringLiteral("   "));
    emit m_description->addTemplateRequested(QStringLiteral(" Dry eye "));
    QTRY_COMPARE(posted.size(), 1);
    QTest::qWait(20);
    // The text arrives with its outer spaces: blanks are looked at only to decide whether to post,
    // not trimmed from what is posted.
    QCOMPARE(posted, QStringList{QStringLiteral(" Dry eye ")});
    // The event manager is a singleton that outlives the test, and the handler refers to the local
    // `posted`, so the listener must be taken off before returning.
    EventManager::instance().removeListener(QStringLiteral("EXAM_ADD_TEMPLATE"), listener);
}

void TestExamUiBinder::confirmedDeletionCallsOncePerItem()
{
    m_binder->bind();
    const QList<CommonExamListMediaItem> items{examStill(QStringLiteral("a")), examStill(QStringLiteral("b")),
                                               examStill(QStringLiteral("c"))};
    tessara::test::MessageBoxScript boxes;
    // The first request is cancelled and must delete nothing; the second is confirmed.
    boxes.answer(8);
    emit m_page->examList()->deleteRequested(items);
    QVERIFY(m_useCases->deleted.isEmpty());
    boxes.answer(4);
    emit m_page->examList()->deleteRequested(items);
    // One confirmation covers the whole selection, yet each item gets its own call, in the order
    // selected. Two requests therefore give two boxes and three deletions.
    QCOMPARE(m_useCases->deleted, (QStringList{QStringLiteral("a"), QStringLiteral("b"), QStringLiteral("c")}));
    QCOMPARE(boxes.boxes().size(), 2);
    QCOMPARE(boxes.boxes().first().title, QStringLiteral("Delete"));
}

// The test class is declared in a .cpp file, so the moc output for its `Q_OBJECT` has to be
// included here, after the class.
TESSARA_TEST_MAIN(TestExamUiBinder)
#include "test_exam_ui_binder.moc"
