// The capture coordinator over the real use cases, data source and record
// services on a real cache with real files: sessions, stills stored into
// the session's exam, deferred gland-analysis stills, quick captures saved
// to a patient, deletes, TBUT and laterality, and the recording sink.
#include "database/ClinicalFixture.h"

#include "app/AppSettings.h"
#include "app/GlobalConfig.h"
#include "app/utils/UserLogManager.h"
#include "database/CaptureDao.h"
#include "database/ExamItemDao.h"
#include "exam_views/CommonExamListRecords.h"
#include "modules/capture/CaptureCoordinator.h"
#include "modules/capture/CaptureServiceDataSource.h"
#include "modules/capture/ServiceCaptureUseCases.h"
#include "modules/clinic/CaptureStore.h"
#include "services/CaptureFileNames.h"
#include "services/ExamService.h"
#include "support/ManualClock.h"
#include "support/TestMain.h"

#include <QDir>
#include <QFile>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <QUuid>

#include <memory>

using namespace clinicalfixture;

namespace {

// Creates the missing parent folders first, so a test can write straight into a session's images,
// videos or audios folder. True means that the file took the whole content.
bool writeFile(const QString& path, const QByteArray& bytes)
{
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size();
}

// The real data source, except that the patient service's answer is held
// until released, as when it waits for the server.
class LatePatientDataSource : public CaptureServiceDataSource
{
public:
    // Copies the patient and the callback into the closure, because the caller's references may be
    // gone by the time release() runs it. The qualified call reaches the real service instead of
    // this override. One request is held at a time: a second call replaces the first.
    void createPatient(const PatientEntity& patient, PatientCallback callback) override
    {
        m_held = [this, patient, callback]() { CaptureServiceDataSource::createPatient(patient, callback); };
    }
    // False means that no createPatient call is waiting, so a test that verifies the result also
    // proves that the save got as far as the data source.
    bool release()
    {
        if (!m_held)
            return false;
        // The request is taken out and the member cleared before the call, so a callback that
        // creates another patient leaves its own request in m_held instead of having it wiped
        // afterwards.
        auto held = std::move(m_held);
        m_held = nullptr;
        held();
        return true;
    }

private:
    std::function<void()> m_held;
};

}  // namespace

// Qt Test runs init() before and cleanup() after each test slot, so a test starts with its own
// folder, cache, patient and coordinator. The user log is the exception: initTestCase() sets it up
// once, and lines from earlier tests can still be in it when a later one reads it.
class TestCaptureCoordinator : public QObject
{
    Q_OBJECT

private:
    // The order of these members matters, because destruction runs backwards: the coordinator goes
    // before the use cases, the use cases before the source, then the store, and the folder with
    // the files after them. The objects are linked by plain pointers.
    std::unique_ptr<QTemporaryDir> m_dir;
    PatientEntity m_patient;
    std::unique_ptr<CaptureStore> m_store;
    // Kept by its own type rather than the base, so that a test can call release().
    std::unique_ptr<LatePatientDataSource> m_source;
    std::unique_ptr<ServiceCaptureUseCases> m_useCases;
    std::unique_ptr<CaptureCoordinator> m_coordinator;
    QString m_libraryFolder;
    QString m_logFolder;

    // Writes a small file into the images folder of the given session, or of the store's current
    // session when none is given, so in that case a session has to be started first. The content
    // names the file and is no real JPEG; an empty string comes back when the write fails.
    QString still(const QString& name, const QString& session = QString())
    {
        const QString path = captureSessionDir(session.isEmpty() ? m_store->sessionId() : session)
                             + QStringLiteral("/images/") + name;
        return writeFile(path, QByteArray("jpeg bytes of ") + name.toUtf8()) ? path : QString();
    }
    // Puts the library file into the folder or takes it away, then checks that the coordinator
    // noticed. Three bytes of text are enough for the library to count as present. It can be
    // switched in the middle of a test, as the answer follows the file.
    void setLibraryPresent(bool present)
    {
        const QString file = m_libraryFolder + QStringLiteral("/libKalvoret.so");
        if (present)
            QVERIFY(writeFile(file, "elf"));
        else
            QFile::remove(file);
        QCOMPARE(m_coordinator->isAnalysisLibraryPresent(), present);
    }
    // Reads the log file of the current day. A file that cannot be opened counts as an empty log,
    // and empty parts are dropped so that a trailing newline does not add to the number of lines.
    QStringList userLog() const
    {
        QFile file(utils::UserLogManager::fileNameFor(m_logFolder, QDate::currentDate()));
        if (!file.open(QIODevice::ReadOnly))
            return {};
        return QString::fromUtf8(file.readAll()).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    }
    // Compares the end of the line, so whatever stands before the action text is ignored: asking
    // for Deleted media and Success matches a line that ends in Deleted media, a long dash and
    // Success.
    bool logged(const QString& text, const QString& outcome) const
    {
        for (const QString& line : userLog())
            if (line.endsWith(text + QStringLiteral(" \u2014 ") + outcome))
                return true;
        return false;
    }
    // Asks the exam service rather than the capture store, so a test sees what was filed in the
    // exam and not what the session shows.
    QList<ExamItemEntity> itemsOf(const QString& examId)
    {
        QList<ExamItemEntity> items;
        ExamService::instance().listExamItems(examId, items);
        return items;
    }
    // Makes a new exam on each call and reads it back from the database, so the entity has the
    // values of the stored row. Two calls give two separate exams, which the sink test relies on.
    ExamEntity existingExam()
    {
        const QString id = createExam(m_patient.id());
        return ExamDao::instance().findById(id);
    }

private slots:
    // Runs once before the first test. The log folder lies outside the temporary folder, which
    // cleanup() deletes after each test.
    void initTestCase()
    {
        m_logFolder = tessara::test::profileRoot() + QStringLiteral("/userlogs");
        QVERIFY(utils::UserLogManager::instance().initialize(m_logFolder, 1 << 20, 30));
    }

    // The cache has to be open before the patient is created, and the coordinator comes last
    // because it takes pointers to the store and the use cases. The library folder starts empty,
    // so a test begins without the gland analysis unless it calls setLibraryPresent(true).
    void init()
    {
        m_dir = std::make_unique<QTemporaryDir>();
        QVERIFY(m_dir->isValid());
        QVERIFY(cachefixture::openMigratedCache(m_dir->path()));
        setContext();
        const QString patientId = createPatient(QStringLiteral("CC-1"));
        QVERIFY(!patientId.isEmpty());
        m_patient = PatientDao::instance().findById(patientId);
        signInOwner();
        QCOMPARE(m_patient.id(), patientId);
        m_libraryFolder = m_dir->path() + QStringLiteral("/program");
        QVERIFY(QDir().mkpath(m_libraryFolder));
        m_store = std::make_unique<CaptureStore>();
        m_source = std::make_unique<LatePatientDataSource>();
        m_useCases = std::make_unique<ServiceCaptureUseCases>(m_source.get());
        m_coordinator = std::make_unique<CaptureCoordinator>(m_store.get(), m_useCases.get());
        m_coordinator->setAnalysisLibraryFolder(m_libraryFolder);
    }
    // Takes things down in reverse order: the coordinator first, as it points to the use cases and
    // the store, later the cache, and the temporary folder last, so the database is closed before
    // its file is deleted.
    void cleanup()
    {
        m_coordinator.reset();
        m_useCases.reset();
        m_source.reset();
        m_store.reset();
        closeOwnedCache();
        m_dir.reset();
    }

    // Follows a live stream from its first still to a third item. Starting the session does not
    // create an exam; the first content does, and what comes later goes into the same one.
    void liveStreamStillsGoIntoTheSessionExam()
    {
        QSignalSpy ready(m_coordinator.get(), &CaptureCoordinator::targetExamReady);
        QSignalSpy persisted(m_coordinator.get(), &CaptureCoordinator::captureItemPersisted);
        m_coordinator->startPatientLiveStream(m_patient);
        const QString session = m_store->sessionId();
        // The length of a UUID written with hyphens and without braces: 32 digits and 4 hyphens.
        QCOMPARE(session.size(), 36);
        QCOMPARE(m_store->launchKind(), int(CaptureLaunchKind::PatientLiveStream));
        bool done = false;
        m_coordinator->addCapturedImage(still(QStringLiteral("a.jpg")), QStringLiteral("OD"), QStringLiteral("L"));
        QCOMPARE(ready.count(), 1);
        const ExamEntity exam = ready.first().at(0).value<ExamEntity>();
        // The exam id is derived from the session id, so the test can work it out without asking
        // the coordinator.
        QCOMPARE(exam.id(), ExamService::captureExamId(session));
        QCOMPARE(m_store->targetExam().id(), exam.id());
        QCOMPARE(persisted.count(), 1);
        const ExamItemEntity item = persisted.first().at(0).value<ExamItemEntity>();
        QCOMPARE(registryRow(QStringLiteral("exam_items"), item.id()).syncStatus, QStringLiteral("pending_create"));
        QVERIFY(m_store->pendingCaptures().isEmpty());
        QVERIFY(!m_store->persistFailed());
        QVERIFY(logged(QStringLiteral("Captured image with Nimbrel"), QStringLiteral("Success")));

        // The still is already stored and gone from the pending list, so the result names its
        // parent by the exam item's id.
        m_coordinator->addCapturedMeiboResultImage({still(QStringLiteral("r.jpg"))}, "OD", "L", "meibo", item.id(), 20,
                                                   1, [&](bool ok) { done = ok; });
        m_coordinator->addCapturedImage(still(QStringLiteral("b.jpg")));
        // Checked without running the event loop: the answer has to have come by the time the
        // calls return. The three items are the still, its result and the second still, and
        // targetExamReady was sent once.
        QVERIFY(done);
        QCOMPARE(ready.count(), 1);
        QCOMPARE(persisted.count(), 3);
        QCOMPARE(itemsOf(exam.id()).size(), 3);
    }

    // Starts a new-exam session while the database is closed, which makes creating the exam fail.
    // The quick capture that was open has to survive that, and a second try with the database back
    // has to replace it.
    void newExamFailureKeepsTheSession()
    {
        m_coordinator->startQuickCapture();
        const QString session = m_store->sessionId();
        QList<CaptureState> states;
        connect(m_store.get(), &CaptureStore::captureStateChanged, this,
                [&]() { states << m_store->captureState(); });
        db().close();
        m_coordinator->startPatientNewExam(m_patient);
        // Opens the same folder again, so the patient is still there for the second try.
        QVERIFY(cachefixture::openMigratedCache(m_dir->path()));
        QCOMPARE(m_store->sessionId(), session);
        // Two changes are expected from the failed start: busy goes to 1, then back to 0 together
        // with the message.
        QCOMPARE(states.size(), 2);
        QCOMPARE(states.first().busy, quint8(1));
        QCOMPARE(m_store->captureState().busy, quint8(0));
        QCOMPARE(m_store->captureState().message, QStringLiteral("Exam creation failed"));

        m_coordinator->startPatientNewExam(m_patient);
        QVERIFY(m_store->sessionId() != session);
        QCOMPARE(m_store->launchKind(), int(CaptureLaunchKind::PatientNewExam));
        QVERIFY(!m_store->targetExam().id().isEmpty());
        // Success leaves a default state, so the earlier failure message is gone too.
        QCOMPARE(m_store->captureState(), CaptureState());
    }

    // An existing-exam session needs an exam id and a live stream needs a patient id; without it
    // the start is ignored and the session id stays empty.
    void sessionStartsNeedTheirIds()
    {
        m_coordinator->startExistingExamCapture(m_patient, ExamEntity());
        QVERIFY(m_store->sessionId().isEmpty());
        m_coordinator->startPatientLiveStream(PatientEntity());
        QVERIFY(m_store->sessionId().isEmpty());
        bool answered = false;
        // Starts as true, so the later check for false proves that the callback set it. A result
        // image without a session is refused, but the caller still gets an answer.
        bool result = true;
        m_coordinator->addCapturedMeiboResultImage({QStringLiteral("/x.jpg")}, "", "", "", "", -1, -1,
                                                   [&](bool ok) { answered = true, result = ok; });
        QVERIFY(answered);
        QVERIFY(!result);
        // The exam id is enough here: an empty patient does not stop the session.
        m_coordinator->startExistingExamCapture(PatientEntity(), existingExam());
        QCOMPARE(m_store->launchKind(), int(CaptureLaunchKind::ExistingExam));
    }

    // A quick capture has no exam, so its captures stay pending until a patient is chosen; saving
    // then files them in one exam.
    void quickCaptureIsSavedToAPatient()
    {
        m_coordinator->startQuickCapture();
        const QString session = m_store->sessionId();
        m_coordinator->addCapturedImage(still(QStringLiteral("a.jpg")), QStringLiteral("OS"), QStringLiteral("U"));
        m_coordinator->addRecordedVideo(still(QStringLiteral("b.mp4")), QStringLiteral("OD"), QString());
        m_coordinator->setSessionDescription(QStringLiteral("both lids"));
        QCOMPARE(m_store->pendingCaptures().size(), 2);
        // The newest capture stands first, so b.mp4 comes before a.jpg. Other tests rely on the
        // same order when they read first() right after adding something.
        QCOMPARE(m_store->pendingCaptures().first().filePath().right(5), QStringLiteral("b.mp4"));
        QVERIFY(m_store->hasUnsavedContent());

        QSignalSpy saved(m_coordinator.get(), &CaptureCoordinator::captureSavedToExam);
        m_coordinator->saveQuickCaptureToExistingPatient(m_patient);
        QCOMPARE(saved.count(), 1);
        QCOMPARE(saved.first().at(0).value<PatientEntity>().id(), m_patient.id());
        const QString examId = saved.first().at(1).value<ExamEntity>().id();
        QCOMPARE(examId, ExamService::captureExamId(session));
        QCOMPARE(itemsOf(examId).size(), 2);
        // The session description ends up as the diagnosis of the exam. The session is over after
        // the save: its folder is gone from disk, its id is cleared and the state is back to its
        // default.
        QCOMPARE(ExamDao::instance().findById(examId).diagnosis(), QStringLiteral("both lids"));
        QVERIFY(!QFileInfo::exists(captureSessionDir(session)));
        QVERIFY(m_store->sessionId().isEmpty());
        QCOMPARE(m_store->captureState(), CaptureState());

        // A blank description alone is no content.
        m_coordinator->startQuickCapture();
        m_coordinator->setSessionDescription(QStringLiteral("   "));
        m_coordinator->saveQuickCaptureToExistingPatient(m_patient);
        QCOMPARE(m_store->captureState().message, QStringLiteral("No capture content to save."));
        // The count stays at 1 from the first save, so the refused save sent no signal.
        QCOMPARE(saved.count(), 1);
    }

    // Without a session there is nothing to discard and no signal is sent. With one, discarding
    // clears the session and removes its folder with the files in it.
    void discardingAQuickCapture()
    {
        QSignalSpy discarded(m_coordinator.get(), &CaptureCoordinator::captureDiscarded);
        m_coordinator->discardCurrentCaptureSession();
        QCOMPARE(discarded.count(), 0);
        m_coordinator->startQuickCapture();
        const QString session = m_store->sessionId();
        m_coordinator->addCapturedImage(still(QStringLiteral("a.jpg")));
        m_coordinator->discardQuickCapture();
        QCOMPARE(discarded.count(), 1);
        QVERIFY(m_store->sessionId().isEmpty());
        QVERIFY(!QFileInfo::exists(captureSessionDir(session)));
    }

    // Deletes three ids in one call, and each takes a different path: a capture that belongs to an
    // exam is handed on by signal, an empty id is skipped, and a pending still is deleted here.
    void deletingStoredAndPendingCaptures()
    {
        // With the library present the meibo still waits for its analysis and stays pending, which
        // is what this test needs; without it the still would go into the exam at once.
        setLibraryPresent(true);
        const ExamEntity exam = existingExam();
        m_coordinator->startExistingExamCapture(m_patient, exam);
        m_coordinator->addCapturedImage(still(QStringLiteral("m.jpg")), "OD", "L", QStringLiteral("meibo"));
        QCOMPARE(m_store->pendingCaptures().size(), 1);
        // Read before the mirror is added, while the list has a single entry.
        const QString pendingId = m_store->pendingCaptures().first().id();
        CaptureEntity mirror;
        mirror.setId(QStringLiteral("mirror-1"));
        // The exam id is what marks the capture as already filed.
        mirror.setExamId(exam.id());
        mirror.setFilePath(QStringLiteral("x.jpg"));
        m_store->addPendingCapture(mirror);

        QSignalSpy examDelete(m_coordinator.get(), &CaptureCoordinator::examMediaDeleteRequested);
        m_coordinator->deleteCaptures({QStringLiteral("mirror-1"), QString(), pendingId});
        QCOMPARE(examDelete.count(), 1);
        QCOMPARE(examDelete.first().at(0).toString(), QStringLiteral("mirror-1"));
        // The mirror leaves the list as well, although its deletion was just requested by signal.
        QVERIFY(m_store->pendingCaptures().isEmpty());
        // The row is still found but is marked as deleted; the record is not erased.
        QVERIFY(CaptureDao::instance().findById(pendingId).isDeleted());
        QVERIFY(logged(QStringLiteral("Deleted media"), QStringLiteral("Success")));
        QVERIFY(itemsOf(exam.id()).isEmpty());
    }

    // Deleting a still deletes its results with it: the strip drops them
    // too, and the session saved afterwards has exactly what the strip shows.
    void deletingAStillDropsItsResults()
    {
        m_coordinator->startQuickCapture();
        const QString source = m_dir->path() + QStringLiteral("/result.jpg");
        QVERIFY(writeFile(source, "rendered"));
        m_coordinator->addCapturedImage(still(QStringLiteral("parent.jpg")), "OD", "L", QStringLiteral("meibo"));
        const QString parent = m_store->pendingCaptures().first().id();
        m_coordinator->addCapturedImage(still(QStringLiteral("other.jpg")), "OS", "U", QStringLiteral("meibo"));
        const QString other = m_store->pendingCaptures().first().id();
        // Both results come from the same file, which works because the file is copied into the
        // session and stays where it was.
        m_coordinator->addCapturedMeiboResultImage({source}, "OD", "L", "meibo", parent, 10, 1);
        m_coordinator->addCapturedMeiboResultImage({source}, "OS", "U", "meibo", other, 20, 2);
        QCOMPARE(m_store->pendingCaptures().size(), 4);
        const QString otherResult = m_store->pendingCaptures().first().id();

        m_coordinator->deleteCaptures({parent});
        QStringList shown;
        for (const CaptureEntity& capture : m_store->pendingCaptures())
            shown << capture.id();
        // Four entries were listed, newest first: the result of other, the result of parent,
        // other, parent. Deleting parent takes the second and the fourth away and keeps the order
        // of the rest.
        QCOMPARE(shown, (QStringList{otherResult, other}));

        QSignalSpy saved(m_coordinator.get(), &CaptureCoordinator::captureSavedToExam);
        m_coordinator->saveQuickCaptureToExistingPatient(m_patient);
        QCOMPARE(saved.count(), 1);
        const QList<ExamItemEntity> items = itemsOf(saved.first().at(1).value<ExamEntity>().id());
        QCOMPARE(items.size(), shown.size());
    }

    // Goes through three ways in which a waiting still gets stored: another capture is opened, its
    // analysis ends, or the waiting stills are flushed. The spy's running count shows which step
    // stored something.
    void meiboStillsWaitForTheirAnalysis()
    {
        setLibraryPresent(true);
        const ExamEntity exam = existingExam();
        m_coordinator->startExistingExamCapture(m_patient, exam);
        QSignalSpy persisted(m_coordinator.get(), &CaptureCoordinator::captureItemPersisted);
        bool done = false;
        // The mode is tidied on the way in: IR with spaces around it is kept as meibo, as the
        // check on a shows.
        m_coordinator->addCapturedImage(still(QStringLiteral("a.jpg")), "OD", "L", QStringLiteral(" IR "));
        m_coordinator->addCapturedImage(still(QStringLiteral("b.jpg")), "OD", "U", QStringLiteral("meibo"));
        QCOMPARE(persisted.count(), 0);
        const CaptureEntity b = m_store->pendingCaptures().at(0);
        const CaptureEntity a = m_store->pendingCaptures().at(1);
        QCOMPARE(a.imageMode(), QStringLiteral("meibo"));
        // Result images never wait.
        m_coordinator->addCapturedMeiboResultImage({still(QStringLiteral("r.jpg"))}, "OD", "L", "meibo", a.id(), 30,
                                                   2, [&](bool ok) { done = ok; });
        QVERIFY(done);
        QCOMPARE(persisted.count(), 1);

        // Opening another capture stores the one left; opening it again does not.
        m_coordinator->openCapture(a.id());
        m_coordinator->openCapture(a.id());
        QCOMPARE(persisted.count(), 1);
        // Moving from a to b stores a, so the count goes from 1 to 2; b itself goes on waiting.
        m_coordinator->openCapture(b.id());
        QCOMPARE(persisted.count(), 2);
        // The analysis ended for b.
        m_coordinator->continueCapturePersist(b);
        QCOMPARE(persisted.count(), 3);
        QVERIFY(m_store->pendingCaptures().isEmpty());

        m_coordinator->addCapturedImage(still(QStringLiteral("c.jpg")), "OS", "L", QStringLiteral("meibo"));
        // The first flush has c to store and returns true; the second finds nothing waiting and
        // returns false.
        QVERIFY(m_coordinator->flushDeferredMeiboPersists());
        QCOMPARE(persisted.count(), 4);
        QVERIFY(!m_coordinator->flushDeferredMeiboPersists());
        // The four items are the result and the stills a, b and c.
        QCOMPARE(itemsOf(exam.id()).size(), 4);

        // Without the library a meibo still is stored at once.
        setLibraryPresent(false);
        m_coordinator->addCapturedImage(still(QStringLiteral("d.jpg")), "OS", "L", QStringLiteral("meibo"));
        QCOMPARE(persisted.count(), 5);
    }

    // Qt Test finds these rows by the test's name with _data at the end and runs the test once for
    // each. An empty line means that no capture line may appear in the log.
    void onlyDeviceCapturesAreLoggedAsCaptures_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<QString>("line");
        QTest::newRow("still") << "still" << "Captured image with Nimbrel";
        QTest::newRow("video") << "video" << "Recorded video with Nimbrel";
        QTest::newRow("analysis result") << "result" << "";
        QTest::newRow("annotated copy") << "annotated" << "";
        QTest::newRow("spoken note") << "note" << "";
    }

    // The user log says "Captured image" or "Recorded video" only for what a
    // device took; a result, an annotated copy or a note has its own lines.
    void onlyDeviceCapturesAreLoggedAsCaptures()
    {
        QFETCH(QString, kind);
        QFETCH(QString, line);
        m_coordinator->startPatientLiveStream(m_patient);
        QSignalSpy persisted(m_coordinator.get(), &CaptureCoordinator::captureItemPersisted);
        const QString folder = captureSessionDir(m_store->sessionId());
        QString parentId;
        // A result needs a stored parent, so one is captured first. takeFirst() also empties the
        // spy again, which lets the wait further down expect one item whatever the kind.
        if (kind == QLatin1String("result")) {
            m_coordinator->addCapturedImage(still(QStringLiteral("p.jpg")), "OD", "L");
            QTRY_COMPARE(persisted.count(), 1);
            parentId = persisted.takeFirst().at(0).value<ExamItemEntity>().id();
        }
        // Taken after the parent was stored, so the parent's own Captured image line is left out
        // of the count.
        const qsizetype logBefore = userLog().size();
        if (kind == QLatin1String("still")) {
            m_coordinator->addCapturedImage(still(QStringLiteral("a.jpg")), "OD", "L");
        } else if (kind == QLatin1String("video")) {
            QVERIFY(writeFile(folder + QStringLiteral("/videos/v.mp4"), "mp4 bytes"));
            m_coordinator->addRecordedVideo(folder + QStringLiteral("/videos/v.mp4"), "OD", "L");
        } else if (kind == QLatin1String("result")) {
            m_coordinator->addCapturedMeiboResultImage({still(QStringLiteral("r.jpg"))}, "OD", "L", "meibo",
                                                       parentId, 20, 1);
        } else if (kind == QLatin1String("annotated")) {
            m_coordinator->addAnnotatedImage(still(QStringLiteral("aE.jpg")), "OD", "L", QString());
        } else {
            QVERIFY(writeFile(folder + QStringLiteral("/audios/n.wav"), QByteArray(64, '\0')));
            m_coordinator->addCapturedAudio(folder + QStringLiteral("/audios/n.wav"));
        }
        QTRY_COMPARE(persisted.count(), 1);
        QStringList captureLines;
        for (const QString& logLine : userLog().mid(logBefore)) {
            if (logLine.contains(QLatin1String("Captured image with")) || logLine.contains(QLatin1String("Recorded video with")))
                captureLines << logLine;
        }
        // A result, a copy or a note may write other lines; what is checked is that none of them
        // speaks of a capture.
        if (line.isEmpty()) {
            QVERIFY2(captureLines.isEmpty(), qPrintable(captureLines.join(QLatin1Char('\n'))));
        } else {
            QCOMPARE(captureLines.size(), 1);
            QVERIFY(logged(line, QStringLiteral("Success")));
        }
    }

    // An annotated copy of a meibography still, in a session whose stills
    // are all meibography (the exam is the meibography camera's) and with
    // the gland analysis installed: stored at once with its source's eye,
    // eyelid and capture time, not as a still waiting for the analysis.
    void annotatedCopyIsStoredAsDrawnOnItsSource()
    {
        ExamEntity exam = existingExam();
        exam.setDevice(QStringLiteral("Orvanta"));
        m_coordinator->startExistingExamCapture(m_patient, exam);
        setLibraryPresent(true);
        QSignalSpy persisted(m_coordinator.get(), &CaptureCoordinator::captureItemPersisted);
        const QString sourceTime = QStringLiteral("2026-03-04T10:11:12.345");
        m_coordinator->addAnnotatedImage(still(QStringLiteral("04032026101112345ORXRUE.jpg")), "OD", "U", sourceTime);
        QTRY_COMPARE(persisted.count(), 1);
        const ExamItemEntity stored = persisted.at(0).at(0).value<ExamItemEntity>();
        QCOMPARE(stored.oculus(), QStringLiteral("OD"));
        QCOMPARE(stored.eyelid(), QStringLiteral("U"));
        // The mode stays empty, and the flush below finds nothing waiting, so the copy did not
        // join the stills held for the analysis.
        QCOMPARE(stored.imageMode(), QString());
        QCOMPARE(stored.createdAt(), sourceTime);
        QVERIFY(!m_coordinator->flushDeferredMeiboPersists());
        // Its tile carries the eyelid mark, with no analysis to offer.
        const CommonExamListMediaCapabilities caps =
            mediaItemCapabilities(toCommonExamListMediaItem(stored, QStringLiteral("Orvanta")));
        QVERIFY(caps.eyelidApplies);
        QVERIFY(!caps.analysisApplies);
    }

    void orvantaStillsAreMeibo()
    {
        ExamEntity exam = existingExam();
        // The device is changed on the entity alone, without saving it. Lower case and the spaces
        // around the name do not keep the log line from reading Orvanta.
        exam.setDevice(QStringLiteral(" orvanta "));
        m_coordinator->startExistingExamCapture(m_patient, exam);
        QSignalSpy persisted(m_coordinator.get(), &CaptureCoordinator::captureItemPersisted);
        m_coordinator->addCapturedImage(still(QStringLiteral("o.jpg")), "OD", "L", QStringLiteral("slit"));
        // The library is absent in this test, so the still is stored at once.
        QCOMPARE(persisted.count(), 1);
        QVERIFY(logged(QStringLiteral("Captured image with Orvanta"), QStringLiteral("Success")));
    }

    void resultImagesMadeInOneMillisecond()
    {
        // The clock is set to a fixed moment so that the file names can be worked out. Day, month,
        // year, hour, minute, second and millisecond run together: 15 03 2025 09 05 07 042,
        // followed by NMBRL.
        tessara::test::ManualClock clock(QDateTime(QDate(2025, 3, 15), QTime(9, 5, 7, 42)));
        m_coordinator->startQuickCapture();
        const QString source = m_dir->path() + QStringLiteral("/result.jpg");
        QVERIFY(writeFile(source, "rendered"));
        m_coordinator->addCapturedImage(still(QStringLiteral("parent.jpg")), "OD", "L", QStringLiteral("meibo"));
        const QString parent = m_store->pendingCaptures().first().id();
        m_coordinator->addCapturedMeiboResultImage({source}, "OD", "L", "meibo", parent, 10, 1);
        m_coordinator->addCapturedMeiboResultImage({source}, "OD", "L", "meibo", parent, 10, 1);
        // The two newest entries are the results, the later one first; the parent is the third.
        const QList<CaptureEntity> pending = m_store->pendingCaptures().mid(0, 2);
        QVERIFY2(m_store->pendingCaptures().size() == 3, qPrintable(m_store->captureState().message));
        const QString images = toCaptureRelativePath(captureSessionDir(m_store->sessionId()) + "/images") + "/";
        QCOMPARE(pending.at(1).filePath(), images + QStringLiteral("15032025090507042NMBRL.jpg"));
        // The name with 042 is taken by the first result, so the second moves on by one
        // millisecond to 043. Without that step both records would point at the same file.
        QCOMPARE(pending.at(0).filePath(), images + QStringLiteral("15032025090507043NMBRL.jpg"));
        QVERIFY(pending.at(0).isMeiboResult());
        QCOMPARE(pending.at(0).dropoutGrade(), 1);
        QCOMPARE(pending.at(0).resultRenderVersion(), 2);
        // The export was copied and not moved; removing it is left to the caller.
        QVERIFY(QFileInfo::exists(source));
    }

    // An export that cannot be copied into the session is not recorded: the
    // record would point at a scratch file its caller removes.
    void resultImageThatCannotBeCopiedIsNotRecorded()
    {
        m_coordinator->startQuickCapture();
        m_coordinator->addCapturedImage(still(QStringLiteral("parent.jpg")), "OD", "L", QStringLiteral("meibo"));
        QCOMPARE(m_store->pendingCaptures().size(), 1);
        const QString parent = m_store->pendingCaptures().first().id();
        // Neither this file nor its folder was created, so the copy has to fail.
        const QString missing = m_dir->path() + QStringLiteral("/export/gone.jpg");
        int answers = 0;
        bool outcome = true;
        // Counting the answers shows that the caller hears back exactly once, also on failure.
        m_coordinator->addCapturedMeiboResultImage({missing}, "OD", "L", "meibo", parent, 10, 1, [&](bool ok) {
            ++answers;
            outcome = ok;
        });
        QCOMPARE(answers, 1);
        QVERIFY(!outcome);
        QCOMPARE(m_store->pendingCaptures().size(), 1);
        QCOMPARE(m_store->pendingCaptures().first().id(), parent);
    }

    // The file is removed before the capture is handed over, so storing it fails. The still stays
    // in the list without an exam id, and the session counts as having unsaved content.
    void failedStoreKeepsTheCapturePending()
    {
        const ExamEntity exam = existingExam();
        m_coordinator->startExistingExamCapture(m_patient, exam);
        const QString path = still(QStringLiteral("gone.jpg"));
        QVERIFY(QFile::remove(path));
        m_coordinator->addCapturedImage(path, "OD", "L", QString());
        QCOMPARE(m_store->pendingCaptures().size(), 1);
        QVERIFY(m_store->pendingCaptures().first().examId().isEmpty());
        QVERIFY(m_store->persistFailed());
        QCOMPARE(m_store->captureState().message, QStringLiteral("Failed to save capture"));
        QVERIFY(logged(QStringLiteral("Failed to capture image"), QStringLiteral("Failed")));
        QVERIFY(m_store->hasUnsavedContent());
    }

    void recordingThatCouldNotBeStoredIsNamedNotKept()
    {
        // The recorder removes a video the full disk cut short; what was
        // stored before stays, and nothing is offered that is not on disk.
        const ExamEntity exam = existingExam();
        m_coordinator->startExistingExamCapture(m_patient, exam);
        m_coordinator->addCapturedImage(still(QStringLiteral("before.jpg")), "OD", "L", QString());
        QCOMPARE(itemsOf(exam.id()).size(), 1);
        // This path is named but no file is written there, which is how a removed recording looks
        // to the coordinator.
        const QString gone = captureSessionDir(m_store->sessionId()) + QStringLiteral("/videos/cut.mp4");
        m_coordinator->addRecordedVideo(gone, QStringLiteral("OD"), QStringLiteral("L"));
        QCOMPARE(m_store->captureState().message,
                 QStringLiteral("The video could not be stored. Free some disk space and record it again."));
        QVERIFY(m_store->pendingCaptures().isEmpty());
        // Unlike a still that failed to store, the missing video is not kept as pending and does
        // not set the failed flag; the message is what tells the user.
        QVERIFY(!m_store->persistFailed());
        QCOMPARE(itemsOf(exam.id()).size(), 1);

        // With room again the next video goes in.
        const QString video = captureSessionDir(m_store->sessionId()) + QStringLiteral("/videos/ok.mp4");
        QVERIFY(writeFile(video, QByteArray(1024, 'v')));
        m_coordinator->addRecordedVideo(video, QStringLiteral("OD"), QStringLiteral("L"));
        // The count goes from 1 to 2, so the earlier failure does not block the session.
        QCOMPARE(itemsOf(exam.id()).size(), 2);
    }

    void lateralityAndTbut()
    {
        m_coordinator->startQuickCapture();
        m_coordinator->addCapturedImage(still(QStringLiteral("a.jpg")), QStringLiteral("OD"), QStringLiteral("L"));
        const QString id = m_store->pendingCaptures().first().id();
        // Both calls are refused as a whole: the first for the lower-case eye, the second for the
        // unknown eyelid, even though its eye is valid. The eye therefore stays OD.
        m_coordinator->updateCaptureMetadata(id, QStringLiteral("os"), QStringLiteral("L"));
        m_coordinator->updateCaptureMetadata(id, QStringLiteral("OS"), QStringLiteral("X"));
        QCOMPARE(m_store->pendingCaptures().first().oculus(), QStringLiteral("OD"));
        m_coordinator->updateCaptureMetadata(id, QStringLiteral("OS"), QStringLiteral("U"));
        QCOMPARE(m_store->pendingCaptures().first().oculus(), QStringLiteral("OS"));
        QCOMPARE(m_store->pendingCaptures().first().eyelid(), QStringLiteral("U"));
        // The change reaches the database row as well as the list, and eye and eyelid get a log
        // line each.
        QCOMPARE(CaptureDao::instance().findById(id).oculus(), QStringLiteral("OS"));
        QVERIFY(logged(QStringLiteral("Changed media laterality"), QStringLiteral("Success")));
        QVERIFY(logged(QStringLiteral("Changed media eyelid classification"), QStringLiteral("Success")));

        // Zero and negative values are ignored: nothing is stored and nothing is logged.
        m_coordinator->recordTbutForCapture(id, 0, QStringLiteral("2025-03-15 09:05:07"));
        m_coordinator->recordTbutForCapture(id, -4, QStringLiteral("2025-03-15 09:05:07"));
        QCOMPARE(m_store->pendingCaptures().first().tbut(), qint64(0));
        // The log is shared by the whole run, so this check holds as long as no test before it
        // saves a TBUT.
        QVERIFY(!logged(QStringLiteral("Saved TBUT result"), QStringLiteral("Success")));
        m_coordinator->recordTbutForCapture(id, 7000, QStringLiteral("2025-03-15 09:05:07"));
        QCOMPARE(m_store->pendingCaptures().first().tbut(), qint64(7000));
        QCOMPARE(CaptureDao::instance().findById(id).tbut(), qint64(7000));
        QVERIFY(logged(QStringLiteral("Saved TBUT result"), QStringLiteral("Success")));

        // Items already in the exam go to the exam module.
        CaptureEntity mirror;
        mirror.setId(QStringLiteral("mirror-2"));
        // The exam need not exist: having an exam id is enough for both changes to go out by
        // signal.
        mirror.setExamId(QStringLiteral("e"));
        mirror.setOculus(QStringLiteral("OD"));
        m_store->addPendingCapture(mirror);
        QSignalSpy metadata(m_coordinator.get(), &CaptureCoordinator::examItemMetadataUpdateRequested);
        QSignalSpy tbut(m_coordinator.get(), &CaptureCoordinator::examItemTbutUpdateRequested);
        m_coordinator->updateCaptureMetadata(QStringLiteral("mirror-2"), QStringLiteral("OS"), QString());
        m_coordinator->recordTbutForCapture(QStringLiteral("mirror-2"), 3000, QStringLiteral("t"));
        QCOMPARE(metadata.count(), 1);
        QCOMPARE(tbut.count(), 1);
        QCOMPARE(tbut.first().at(1).toLongLong(), qint64(3000));
    }

    // A sink belongs to the session it was made in. The recording ends after another session has
    // started, and has to land in the exam of the first.
    void recordingSinkKeepsItsSession()
    {
        const ExamEntity examA = existingExam();
        m_coordinator->startExistingExamCapture(m_patient, examA);
        const QString sessionA = m_store->sessionId();
        const auto sink = m_coordinator->createAudioRecordingSink();
        QVERIFY(bool(sink));
        const ExamEntity examB = existingExam();
        m_coordinator->startExistingExamCapture(m_patient, examB);
        const QString wav = captureSessionDir(sessionA) + QStringLiteral("/audios/note.wav");
        QVERIFY(writeFile(wav, QByteArray(512, '\0')));
        sink(wav);
        QCOMPARE(itemsOf(examA.id()).size(), 1);
        // Nothing of the recording shows up in session B, neither in its exam nor among its
        // pending captures.
        QVERIFY(itemsOf(examB.id()).isEmpty());
        QVERIFY(m_store->pendingCaptures().isEmpty());

        // Without a session there is no sink.
        m_store->clearLaunchContext();
        // The returned sink is empty, so a caller has to test it before using it.
        QVERIFY(!m_coordinator->createAudioRecordingSink());
    }

    // Checks both cases: with a patient, the first description creates the exam and goes out by
    // signal for storing, while a quick capture has no patient and keeps the description and the
    // recording in the session.
    void descriptionAndAudioFollowTheExam()
    {
        m_coordinator->startPatientLiveStream(m_patient);
        QSignalSpy description(m_coordinator.get(), &CaptureCoordinator::sessionDescriptionPersistRequested);
        QSignalSpy audio(m_coordinator.get(), &CaptureCoordinator::sessionAudioPersistRequested);
        QSignalSpy ready(m_coordinator.get(), &CaptureCoordinator::targetExamReady);
        // An older draft is put in first to show that it is cleared once the new text has been
        // handed on.
        m_store->setPendingDescription(QStringLiteral("old"));
        m_coordinator->persistSessionDescription(QStringLiteral("dry eye"));
        QCOMPARE(ready.count(), 1);
        QCOMPARE(description.count(), 1);
        QCOMPARE(description.first().at(0).toString(), ExamService::captureExamId(m_store->sessionId()));
        QCOMPARE(description.first().at(1).toString(), QStringLiteral("dry eye"));
        QVERIFY(m_store->pendingDescription().isEmpty());
        // What was stored stays the exam's conclusion for the session.
        QCOMPARE(m_store->targetExam().diagnosis(), QStringLiteral("dry eye"));
        m_coordinator->persistSessionAudio(QStringLiteral("/x/note.wav"));
        QCOMPARE(audio.count(), 1);

        // A quick capture has no exam: both stay with the session.
        m_coordinator->startQuickCapture();
        m_coordinator->persistSessionDescription(QStringLiteral("later"));
        QCOMPARE(description.count(), 1);
        QCOMPARE(m_store->pendingDescription(), QStringLiteral("later"));
        QVERIFY(m_store->persistFailed());
        QCOMPARE(m_store->captureState().message, QStringLiteral("Failed to prepare exam for description."));
        const QString wav = captureSessionDir(m_store->sessionId()) + QStringLiteral("/audios/a.wav");
        QVERIFY(writeFile(wav, QByteArray(64, '\0')));
        // The recording becomes a pending capture of the session and sends no signal, so the audio
        // count stays at 1.
        m_coordinator->persistSessionAudio(wav);
        QCOMPARE(audio.count(), 1);
        QCOMPARE(m_store->pendingCaptures().size(), 1);
    }

    // The patient service may answer after the server; the session saved is
    // the one shown when the save began, and a session started meanwhile
    // stays as it is.
    void newPatientSaveKeepsItsSession()
    {
        m_coordinator->startQuickCapture();
        const QString sessionA = m_store->sessionId();
        m_coordinator->addCapturedImage(still(QStringLiteral("a.jpg")));
        QSignalSpy saved(m_coordinator.get(), &CaptureCoordinator::captureSavedToExam);
        PatientEntity fresh = patient(QStringLiteral("CC-NEW"), QStringLiteral("Nia"), QStringLiteral("New"));
        // The call returns while the data source still holds the patient request, so the store
        // shows busy here.
        m_coordinator->saveQuickCaptureToNewPatient(fresh);
        QCOMPARE(m_store->captureState().busy, quint8(1));

        m_coordinator->startQuickCapture();
        const QString sessionB = m_store->sessionId();
        m_coordinator->addCapturedImage(still(QStringLiteral("b.jpg")));
        // Released, the patient service itself may still answer later (it
        // writes to the server when the engine counts as online).
        QVERIFY(m_source->release());
        QTRY_COMPARE_WITH_TIMEOUT(saved.count(), 1, 10000);
        const ExamEntity exam = saved.first().at(1).value<ExamEntity>();
        // The save goes by the session it began with; had it read the current one, the exam id
        // would come from session B.
        QCOMPARE(exam.id(), ExamService::captureExamId(sessionA));
        QCOMPARE(itemsOf(exam.id()).size(), 1);
        QVERIFY(!QFileInfo::exists(captureSessionDir(sessionA)));
        // Session B is untouched: still shown, its capture pending, not filed.
        QCOMPARE(m_store->sessionId(), sessionB);
        QCOMPARE(m_store->pendingCaptures().size(), 1);
        QCOMPARE(m_store->captureState(), CaptureState());
        QVERIFY(QFileInfo::exists(captureSessionDir(sessionB)));
        QVERIFY(itemsOf(ExamService::captureExamId(sessionB)).isEmpty());
    }
};

TESSARA_TEST_MAIN(TestCaptureCoordinator)
#include "test_capture_coordinator.moc"
