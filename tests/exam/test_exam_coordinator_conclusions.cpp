// The exam coordinator's conclusion, measurement and analysis-save slots
// over the real use cases, data source and cache; a use-case subclass
// refuses chosen operations where a test needs a failed write.
#include "database/ClinicalFixture.h"

#include "app/AppSettings.h"
#include "app/GlobalConfig.h"
#include "app/utils/UserLogManager.h"
#include "exam_views/CommonExamListMediaDownloader.h"
#include "exam_views/ExamMediaSession.h"
#include "exam_views/ExamMediaViewer.h"
#include "modules/capture/ExamViewerDecoration.h"
#include "modules/clinic/ExamStore.h"
#include "modules/exam/ExamCoordinator.h"
#include "modules/exam/ExamMediaFiles.h"
#include "modules/exam/ExamServiceDataSource.h"
#include "modules/exam/FavoriteDataSource.h"
#include "modules/exam/ServiceExamUseCases.h"
#include "sync/QuorDBSyncManager.h"
#include "support/MessageBoxScript.h"
#include "support/TestMain.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <QThreadPool>

#include <memory>

using namespace clinicalfixture;

namespace {

// Stands in for the favorites backend so the real use cases can be built without one. The lookup
// returns a default entity, the fetch calls back at once with an empty list before it returns, and
// both writes report false.
class NoFavorites : public FavoriteDataSource
{
public:
    FavoriteEntity findFavoriteByExam(const QString&) override { return FavoriteEntity(); }
    void fetchFavorites(std::function<void(const QList<FavoriteEntity>&)> callback) override { callback({}); }
    bool addFavorite(const QString&, const QString&, const QString&, const QString&) override { return false; }
    bool removeFavorite(const QString&) override { return false; }
};

// The real use cases, with a switch that makes the chosen writes fail the
// way the cache does when it refuses them.
class RefusingUseCases : public ServiceExamUseCases
{
public:
    using ServiceExamUseCases::ServiceExamUseCases;
    // Read on each call, so a test can set it after init() has already wired the coordinator to
    // this object. Every test gets a new object, so a refusal set in one test does not carry over
    // to the next.
    bool refuseWrites = false;

    void updateExamDescription(const QString& examId, const QString& text, VoidCallback result) override
    {
        // Counted before the switch is looked at, so refused attempts count too. A count that
        // stays put therefore proves that the coordinator dropped the text before reaching the use
        // cases.
        ++descriptionCalls;
        // The refusal is delivered inside the call, before it returns, so the coordinator has to
        // cope with a callback that runs while it is still in its own slot.
        if (refuseWrites)
            return result(UseCaseVoidResult::fail(QStringLiteral("refused")));
        ServiceExamUseCases::updateExamDescription(examId, text, std::move(result));
    }
    void updateExamItemTbut(const QString& itemId, const QString& at, qint64 tbut, VoidCallback result) override
    {
        if (refuseWrites)
            return result(UseCaseVoidResult::fail(QStringLiteral("refused")));
        ServiceExamUseCases::updateExamItemTbut(itemId, at, tbut, std::move(result));
    }
    void updateExamItemGrade(const QString& itemId, const QString& path, int grade, VoidCallback result) override
    {
        // Recorded ahead of the refusal, so both rows of the re-render test can inspect the path.
        gradePaths << path;
        // The file has to be looked up now: the test expects it to be gone once the save is over,
        // and this flag is then the only evidence that it ever existed. It holds the answer for
        // the latest call only.
        gradePathExisted = QFileInfo(path).isFile();
        if (refuseWrites)
            return result(UseCaseVoidResult::fail(QStringLiteral("refused")));
        ServiceExamUseCases::updateExamItemGrade(itemId, path, grade, std::move(result));
    }
    void updateExamItemMetadata(const QString& itemId, const QString& oculus, const QString& eyelid,
                                VoidCallback result) override
    {
        if (refuseWrites)
            return result(UseCaseVoidResult::fail(QStringLiteral("refused")));
        ServiceExamUseCases::updateExamItemMetadata(itemId, oculus, eyelid, std::move(result));
    }
    int descriptionCalls = 0;
    QStringList gradePaths;
    bool gradePathExisted = false;
};

// Returns true only if the file opened and took every byte, so a short write counts as a failure.
// An existing file is truncated, and the file is closed when the function returns, so callers can
// hand the path on straight away.
bool writeFile(const QString& path, const QByteArray& bytes)
{
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size();
}

}  // namespace

// Each test starts from what init() builds: a new cache with one patient and two listed exams, the
// first of them open. Tests drive a coordinator slot, wait for a log line, signal or callback that
// marks its end, and then compare the store, the cache, the log and the message boxes.
class TestExamCoordinatorConclusions : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();

    void descriptionIdenticalDoesNothingBlankIsAdded();
    void refusedDescriptionIsHandedBack();
    void descriptionGoesToTheExamItWasTypedFor();
    void recordingEndingLaterStaysWithItsExam();
    void eyelidOnlyChangeLogsOneLine();
    void refusedChangeGivesTheStoredItemBack_data();
    void refusedChangeGivesTheStoredItemBack();
    void firstSaveWithoutResultFileFails();
    void missingCleanSourceIsFetchedUnderItsKey();
    void historicalResultCannotBeUpdated();
    void reRenderedResultLeavesNoPictureBehind_data();
    void reRenderedResultLeavesNoPictureBehind();

private:
    // Takes the second argument of each recorded userLogWritten signal, in the order of emission,
    // so last() is the newest line. Calling last() on an empty list is not allowed, so a test
    // needs at least one logged line before it does that.
    QStringList logTexts() const
    {
        QStringList texts;
        for (const QList<QVariant>& line : *m_logLines)
            texts << line.at(1).toString();
        return texts;
    }
    CommonExamListMediaItem storedMedia(const QString& itemId, bool video);

    // Created once in initTestCase() and kept for the whole run, because the log manager is a
    // singleton that was given this path. m_dir, by contrast, is replaced before every test.
    std::unique_ptr<QTemporaryDir> m_logs;
    std::unique_ptr<QTemporaryDir> m_dir;
    // From here on the members are declared in the order they depend on each other: the use cases
    // are given raw pointers to the source and favorites, and the coordinator to the store and use
    // cases. Members are destroyed in reverse, so the users go before what they use; keep the
    // order.
    std::unique_ptr<ExamServiceDataSource> m_source;
    std::unique_ptr<NoFavorites> m_favorites;
    std::unique_ptr<RefusingUseCases> m_useCases;
    std::unique_ptr<ExamStore> m_store;
    std::unique_ptr<ExamCoordinator> m_coordinator;
    std::unique_ptr<QSignalSpy> m_logLines;
    QString m_patientId;
    QString m_examId;
    // A second exam of the same patient, also listed in the store. Tests open it to check that
    // late results still reach the exam they started from.
    QString m_otherExamId;
};

void TestExamCoordinatorConclusions::initTestCase()
{
    m_logs = std::make_unique<QTemporaryDir>();
    // A failed check here makes Qt Test skip all the test functions, which is wanted since nearly
    // every one of them reads the log.
    QVERIFY(utils::UserLogManager::instance().initialize(m_logs->path(), 512000, 7));
}

void TestExamCoordinatorConclusions::init()
{
    // Assigning the new folder deletes the one from the previous test, which works because
    // cleanup() has closed the database that lived in it.
    m_dir = std::make_unique<QTemporaryDir>();
    QVERIFY2(cachefixture::openMigratedCache(m_dir->path()), qPrintable(db().lastError()));
    setContext();
    UserAccount account;
    account.account = QStringLiteral("doc");
    account.uid = qint32(kOwner);
    // The account, the sync state and the current patient are held in singletons that outlive a
    // test, so they are set again each time rather than assumed.
    GlobalConfig::instance().setCurrentUserAccount(account);
    quordb::QuorDBSyncManager::instance().setOnline(false);
    m_source = std::make_unique<ExamServiceDataSource>();
    m_favorites = std::make_unique<NoFavorites>();
    m_useCases = std::make_unique<RefusingUseCases>(m_source.get(), m_favorites.get());
    m_store = std::make_unique<ExamStore>();
    m_coordinator = std::make_unique<ExamCoordinator>(m_store.get(), m_useCases.get());

    m_patientId = createPatient(QStringLiteral("P-1"));
    m_examId = createExam(m_patientId);
    m_otherExamId = createExam(m_patientId);
    QVERIFY(!m_examId.isEmpty() && !m_otherExamId.isEmpty());
    // The patient is set in two places, the global configuration and the store. cleanup() has to
    // reset the global one by hand, while the store is simply destroyed.
    GlobalConfig::instance().setCurrentPatientInfo(PatientDao::instance().findById(m_patientId));
    m_store->setCurrentPatientId(m_patientId);
    CommonExamListExamRecord record;
    record.examId = m_examId;
    record.device = QStringLiteral("Orvanta");
    CommonExamListExamRecord other;
    other.examId = m_otherExamId;
    // Only these two exams are listed. An exam that a test creates later is in the cache but not
    // in this list, which is how the unlisted case is made.
    m_store->setExamRecords({record, other});
    m_store->setCurrentExamId(m_examId);
    // Created last, so that lines logged during the set-up are not counted. The tests compare
    // exact sizes and rely on starting from zero.
    m_logLines = std::make_unique<QSignalSpy>(&utils::UserLogManager::instance(),
                                              &utils::UserLogManager::userLogWritten);
}

void TestExamCoordinatorConclusions::cleanup()
{
    // Media jobs on the pool's threads have to end before the objects below them are torn down,
    // otherwise a job could finish into something already deleted.
    examMediaPool()->waitForDone();
    m_logLines.reset();
    // Released in the reverse order of construction, because each object was given raw pointers to
    // the ones released after it.
    m_coordinator.reset();
    m_store.reset();
    m_useCases.reset();
    m_favorites.reset();
    m_source.reset();
    GlobalConfig::instance().setCurrentPatientInfo(PatientEntity());
    // Runs the event loop briefly so that events still queued by the test are delivered while the
    // database is open, rather than during the next test.
    QTest::qWait(20);
    db().close();
}

// Puts an item into the first exam's media list and makes it the current one, with OD and U as the
// known starting values. It touches the store only, so the id must come from createItem() if the
// cache is to know the item. The returned copy equals what was handed to the store.
CommonExamListMediaItem TestExamCoordinatorConclusions::storedMedia(const QString& itemId, bool video)
{
    CommonExamListMediaItem item;
    item.itemId = itemId;
    item.isVideo = video;
    item.oculus = QStringLiteral("OD");
    item.eyelid = QStringLiteral("U");
    item.sourceType = QStringLiteral("camera");
    item.device = QStringLiteral("Orvanta");
    // Only stills carry a capture kind: storedMedia(id, false) gives "meibo", storedMedia(id,
    // true) an empty string.
    item.captureKind = video ? QString() : QStringLiteral("meibo");
    m_store->addExamMediaItem(m_examId, item);
    m_store->setCurrentMediaItem(item);
    return item;
}

void TestExamCoordinatorConclusions::descriptionIdenticalDoesNothingBlankIsAdded()
{
    // The stored text is three blanks and the same three blanks are committed, so nothing differs
    // and neither a use-case call nor a log line may follow.
    m_store->setExamDescription(m_examId, QStringLiteral("   "));
    m_coordinator->updateCurrentExamDescription(QStringLiteral("   "));
    QCOMPARE(m_useCases->descriptionCalls, 0);
    QCOMPARE(m_logLines->size(), 0);

    // The old text is blank but not empty, and the log must still say "Added" rather than
    // "Updated": blanks count as having no conclusion yet.
    m_coordinator->updateCurrentExamDescription(QStringLiteral("Dry eye"));
    // The log line marks the end of the write, so the store and the cache can be read after it.
    QTRY_COMPARE(m_logLines->size(), 1);
    QVERIFY2(logTexts().last().endsWith(QStringLiteral("Added text conclusion \u2014 Success")),
             qPrintable(logTexts().last()));
    QCOMPARE(m_store->currentExamDescription(), QStringLiteral("Dry eye"));
    QCOMPARE(ExamDao::instance().findById(m_examId).diagnosis(), QStringLiteral("Dry eye"));

    m_coordinator->updateCurrentExamDescription(QStringLiteral("Dry eye"));
    // Still one call, the one for the first "Dry eye". The repeated commit was dropped before the
    // use cases.
    QCOMPARE(m_useCases->descriptionCalls, 1);
    // Replacing "Dry eye" is a change from one real text to another, so this time the line reads
    // "Updated".
    m_coordinator->updateCurrentExamDescription(QStringLiteral("MGD"));
    QTRY_COMPARE(m_logLines->size(), 2);
    QVERIFY(logTexts().last().endsWith(QStringLiteral("Updated text conclusion \u2014 Success")));
}

void TestExamCoordinatorConclusions::refusedDescriptionIsHandedBack()
{
    m_useCases->refuseWrites = true;
    tessara::test::MessageBoxScript boxes;
    boxes.answer(4);
    QSignalSpy handedBack(m_coordinator.get(), &ExamCoordinator::descriptionSaveFailed);
    // Kept for comparison, because the refused text must not stay in the store as if it had been
    // saved.
    const QString before = m_store->currentExamDescription();
    m_coordinator->updateCurrentExamDescription(QStringLiteral("Typed conclusion"));
    // The notice waits until the commit is over: no box runs inside it.
    QCOMPARE(boxes.boxes().size(), 0);
    // Waiting runs the event loop, which is also what lets the postponed notice appear.
    QTRY_COMPARE(handedBack.size(), 1);
    QCOMPARE(handedBack.first().at(0).toString(), m_examId);
    // The signal carries both the exam and the typed text, so the receiver can restore the text
    // even if another exam has been opened since.
    QCOMPARE(handedBack.first().at(1).toString(), QStringLiteral("Typed conclusion"));
    QCOMPARE(m_store->currentExamDescription(), before);
    QVERIFY(logTexts().last().endsWith(QStringLiteral("Failed to save text conclusion \u2014 Failed")));
    QTRY_COMPARE(boxes.boxes().size(), 1);
    QCOMPARE(boxes.boxes().first().title, QStringLiteral("Save"));
    QCOMPARE(boxes.unexpected(), 0);
}

// The commit of a text arrives after another exam was opened: it is stored
// on the exam it was typed for, never on the one open now; an exam that is
// not among the patient's listed exams takes nothing.
void TestExamCoordinatorConclusions::descriptionGoesToTheExamItWasTypedFor()
{
    // Compared with its own earlier value rather than with an empty string, so the test does not
    // depend on what createExam() fills in.
    const QString otherBefore = ExamDao::instance().findById(m_otherExamId).diagnosis();
    m_store->setCurrentExamId(m_otherExamId);
    m_coordinator->updateExamDescription(m_examId, QStringLiteral("Typed for the first"));
    QTRY_COMPARE(m_logLines->size(), 1);
    QVERIFY2(logTexts().last().endsWith(QStringLiteral("Added text conclusion \u2014 Success")),
             qPrintable(logTexts().last()));
    QCOMPARE(ExamDao::instance().findById(m_examId).diagnosis(), QStringLiteral("Typed for the first"));
    QCOMPARE(ExamDao::instance().findById(m_otherExamId).diagnosis(), otherBefore);
    // The store's current text belongs to the exam open now, so the conclusion of the first exam
    // must not show up here.
    QCOMPARE(m_store->currentExamDescription(), QString());

    // Created after init() filled the list, so the cache knows this exam and the store does not.
    const QString unlisted = createExam(m_patientId);
    QVERIFY(!unlisted.isEmpty());
    const QString unlistedBefore = ExamDao::instance().findById(unlisted).diagnosis();
    m_coordinator->updateExamDescription(unlisted, QStringLiteral("Not listed"));
    // The one call is the earlier save. The unlisted exam was turned away before the use cases,
    // and so nothing was written for it.
    QCOMPARE(m_useCases->descriptionCalls, 1);
    QCOMPARE(ExamDao::instance().findById(unlisted).diagnosis(), unlistedBefore);
}

void TestExamCoordinatorConclusions::recordingEndingLaterStaysWithItsExam()
{
    // The sink has to remember the exam that is open at this moment, not look it up when the
    // recording ends.
    const std::function<void(const QString&)> sink = m_coordinator->createAudioRecordingSink();
    QVERIFY(sink);
    // The examiner opens another exam before the recording stops.
    m_store->setCurrentExamId(m_otherExamId);
    const QString wav = m_dir->filePath(QStringLiteral("note.wav"));
    // Writes a bare 44-byte WAV header, 16 bytes here plus 28 zeros. Its size field is 0x24, or
    // 36, which is 44 less the first 8 bytes. The explicit length 16 is needed because the literal
    // contains zero bytes and would otherwise be cut at the first one.
    QVERIFY(writeFile(wav, QByteArray("RIFF\x24\0\0\0WAVEfmt ", 16) + QByteArray(28, '\0')));
    sink(wav);
    QTRY_COMPARE(m_logLines->size(), 1);
    QVERIFY2(logTexts().last().endsWith(QStringLiteral("Recorded audio conclusion \u2014 Success")),
             qPrintable(logTexts().last()));
    // Not listed under the exam now open ...
    QVERIFY(m_store->currentExamAudios().isEmpty());
    // ... but stored under its own.
    QList<ExamItemEntity> own;
    // Tells "answered with an empty list" apart from "not answered yet", which the list alone
    // cannot do.
    bool answered = false;
    m_useCases->loadExamAudios(m_examId, [&](const UseCaseResult<QList<ExamItemEntity>>& result) {
        own = result.value;
        answered = true;
    });
    QTRY_VERIFY(answered);
    QCOMPARE(own.size(), 1);
    QList<ExamItemEntity> other;
    // Without this reset the next wait would pass at once on the first answer, and the empty list
    // would look like a result.
    answered = false;
    m_useCases->loadExamAudios(m_otherExamId, [&](const UseCaseResult<QList<ExamItemEntity>>& result) {
        other = result.value;
        answered = true;
    });
    QTRY_VERIFY(answered);
    QCOMPARE(other.size(), 0);
}

void TestExamCoordinatorConclusions::eyelidOnlyChangeLogsOneLine()
{
    const QString itemId = createItem(m_examId, QStringLiteral("a.jpg"));
    QVERIFY(!itemId.isEmpty());
    const CommonExamListMediaItem item = storedMedia(itemId, false);
    // The item already is OD, so only the eyelid differs, going from U to L. One slot handles both
    // values, and the unchanged laterality must not produce a line of its own.
    m_coordinator->updateMediaMetadata(item, QStringLiteral("OD"), QStringLiteral("L"));
    QTRY_COMPARE(m_logLines->size(), 1);
    // The count has already reached one, so this pause gives a wrong second line time to arrive
    // before the count is checked again.
    QTest::qWait(20);
    QCOMPARE(m_logLines->size(), 1);
    QVERIFY(logTexts().last().endsWith(QStringLiteral("Changed media eyelid classification \u2014 Success")));
    QCOMPARE(m_store->currentMediaItem().eyelid, QStringLiteral("L"));
    // Codes outside OD/OS and U/L change nothing.
    m_coordinator->updateMediaMetadata(m_store->currentMediaItem(), QStringLiteral("OU"), QStringLiteral("L"));
    // There is no event to wait for when nothing should happen, so the test waits a short time and
    // checks that the count has not moved.
    QTest::qWait(20);
    QCOMPARE(m_logLines->size(), 1);
}

void TestExamCoordinatorConclusions::refusedChangeGivesTheStoredItemBack_data()
{
    QTest::addColumn<bool>("tbut");
    QTest::addColumn<QString>("failedLine");
    QTest::newRow("tbut") << true << QStringLiteral("Failed to save TBUT result \u2014 Failed");
    QTest::newRow("laterality") << false << QStringLiteral("Failed to change media laterality \u2014 Failed");
}

void TestExamCoordinatorConclusions::refusedChangeGivesTheStoredItemBack()
{
    QFETCH(bool, tbut);
    QFETCH(QString, failedLine);
    const QString itemId = createItem(m_examId, QStringLiteral("v.mp4"));
    // The flag also picks the kind of media: the TBUT row works on a video, the laterality row on
    // a still.
    const CommonExamListMediaItem stored = storedMedia(itemId, tbut);
    m_useCases->refuseWrites = true;
    tessara::test::MessageBoxScript boxes;
    boxes.answer(4);
    QSignalSpy back(m_coordinator.get(), &ExamCoordinator::mediaItemSaveFailed);
    if (tbut) {
        CommonExamListMediaItem measured = stored;
        // Only the copy passed to the slot holds 9000; the stored item keeps 0. Getting 0 back
        // therefore proves that the stored item was returned and not the argument.
        measured.tbut = 9000;
        m_coordinator->updateMediaTbut(measured, 1700000000000, 9000);
    } else {
        m_coordinator->updateMediaMetadata(stored, QStringLiteral("OS"), QStringLiteral("U"));
    }
    QTRY_COMPARE(back.size(), 1);
    const CommonExamListMediaItem given = back.first().at(0).value<CommonExamListMediaItem>();
    QCOMPARE(given.itemId, itemId);
    // In the laterality row OS was asked for, so OD shows that the refused change was rolled back.
    // The TBUT row never touched this value.
    QCOMPARE(given.oculus, QStringLiteral("OD"));
    QCOMPARE(given.tbut, qint64(0));
    QVERIFY2(logTexts().contains(failedLine) || logTexts().last().endsWith(failedLine), qPrintable(logTexts().join('|')));
    QTRY_COMPARE(boxes.boxes().size(), 1);
    QCOMPARE(boxes.boxes().first().lines.join(' '), QStringLiteral("Failed to save the change. Please try again."));
}

void TestExamCoordinatorConclusions::firstSaveWithoutResultFileFails()
{
    // The session holds an analysed still whose picture never loaded, so no
    // result picture can be written.
    ExamMediaViewer viewer;
    // The session is given a pointer to the viewer, so the viewer is declared first and is
    // destroyed last.
    ExamMediaSession session(&viewer, nullptr);
    CommonExamListMediaItem item;
    item.itemId = createItem(m_examId, QStringLiteral("missing.jpg"));
    item.localPath = m_dir->filePath(QStringLiteral("missing.jpg"));
    item.captureKind = QStringLiteral("meibo");
    item.sourceType = QStringLiteral("camera");
    item.device = QStringLiteral("Orvanta");
    item.dropoutGrade = 2;
    session.acceptSavedAnalysis(item);
    QCOMPARE(session.currentItem().itemId, item.itemId);

    QSignalSpy busy(m_coordinator.get(), &ExamCoordinator::mediaIoBusyChanged);
    tessara::test::MessageBoxScript boxes;
    boxes.answer(4);
    // Starts as true, so the later check passes only if the callback really delivered false. The
    // same trick is used in the historical result test.
    bool ok = true;
    bool called = false;
    m_coordinator->saveMeiboAnalysisFromSession(&session, [&](bool result) {
        ok = result;
        called = true;
    });
    QTRY_VERIFY(called);
    QVERIFY(!ok);
    // Exactly one true and one false: the busy state has to be released on the failure path as
    // well, or the views would stay blocked.
    QCOMPARE(busy.size(), 2);
    QCOMPARE(busy.at(0).at(0).toBool(), true);
    QCOMPARE(busy.at(1).at(0).toBool(), false);
    QCOMPARE(boxes.boxes().size(), 1);
    QCOMPARE(boxes.boxes().first().lines.join(' '), QStringLiteral("Failed to save the analysis. Please try again."));
}

void TestExamCoordinatorConclusions::missingCleanSourceIsFetchedUnderItsKey()
{
    ExamMediaViewer viewer;
    ExamMediaSession session(&viewer, nullptr);
    CommonExamListMediaItem result;
    result.itemId = createItem(m_examId, QStringLiteral("r.jpg"));
    result.isMeiboResult = true;
    result.resultRenderVersion = 1;
    result.renderSourceFileId = 42;
    // No such file exists here, so the clean source counts as missing and the save has to fetch it
    // through the URL first.
    result.renderSourceLocalPath = QStringLiteral("exam-x/Image/u/source.jpg");
    result.renderSourceUrl = QStringLiteral("/files/source.jpg");
    result.dropoutGrade = 3;
    result.storedDropoutGrade = 1;
    session.acceptSavedAnalysis(result);
    CommonExamListMediaItem changed = session.currentItem();
    changed.dropoutGrade = 3;
    session.acceptSavedAnalysis(changed);

    // The downloader is a shared singleton, so the failure is observed on it directly and
    // recognised by its key.
    QSignalSpy failed(&CommonExamListMediaDownloader::instance(), &CommonExamListMediaDownloader::downloadFailed);
    QSignalSpy busy(m_coordinator.get(), &ExamCoordinator::mediaIoBusyChanged);
    tessara::test::MessageBoxScript boxes;
    boxes.answer(4);
    bool called = false;
    m_coordinator->saveMeiboAnalysisFromSession(&session, [&](bool) { called = true; });
    // No server answers here: the fetch fails under the source's own key.
    QTRY_VERIFY_WITH_TIMEOUT(called, 15000);
    QVERIFY(!failed.isEmpty());
    // The key is a fixed prefix plus the item id, so an item "abc" gives
    // "meibo-render-source:abc". That keeps this fetch apart from a download of the item's own
    // picture.
    QCOMPARE(failed.first().at(0).toString(), QStringLiteral("meibo-render-source:%1").arg(result.itemId));
    QCOMPARE(busy.size(), 2);
    QCOMPARE(busy.last().at(0).toBool(), false);
    QCOMPARE(boxes.boxes().size(), 1);
    QCOMPARE(boxes.boxes().first().lines.join(' '),
             QStringLiteral("Failed to download the clean render source. Please try again."));
}

void TestExamCoordinatorConclusions::historicalResultCannotBeUpdated()
{
    ExamMediaViewer viewer;
    ExamMediaSession session(&viewer, nullptr);
    CommonExamListMediaItem result;
    result.itemId = createItem(m_examId, QStringLiteral("old.jpg"));
    // A result with a render version but no source file id, path or URL: there is nothing to
    // render from and nothing to fetch.
    result.isMeiboResult = true;
    result.resultRenderVersion = 1;
    result.dropoutGrade = 2;
    session.acceptSavedAnalysis(result);
    QSignalSpy busy(m_coordinator.get(), &ExamCoordinator::mediaIoBusyChanged);
    tessara::test::MessageBoxScript boxes;
    boxes.answer(4);
    bool ok = true;
    m_coordinator->saveMeiboAnalysisFromSession(&session, [&](bool r) { ok = r; });
    // Checked without waiting, because this refusal is answered inside the call.
    QVERIFY(!ok);
    // The save is turned away before any file or network work starts, so the busy state is never
    // raised.
    QCOMPARE(busy.size(), 0);
    QCOMPARE(boxes.boxes().size(), 1);
    QVERIFY(boxes.boxes().first().lines.join(' ').startsWith(
        QStringLiteral("This historical result cannot be updated without its clean render source.")));
}

void TestExamCoordinatorConclusions::reRenderedResultLeavesNoPictureBehind_data()
{
    // The grade update needs the server's copy of the item; here the real
    // update refuses the unsynced item, or the use case refuses at once.
    // Either way the rendered picture must not stay behind.
    QTest::addColumn<bool>("refused");
    QTest::newRow("refused by the cache") << false;
    QTest::newRow("refused by the use case") << true;
}

void TestExamCoordinatorConclusions::reRenderedResultLeavesNoPictureBehind()
{
    QFETCH(bool, refused);
    registerExamViewerServices();
    const QString source = m_dir->filePath(QStringLiteral("clean.png"));
    QImage clean(320, 240, QImage::Format_RGB32);
    clean.fill(Qt::darkGreen);
    // The clean source is a real file this time, so the save can render from it without a download
    // and gets as far as the grade update.
    QVERIFY(clean.save(source));
    ExamMediaViewer viewer;
    ExamMediaSession session(&viewer, nullptr);
    CommonExamListMediaItem result;
    result.itemId = createItem(m_examId, QStringLiteral("r.jpg"));
    result.isMeiboResult = true;
    result.resultRenderVersion = 1;
    result.renderSourceFileId = 42;
    result.renderSourceLocalPath = source;
    result.storedDropoutGrade = 1;
    result.dropoutGrade = 3;
    session.acceptSavedAnalysis(result);
    CommonExamListMediaItem changed = session.currentItem();
    changed.dropoutGrade = 3;
    changed.storedDropoutGrade = 1;
    // The examiner's new grade, as the session holds it before the save.
    session.acceptSavedAnalysis(changed);
    // Emits the viewer's own signal to act as the examiner choosing a grade; the session has to
    // pick it up, as the next check confirms.
    emit viewer.gradeSelected(3);
    QCOMPARE(session.currentItem().dropoutGrade, 3);

    // The system temp folder is shared with other programs and may already hold matching files, so
    // it is compared before and after instead of being expected to be empty.
    const QStringList systemBefore =
        QDir(QDir::tempPath()).entryList({QStringLiteral("meibo-*")}, QDir::Files);
    m_useCases->refuseWrites = refused;
    tessara::test::MessageBoxScript boxes;
    boxes.answer(4);
    bool called = false;
    bool ok = false;
    m_coordinator->saveMeiboAnalysisFromSession(&session, [&](bool r) {
        ok = r;
        called = true;
    });
    QTRY_VERIFY_WITH_TIMEOUT(called, 10000);
    QVERIFY(!ok);
    QCOMPARE(boxes.boxes().size(), 1);
    QCOMPARE(boxes.boxes().first().lines.join(' '), QStringLiteral("Failed to save the analysis. Please try again."));
    // A picture was rendered and handed on ...
    QCOMPARE(m_useCases->gradePaths.size(), 1);
    QVERIFY(m_useCases->gradePathExisted);
    QVERIFY2(m_useCases->gradePaths.first().startsWith(QDir(AppSettings::instance().tempPath()).absolutePath()),
             qPrintable(m_useCases->gradePaths.first()));
    // By the time the callback reports the failure, the file that existed during the update has to
    // be deleted.
    QVERIFY(!QFileInfo::exists(m_useCases->gradePaths.first()));
    // The rendered picture went to the program's temp folder and is gone.
    const QDir temp(AppSettings::instance().tempPath());
    // The program's own temp folder must hold no matching file at all, so a picture left there by
    // an earlier test would fail this check too.
    QCOMPARE(temp.entryList({QStringLiteral("meibo-*")}, QDir::Files), QStringList());
    QCOMPARE(QDir(QDir::tempPath()).entryList({QStringLiteral("meibo-*")}, QDir::Files), systemBefore);
}

// The moc file has to be included below because the Q_OBJECT class is declared in this source file
// and not in a header.
TESSARA_TEST_MAIN(TestExamCoordinatorConclusions)
#include "test_exam_coordinator_conclusions.moc"
