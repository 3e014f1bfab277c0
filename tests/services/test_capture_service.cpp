// The capture media store on real files and a real migrated cache: verified
// copies into a storage root that roll back unless committed, and capture
// sessions turned into exam items.

#include "database/ClinicalFixture.h"

#include "app/AppSettings.h"
#include "database/CaptureDao.h"
#include "services/CaptureService.h"
#include "services/ExamService.h"
#include "services/MediaCopyBatch.h"

#include "support/TestMain.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QtEndian>

#include <memory>

using namespace clinicalfixture;

namespace {

// Copies files into a storage root through a MediaCopyBatch, then stores capture sessions in the
// cache and turns them into exam items, checking rows and files after each step. The import tests
// call importMediaFile on a batch over m_root. The session tests create captures with newCapture,
// get an exam from examFor and go on through commitSessionToExam, moveCaptureToExam or
// buildExamItemFiles, where the capture's id becomes the item's id. Capture files lie below
// tempPath and the exam copies below cacheRootPath; init empties both, so tests do not see each
// other's files. examFor needs the patient that init creates.
bool writeFile(const QString& path, const QByteArray& bytes)
{
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile file(path);
    // A short write counts as a failure. The file is closed on return, so the caller can read it
    // back at once.
    return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size();
}

QByteArray readFile(const QString& path)
{
    QFile file(path);
    // A missing file and an empty one both give an empty array, so comparisons need expected bytes
    // that are not empty.
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// Bytes that differ from chunk to chunk, so a dropped or repeated chunk
// shows.
QByteArray patterned(qint64 size, char seed)
{
    // The array starts with undefined content; the loop writes each byte.
    QByteArray bytes(size, Qt::Uninitialized);
    // The last term sets the chunks apart. Since 1048576 * 31 is a multiple of 256, the first two
    // terms alone would repeat in each chunk: with seed 7, byte 0 is 7 and byte 1048576 would be 7
    // again, but the division adds 1 and makes it 8.
    for (qint64 i = 0; i < size; ++i)
        bytes[i] = char((i * 31 + seed + i / 1048576) & 0xff);
    return bytes;
}

QStringList temporaryLeftovers(const QString& root)
{
    QStringList found;
    // The temporary names begin with a dot, so without QDir::Hidden the list would stay empty even
    // when files are left behind.
    QDirIterator it(root, {QStringLiteral(".tessara-media-*")}, QDir::Files | QDir::Hidden,
                    QDirIterator::Subdirectories);
    while (it.hasNext())
        found << it.next();
    return found;
}

// The form a capture row stores, relative to the temp folder: a.jpg becomes
// clinic/capture/images/a.jpg. absoluteCapture gives the place of the file on disk.
QString capturePath(const QString& name)
{
    return QStringLiteral("clinic/capture/images/") + name;
}

QString absoluteCapture(const QString& relative)
{
    return AppSettings::instance().tempPath() + QLatin1Char('/') + relative;
}

}  // namespace

class TestCaptureService : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void importCopiesThroughVerifiedTemporary();
    void uncommittedBatchRemovesItsCopies();
    void existingDestinationWithSameContentIsKept();
    void existingDestinationWithOtherContentIsLeftUntouched();
    void refusedTargets_data();
    void refusedTargets();
    void refusedSources_data();
    void refusedSources();
    void linkedFolderOutOfRootIsRefused();
    void sourceThatReadsShortIsRefused();
    void sha256KnownAnswer();
    void captureFolder_data();
    void captureFolder();

    void sessionOfThreeBecomesThreeItems();
    void missingFileFailsCommitAndRepeatSucceeds();
    void interruptedSessionsAreStoredOrOffered();
    void cutOffRecordingsAreNamed();
    void resultIsBuiltAfterItsParentWithRenderSource();
    void resultOfResultIsRefused();
    void takenItemIdentityRemovesTheCopy();
    void cleanupNeverDeletesOutsideTheCaptureStore_data();
    void cleanupNeverDeletesOutsideTheCaptureStore();

private:
    QString newCapture(const QString& session, const QString& relative, const QByteArray& bytes,
                       bool writeTheFile = true);
    QString examFor(const QString& session);

    // Held by pointer so that init can make a new folder for each test and cleanup can remove it.
    std::unique_ptr<QTemporaryDir> m_dir;
    QString m_root;
    QString m_patientId;
};

void TestCaptureService::init()
{
    m_dir = std::make_unique<QTemporaryDir>();
    QVERIFY(m_dir->isValid());
    // The root lies one level below the test folder, so a target that climbs out of it by one step
    // lands in m_dir, where refusedTargets can look for it.
    m_root = m_dir->path() + QStringLiteral("/root");
    QVERIFY(QDir().mkpath(m_root));
    QVERIFY(cachefixture::openMigratedCache(m_dir->path()));
    // Set before the patient is created and undone in cleanup.
    setContext();
    m_patientId = createPatient(QStringLiteral("C-1"));
    QVERIFY(!m_patientId.isEmpty());
    // recoverInterruptedSessions looks at files in the capture store, so recordings left by an
    // earlier test would change its result.
    QDir(AppSettings::instance().tempPath()).removeRecursively();
    QDir(AppSettings::instance().cacheRootPath()).removeRecursively();
}

void TestCaptureService::cleanup()
{
    // The cache file lies in m_dir, so the database is closed before the folder is removed.
    db().close();
    SyncRegistryStore::instance().setContext(0, QString());
    m_dir.reset();
}

void TestCaptureService::importCopiesThroughVerifiedTemporary()
{
    // Three chunks of the copy loop, the last one short.
    const QByteArray bytes = patterned(2 * 1048576 + 4321, 7);
    const QString source = m_dir->path() + QStringLiteral("/source.jpg");
    QVERIFY(writeFile(source, bytes));
    const QString destination = m_root + QStringLiteral("/E1/Image/copy.jpg");
    {
        // The inner block ends the batch before the checks, so they see what remains after its
        // destructor has run.
        MediaCopyBatch batch(m_root);
        QVERIFY(CaptureService::importMediaFile(batch, source, QStringLiteral("E1/Image/copy.jpg")));
        QCOMPARE(batch.createdFiles(), QStringList{destination});
        // Without the commit the destructor would take the copy away again, as
        // uncommittedBatchRemovesItsCopies shows.
        batch.commit();
    }
    QCOMPARE(readFile(destination), bytes);
    QCOMPARE(temporaryLeftovers(m_root), QStringList());
}

void TestCaptureService::uncommittedBatchRemovesItsCopies()
{
    const QString source = m_dir->path() + QStringLiteral("/a.mp4");
    QVERIFY(writeFile(source, patterned(5000, 1)));
    {
        MediaCopyBatch batch(m_root);
        QVERIFY(CaptureService::importMediaFile(batch, source, QStringLiteral("E1/Video/a.mp4")));
        QVERIFY(CaptureService::importMediaFile(batch, source, QStringLiteral("E1/Video/b.mp4")));
        // The copies have their final names before any commit; the commit decides only whether
        // they stay.
        QVERIFY(QFile::exists(m_root + QStringLiteral("/E1/Video/a.mp4")));
    }
    QVERIFY(!QFile::exists(m_root + QStringLiteral("/E1/Video/a.mp4")));
    QVERIFY(!QFile::exists(m_root + QStringLiteral("/E1/Video/b.mp4")));
    // Rolling back removes the copies, not the source they came from.
    QVERIFY(QFile::exists(source));
}

void TestCaptureService::existingDestinationWithSameContentIsKept()
{
    const QByteArray bytes = patterned(3000, 2);
    const QString source = m_dir->path() + QStringLiteral("/same.jpg");
    const QString destination = m_root + QStringLiteral("/E1/Image/same.jpg");
    QVERIFY(writeFile(source, bytes));
    QVERIFY(writeFile(destination, bytes));
    {
        MediaCopyBatch batch(m_root);
        QVERIFY(CaptureService::importMediaFile(batch, source, QStringLiteral("E1/Image/same.jpg")));
        // The import succeeds but records nothing, because it found the same bytes in place. This
        // batch is left uncommitted on purpose.
        QVERIFY(batch.createdFiles().isEmpty());
    }
    // Not the batch's file, so not the batch's to remove.
    QCOMPARE(readFile(destination), bytes);
}

void TestCaptureService::existingDestinationWithOtherContentIsLeftUntouched()
{
    const QString source = m_dir->path() + QStringLiteral("/new.jpg");
    const QString destination = m_root + QStringLiteral("/E1/Image/taken.jpg");
    QVERIFY(writeFile(source, patterned(3000, 3)));
    // Same length as the source but another seed, so every byte differs by one: comparing sizes
    // would not tell the two files apart, comparing content does.
    const QByteArray old = patterned(3000, 4);
    QVERIFY(writeFile(destination, old));
    {
        MediaCopyBatch batch(m_root);
        QVERIFY(!CaptureService::importMediaFile(batch, source, QStringLiteral("E1/Image/taken.jpg")));
        QVERIFY(batch.createdFiles().isEmpty());
    }
    QCOMPARE(readFile(destination), old);
    QCOMPARE(temporaryLeftovers(m_root), QStringList());
}

void TestCaptureService::refusedTargets_data()
{
    QTest::addColumn<QString>("target");
    QTest::newRow("empty") << QString();
    QTest::newRow("parent of root") << QStringLiteral("../outside.jpg");
    // The path begins inside the root: E1, back to the root, then one step further up, so it ends
    // as outside.jpg in the test folder. Looking just at how the path starts would miss it.
    QTest::newRow("climbs out midway") << QStringLiteral("E1/../../outside.jpg");
    QTest::newRow("absolute") << QStringLiteral("/tmp/tessara-absolute-target.jpg");
    // It does not leave the root, but it names the folder itself and not a file in it.
    QTest::newRow("root itself") << QStringLiteral(".");
    // File names are exact here: a folder beside the root whose name differs
    // only in case is outside it.
    QTest::newRow("case variant of the root") << QStringLiteral("../ROOT/outside.jpg");
    QTest::newRow("below a case variant of the root") << QStringLiteral("../Root/sub/outside.jpg");
}

void TestCaptureService::refusedTargets()
{
    QFETCH(QString, target);
    const QString source = m_dir->path() + QStringLiteral("/s.jpg");
    QVERIFY(writeFile(source, patterned(100, 5)));
    MediaCopyBatch batch(m_root);
    QVERIFY(!CaptureService::importMediaFile(batch, source, target));
    QVERIFY(batch.createdFiles().isEmpty());
    // This is where the first two climbing targets would have been written.
    QVERIFY(!QFile::exists(m_dir->path() + QStringLiteral("/outside.jpg")));
    QVERIFY(!QFile::exists(QStringLiteral("/tmp/tessara-absolute-target.jpg")));
    // Nothing was made on the way either.
    QVERIFY(!QFileInfo::exists(m_dir->path() + QStringLiteral("/Root")));
    QVERIFY(!QFileInfo::exists(m_dir->path() + QStringLiteral("/ROOT")));
}

void TestCaptureService::refusedSources_data()
{
    QTest::addColumn<QString>("kind");
    QTest::newRow("missing") << QStringLiteral("missing");
    QTest::newRow("empty file") << QStringLiteral("empty");
    QTest::newRow("directory") << QStringLiteral("directory");
}

void TestCaptureService::refusedSources()
{
    QFETCH(QString, kind);
    // For the missing kind nothing is created at this path. The target below is a valid one, so
    // the refusal comes from the source.
    const QString source = m_dir->path() + QStringLiteral("/source-") + kind;
    if (kind == QLatin1String("empty"))
        QVERIFY(writeFile(source, QByteArray()));
    else if (kind == QLatin1String("directory"))
        QVERIFY(QDir().mkpath(source));
    MediaCopyBatch batch(m_root);
    QVERIFY(!CaptureService::importMediaFile(batch, source, QStringLiteral("E1/Image/x.jpg")));
    QVERIFY(!QFile::exists(m_root + QStringLiteral("/E1/Image/x.jpg")));
}

void TestCaptureService::linkedFolderOutOfRootIsRefused()
{
    const QString outside = m_dir->path() + QStringLiteral("/elsewhere");
    QVERIFY(QDir().mkpath(outside));
    // By its text E1/x.jpg stays inside the root; the way out shows only once the link is
    // resolved.
    QVERIFY(QFile::link(outside, m_root + QStringLiteral("/E1")));
    const QString source = m_dir->path() + QStringLiteral("/s.jpg");
    QVERIFY(writeFile(source, patterned(100, 6)));
    MediaCopyBatch batch(m_root);
    QVERIFY(!CaptureService::importMediaFile(batch, source, QStringLiteral("E1/x.jpg")));
    // Folders that do not exist yet below the link are not made through it.
    QVERIFY(!CaptureService::importMediaFile(batch, source, QStringLiteral("E1/new/deeper/x.jpg")));
    // Hidden entries are listed as well, since a temporary copy written through the link would
    // have a name that begins with a dot.
    QVERIFY(QDir(outside).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot).isEmpty());

    // A destination that is itself a link is refused too.
    QVERIFY(QDir().mkpath(m_root + QStringLiteral("/E2")));
    // The link's target holds the same bytes as the source. If links were not checked, the import
    // would take it for an identical destination and succeed.
    QVERIFY(writeFile(outside + QStringLiteral("/target.jpg"), patterned(100, 6)));
    QVERIFY(QFile::link(outside + QStringLiteral("/target.jpg"), m_root + QStringLiteral("/E2/x.jpg")));
    QVERIFY(!CaptureService::importMediaFile(batch, source, QStringLiteral("E2/x.jpg")));
}

void TestCaptureService::sourceThatReadsShortIsRefused()
{
    // A kernel attribute file claims a page of bytes and yields a few: to
    // the copy it is a source that shrank while it was read.
    const QString source = QStringLiteral("/sys/devices/system/cpu/online");
    const QFileInfo info(source);
    // The test needs a file whose reported size is larger than what can be read from it. On a
    // system without one it fails with this message and is not skipped.
    QVERIFY2(info.isFile() && info.size() > readFile(source).size(),
             "no file here whose reported size differs from its content");
    MediaCopyBatch batch(m_root);
    QVERIFY(!CaptureService::importMediaFile(batch, source, QStringLiteral("E1/Image/short.jpg")));
    QVERIFY(!QFile::exists(m_root + QStringLiteral("/E1/Image/short.jpg")));
    // The copy had already begun when the source ran out, so its temporary file must be gone too.
    QCOMPARE(temporaryLeftovers(m_root), QStringList());
}

void TestCaptureService::sha256KnownAnswer()
{
    const QString path = m_dir->path() + QStringLiteral("/abc.txt");
    QVERIFY(writeFile(path, "abc"));
    QByteArray digest;
    QVERIFY(sha256OfFile(path, digest));
    QCOMPARE(digest.toHex(), QByteArray("ba7816bf8f01cfea414140de5dae2223b00361a396177a9cb410ff61f20015ad"));

    const QString empty = m_dir->path() + QStringLiteral("/empty.txt");
    QVERIFY(writeFile(empty, QByteArray()));
    // A failed call must leave the digest argument alone, and an empty file counts as a failure
    // just like a missing one.
    QByteArray untouched("keep");
    QVERIFY(!sha256OfFile(empty, untouched));
    QVERIFY(!sha256OfFile(m_dir->path() + QStringLiteral("/missing"), untouched));
    QCOMPARE(untouched, QByteArray("keep"));
}

void TestCaptureService::captureFolder_data()
{
    // Qt Test calls this function before init, so the expected paths hold only as long as init
    // does not change tempPath.
    const QString temp = AppSettings::instance().tempPath();
    QTest::addColumn<QString>("stored");
    QTest::addColumn<QString>("expected");
    QTest::newRow("empty") << QString() << QString();
    // Backslashes become slashes, and a path in the capture store is placed below the temp folder.
    QTest::newRow("backslashes") << QStringLiteral("clinic\\capture\\images\\a.jpg")
                                 << temp + QStringLiteral("/clinic/capture/images/a.jpg");
    // The capture store is recognised whatever the case, but the spelling of the stored path is
    // kept.
    QTest::newRow("capitals") << QStringLiteral("CLINIC/Capture/videos/b.mp4")
                              << temp + QStringLiteral("/CLINIC/Capture/videos/b.mp4");
    // Not a path of the capture store, so it comes back unchanged.
    QTest::newRow("exam item path") << QStringLiteral("E1/Image/c.jpg") << QStringLiteral("E1/Image/c.jpg");
    // An absolute path stays as it is, even with clinic/capture in it.
    QTest::newRow("absolute") << QStringLiteral("/data/clinic/capture/d.jpg")
                              << QStringLiteral("/data/clinic/capture/d.jpg");
}

void TestCaptureService::captureFolder()
{
    QFETCH(QString, stored);
    QFETCH(QString, expected);
    QCOMPARE(CaptureService::captureFolder(stored), expected);
}

// Returns the id of the stored capture, or an empty string if the file or the row could not be
// written. With writeTheFile false the row names a file that this function does not create, as the
// tests for lost and outside files need.
QString TestCaptureService::newCapture(const QString& session, const QString& relative, const QByteArray& bytes,
                                       bool writeTheFile)
{
    if (writeTheFile && !writeFile(absoluteCapture(relative), bytes))
        return QString();
    CaptureEntity capture;
    capture.setCaptureId(session);
    capture.setFilePath(relative);
    capture.setOculus(QStringLiteral("OD"));
    capture.setEyelid(QStringLiteral("U"));
    capture.setImageMode(QStringLiteral("meibo"));
    // No id is set above, so it is read from the entity after the save.
    return CaptureService::instance().saveCapture(capture) ? capture.id() : QString();
}

QString TestCaptureService::examFor(const QString& session)
{
    QString examId;
    // The callback writes to a local variable and is not waited for, so this counts on the answer
    // coming before the call returns. With no answer the returned id is empty.
    ExamService::instance().ensureExamForCapture(PatientDao::instance().findById(m_patientId), session,
                                                 [&examId](const ExamEntity& exam) { examId = exam.id(); });
    return examId;
}

void TestCaptureService::sessionOfThreeBecomesThreeItems()
{
    const QString session = QStringLiteral("S-three");
    const QByteArray first = patterned(2000, 10);
    const QByteArray second = patterned(2500, 11);
    const QByteArray third = patterned(3000, 12);
    const QString a = newCapture(session, capturePath(QStringLiteral("a.jpg")), first);
    const QString b = newCapture(session, capturePath(QStringLiteral("b.png")), second);
    const QString c = newCapture(session, QStringLiteral("clinic/capture/videos/c.mp4"), third);
    QVERIFY(!a.isEmpty() && !b.isEmpty() && !c.isEmpty());
    // Stored with the session before there is an exam; the commit must carry it over to the exam's
    // diagnosis.
    QVERIFY(CaptureService::instance().setSessionDiagnosis(session, QStringLiteral("dry eye")));
    const QString examId = examFor(session);
    // The exam id can be worked out from the session id alone, so callers can name the exam
    // without a lookup.
    QCOMPARE(examId, ExamService::captureExamId(session));

    QVERIFY(CaptureService::instance().commitSessionToExam(session, examId));

    const QString cacheRoot = AppSettings::instance().cacheRootPath();
    const QList<QPair<QString, QByteArray>> expected{{a, first}, {b, second}, {c, third}};
    for (const auto& [id, bytes] : expected) {
        const ExamItemEntity item = ExamItemDao::instance().findById(id);
        QCOMPARE(item.id(), id);
        QCOMPARE(item.examId(), examId);
        QCOMPARE(item.sourceType(), QStringLiteral("captured"));
        QCOMPARE(item.oculus(), QStringLiteral("OD"));
        // The new item is registered for upload but has not reached the server yet.
        QCOMPARE(registryRow(QStringLiteral("exam_items"), id).syncStatus, QStringLiteral("pending_create"));
        QCOMPARE(readFile(cacheRoot + QLatin1Char('/') + item.itemLocalPath()), bytes);
        const CaptureEntity capture = CaptureDao::instance().findById(id);
        // The capture row is marked as deleted, not removed, so it can still be found and tells
        // which exam it went to.
        QVERIFY(capture.isDeleted());
        QCOMPARE(capture.examId(), examId);
    }
    const ExamItemEntity video = ExamItemDao::instance().findById(c);
    QCOMPARE(video.itemType(), 1);
    // The copy is named after the capture id, so equal file names in two captures do not collide.
    // The original name survives in name().
    QCOMPARE(video.itemLocalPath(), examId + QStringLiteral("/Video/capture-") + c + QStringLiteral(".mp4"));
    QCOMPARE(video.name(), QStringLiteral("c.mp4"));
    QCOMPARE(ExamDao::instance().findById(examId).diagnosis(), QStringLiteral("dry eye"));
    // The session is closed and its capture copies are gone.
    QCOMPARE(count(QStringLiteral("SELECT is_deleted FROM capture_sessions WHERE capture_id = :s"),
                   {{QStringLiteral("s"), session}}),
             1);
    QVERIFY(!QFile::exists(absoluteCapture(capturePath(QStringLiteral("a.jpg")))));
    QVERIFY(!QFile::exists(absoluteCapture(QStringLiteral("clinic/capture/videos/c.mp4"))));
}

// What a program killed in the middle of two captures leaves: a session of an
// exam with a still not yet stored, a quick capture not saved, and the file of
// a recording that was cut off (no capture names it).
void TestCaptureService::interruptedSessionsAreStoredOrOffered()
{
    CaptureService& service = CaptureService::instance();
    const QString examSession = QStringLiteral("S-exam");
    const QString still = newCapture(examSession, QStringLiteral("clinic/capture/S-exam/images/a.jpg"), patterned(900, 1));
    const QString examId = examFor(examSession);
    QVERIFY(!still.isEmpty() && !examId.isEmpty());
    // This note ties the session to its exam. The quick session below has none, so the recovery
    // can just offer it.
    QVERIFY(service.rememberSessionExam(examSession, examId));
    const QString quickSession = QStringLiteral("S-quick");
    const QString first = newCapture(quickSession, QStringLiteral("clinic/capture/S-quick/images/b.jpg"), patterned(800, 2));
    const QString second = newCapture(quickSession, QStringLiteral("clinic/capture/S-quick/images/c.jpg"), patterned(700, 3));
    QVERIFY(!first.isEmpty() && !second.isEmpty());
    // Plain pattern bytes without any MP4 box, written to disk with no capture row that names
    // them.
    const QString cutOff = absoluteCapture(QStringLiteral("clinic/capture/S-exam/videos/d.mp4"));
    QVERIFY(writeFile(cutOff, patterned(5000, 4)));
    // Recordings with the boxes of an MP4: cut off in its media data, ended
    // before its index, and a finished one that this cache does not name (the
    // capture store is shared by every server's cache, so it may be
    // another server's). An unnamed still stays for the same reason.
    const auto box = [](const char* type, const QByteArray& body) {
        QByteArray header(4, '\0');
        // An MP4 box starts with its length as four big-endian bytes, counting the eight header
        // bytes, followed by a four-letter type. The media box of 3000 bytes thus states 3008.
        qToBigEndian<quint32>(quint32(8 + body.size()), header.data());
        return header + QByteArray(type, 4) + body;
    };
    // The length is given because the text holds zero bytes, at which a plain conversion would
    // stop.
    const QByteArray head = box("ftyp", QByteArray("isom\0\0\2\0isomavc1", 16));
    const QByteArray media = box("mdat", patterned(3000, 5));
    const QString truncated = absoluteCapture(QStringLiteral("clinic/capture/S-exam/videos/e.mp4"));
    // The media box states 3008 bytes but 2000 follow, header included, so the data ends inside
    // the box.
    QVERIFY(writeFile(truncated, head + media.left(2000)));
    const QString noIndex = absoluteCapture(QStringLiteral("clinic/capture/S-exam/videos/f.mp4"));
    // Here the media data is complete but there is no moov box, without which an MP4 cannot be
    // played.
    QVERIFY(writeFile(noIndex, head + media));
    const QString finished = absoluteCapture(QStringLiteral("clinic/capture/S-other/videos/g.mp4"));
    QVERIFY(writeFile(finished, head + media + box("moov", patterned(120, 6))));
    const QString otherStill = absoluteCapture(QStringLiteral("clinic/capture/S-other/images/h.jpg"));
    QVERIFY(writeFile(otherStill, patterned(600, 7)));

    const QList<CaptureEntity> offered = service.recoverInterruptedSessions();

    // The exam's still is in the exam, its session closed.
    const ExamItemEntity item = ExamItemDao::instance().findById(still);
    // The still was stored in the exam by the recovery itself; no commit is called in this test.
    QCOMPARE(item.examId(), examId);
    QVERIFY(CaptureDao::instance().findById(still).isDeleted());
    QVERIFY(service.isSessionClosed(examSession));
    // The quick capture is offered with both stills, oldest first, and kept.
    QCOMPARE(offered.size(), 2);
    QCOMPARE(offered.at(0).id(), first);
    QCOMPARE(offered.at(1).id(), second);
    // Offering a session does not close it, so the examiner can still decide about it at a later
    // start.
    QVERIFY(!service.isSessionClosed(quickSession));
    QVERIFY(QFile::exists(absoluteCapture(QStringLiteral("clinic/capture/S-quick/images/b.jpg"))));
    // The recordings nobody saw as taken are gone; finished files stay.
    QVERIFY(!QFile::exists(cutOff));
    QVERIFY(!QFile::exists(truncated));
    QVERIFY(!QFile::exists(noIndex));
    QVERIFY(QFile::exists(finished));
    QVERIFY(QFile::exists(otherStill));

    // A second start finds the quick capture still waiting, nothing else.
    const QList<CaptureEntity> again = service.recoverInterruptedSessions();
    QCOMPARE(again.size(), 2);
    // The second run must leave the item of the first run in place.
    QCOMPARE(ExamItemDao::instance().findById(still).examId(), examId);
}

// The recordings the recovery removes are named for the examiner, who saw
// their timers run: the patient of the session (noted when the recording
// started, or found through the session's exam; none for a capture without
// patient) and when each started, from its file name.
void TestCaptureService::cutOffRecordingsAreNamed()
{
    CaptureService& service = CaptureService::instance();
    // The text is split after \x18 because a hex escape takes in all hex digits that follow, and
    // the f of ftyp is one. The second header states 0x1000, that is 4096 bytes, but just 1500
    // follow it, so the recording counts as cut off.
    const QByteArray cut = QByteArray("\0\0\0\x18" "ftyp" "isom\0\0\2\0isomavc1", 24) + QByteArray("\0\0\x10\0" "mdat", 8)
                           + patterned(1500, 9);
    const QString liveSession = QStringLiteral("S-cut-live");
    QVERIFY(service.rememberSessionPatient(liveSession, m_patientId));
    // The first 17 digits are day, month, year, hour, minute, second and milliseconds: 01 05 2026
    // 10 30 00 123 is 1 May 2026, 10:30:00.123. Here the patient is known from the note alone;
    // there is no exam and no capture row.
    const QString live = absoluteCapture(QStringLiteral("clinic/capture/S-cut-live/videos/01052026103000123NMBR.mp4"));
    QVERIFY(writeFile(live, cut));
    const QString examSession = QStringLiteral("S-cut-exam");
    const QString examId = examFor(examSession);
    QVERIFY(!examId.isEmpty());
    // No patient is noted for this session, so the name has to be found through the exam.
    QVERIFY(service.rememberSessionExam(examSession, examId));
    const QString ofExam = absoluteCapture(QStringLiteral("clinic/capture/S-cut-exam/videos/02052026111500000NMBLU.mp4"));
    QVERIFY(writeFile(ofExam, cut));
    // Neither a patient nor an exam is noted here. The recording is still reported, with empty
    // patient fields.
    const QString quick = absoluteCapture(QStringLiteral("clinic/capture/S-cut-quick/videos/03052026120000250NMBR.mp4"));
    QVERIFY(writeFile(quick, cut));

    QList<CaptureService::CutOffRecording> told;
    service.recoverInterruptedSessions(&told);
    QVERIFY(!QFile::exists(live) && !QFile::exists(ofExam) && !QFile::exists(quick));
    QCOMPARE(told.size(), 3);
    // Sorted by start time so that the checks do not depend on the order in which the folders are
    // visited.
    std::sort(told.begin(), told.end(), [](const auto& a, const auto& b) { return a.startedAt < b.startedAt; });
    QCOMPARE(told.at(0).startedAt, QDateTime(QDate(2026, 5, 1), QTime(10, 30, 0, 123)));
    QCOMPARE(told.at(0).patientId, m_patientId);
    QCOMPARE(told.at(0).patientName, QStringLiteral("Ann Lee"));
    QCOMPARE(told.at(0).patientExternalId, QStringLiteral("C-1"));
    QCOMPARE(told.at(1).startedAt, QDateTime(QDate(2026, 5, 2), QTime(11, 15, 0)));
    QCOMPARE(told.at(1).patientId, m_patientId);
    QCOMPARE(told.at(1).patientName, QStringLiteral("Ann Lee"));
    QCOMPARE(told.at(2).startedAt, QDateTime(QDate(2026, 5, 3), QTime(12, 0, 0, 250)));
    QVERIFY(told.at(2).patientId.isEmpty());
    QVERIFY(told.at(2).patientName.isEmpty());

    // Told once: the next start finds nothing more to tell.
    told.clear();
    service.recoverInterruptedSessions(&told);
    QVERIFY(told.isEmpty());
}

void TestCaptureService::missingFileFailsCommitAndRepeatSucceeds()
{
    const QString session = QStringLiteral("S-missing");
    const QString a = newCapture(session, capturePath(QStringLiteral("a.jpg")), patterned(1000, 20));
    const QString lost = capturePath(QStringLiteral("lost.jpg"));
    const QString b = newCapture(session, lost, QByteArray(), false);
    const QString c = newCapture(session, capturePath(QStringLiteral("c.jpg")), patterned(1000, 21));
    QVERIFY(!a.isEmpty() && !b.isEmpty() && !c.isEmpty());
    const QString examId = examFor(session);
    QVERIFY(!examId.isEmpty());

    // One lost file makes the whole commit return false, yet the other two captures are stored.
    // Callers must not read false as nothing done.
    QVERIFY(!CaptureService::instance().commitSessionToExam(session, examId));
    QVERIFY(rowExists(QStringLiteral("exam_items"), a));
    QVERIFY(!rowExists(QStringLiteral("exam_items"), b));
    QVERIFY(rowExists(QStringLiteral("exam_items"), c));
    // The capture without its file stays live and its session open, and that makes the repeat
    // possible.
    QVERIFY(!CaptureDao::instance().findById(b).isDeleted());
    QVERIFY(CaptureDao::instance().isSessionOpen(session));
    // The session still needs its files.
    QVERIFY(QFile::exists(absoluteCapture(capturePath(QStringLiteral("a.jpg")))));

    const QByteArray late = patterned(1500, 22);
    QVERIFY(writeFile(absoluteCapture(lost), late));
    QVERIFY(CaptureService::instance().commitSessionToExam(session, examId));
    const ExamItemEntity item = ExamItemDao::instance().findById(b);
    QCOMPARE(item.examId(), examId);
    QCOMPARE(readFile(AppSettings::instance().cacheRootPath() + QLatin1Char('/') + item.itemLocalPath()), late);
    // Three and not five: the repeat adds the late capture and does not store a and c a second
    // time.
    QCOMPARE(count(QStringLiteral("SELECT COUNT(*) FROM exam_items WHERE exam_id = :e"), {{QStringLiteral("e"), examId}}),
             3);
    QVERIFY(!CaptureDao::instance().isSessionOpen(session));
    // The capture files are removed once the whole session is stored, not item by item.
    QVERIFY(!QFile::exists(absoluteCapture(capturePath(QStringLiteral("a.jpg")))));
}

void TestCaptureService::resultIsBuiltAfterItsParentWithRenderSource()
{
    const QString session = QStringLiteral("S-result");
    const QString parent = newCapture(session, capturePath(QStringLiteral("p.jpg")), patterned(1000, 30));
    QVERIFY(!parent.isEmpty());
    const QByteArray render = patterned(800, 31);
    QVERIFY(writeFile(absoluteCapture(capturePath(QStringLiteral("render.jpg"))), render));
    QVERIFY(writeFile(absoluteCapture(capturePath(QStringLiteral("r.jpg"))), patterned(900, 32)));
    CaptureEntity result;
    result.setCaptureId(session);
    result.setFilePath(capturePath(QStringLiteral("r.jpg")));
    result.setIsMeiboResult(true);
    // The parent is a capture at this point and has no exam item yet; moving the result has to
    // build it first.
    result.setParentCaptureId(parent);
    result.setResultRenderVersion(1);
    result.setEstimatedDropoutPercent(40);
    result.setRenderSourcePath(capturePath(QStringLiteral("render.jpg")));
    QVERIFY(CaptureService::instance().saveCapture(result));
    const QString examId = examFor(session);
    QVERIFY(!examId.isEmpty());
    // Binds the captures of the session to the exam without building items, so the move below
    // starts with none.
    QVERIFY(CaptureDao::instance().attachSessionToExam(session, examId));

    bool ok = false;
    ExamItemEntity item;
    // Only the result is named. The callback runs inside the call, so ok and item can be checked
    // right after it.
    CaptureService::instance().moveCaptureToExam(result.id(), examId, [&](bool success, const ExamItemEntity& moved) {
        ok = success;
        item = moved;
    });
    QVERIFY(ok);
    // The parent's item has the id of its capture, so the link from result to parent needs no
    // translation.
    QCOMPARE(item.parentItemId(), parent);
    QVERIFY(rowExists(QStringLiteral("exam_items"), parent));
    QCOMPARE(item.estimatedDropoutPercent(), 40);
    QCOMPARE(item.renderSourceLocalPath(), examId + QStringLiteral("/image/render-source-") + result.id() + ".jpg");
    // The render source is copied along with the result and must arrive with its bytes unchanged.
    QCOMPARE(readFile(AppSettings::instance().cacheRootPath() + QLatin1Char('/') + item.renderSourceLocalPath()),
             render);

    // A second call finds the item and copies nothing again.
    QSet<QString> inProgress;
    QCOMPARE(CaptureService::instance().buildExamItemFiles(result.id(), examId, inProgress).id(), result.id());
}

void TestCaptureService::resultOfResultIsRefused()
{
    const QString session = QStringLiteral("S-chain");
    const QString image = newCapture(session, capturePath(QStringLiteral("i.jpg")), patterned(500, 40));
    QVERIFY(writeFile(absoluteCapture(capturePath(QStringLiteral("r1.jpg"))), patterned(500, 41)));
    QVERIFY(writeFile(absoluteCapture(capturePath(QStringLiteral("r2.jpg"))), patterned(500, 42)));
    CaptureEntity first;
    first.setCaptureId(session);
    first.setFilePath(capturePath(QStringLiteral("r1.jpg")));
    first.setIsMeiboResult(true);
    first.setParentCaptureId(image);
    // Allowed, because the parent of this first result is an ordinary image.
    QVERIFY(CaptureService::instance().saveCapture(first));
    const QString examId = examFor(session);
    QVERIFY(CaptureDao::instance().attachSessionToExam(session, examId));
    QSet<QString> inProgress;
    // The first result becomes an item without trouble, so the refusal below is due to the second
    // one's parent being a result itself.
    QVERIFY(!CaptureService::instance().buildExamItemFiles(first.id(), examId, inProgress).id().isEmpty());

    // A result computed from a result: the capture store lets it in only
    // while its parent is live, so bind it while the first still is.
    CaptureEntity second;
    second.setCaptureId(session);
    second.setFilePath(capturePath(QStringLiteral("r2.jpg")));
    second.setIsMeiboResult(true);
    second.setParentCaptureId(first.id());
    second.setExamId(examId);
    // The row is inserted directly, past saveCapture, with the fixed id r2 that the checks below
    // look for.
    QVERIFY(db().executeInTransaction(
        QStringLiteral("INSERT INTO captures (id, file_path, capture_id, exam_id, is_meibo_result, parent_capture_id, "
                       "created_at, updated_at) VALUES ('r2', :f, :s, :e, 1, :p, :t, :t)"),
        {{QStringLiteral("f"), second.filePath()},
         {QStringLiteral("s"), session},
         {QStringLiteral("e"), examId},
         {QStringLiteral("p"), first.id()},
         {QStringLiteral("t"), quordb::currentTimestamp()}}));
    QVERIFY(CaptureService::instance().buildExamItemFiles(QStringLiteral("r2"), examId, inProgress).id().isEmpty());
    QVERIFY(!rowExists(QStringLiteral("exam_items"), QStringLiteral("r2")));
    // The refusal must leave no copy in the exam's folder, besides leaving no row.
    QVERIFY(!QFile::exists(AppSettings::instance().cacheRootPath() + QLatin1Char('/') + examId
                           + QStringLiteral("/Image/capture-r2.jpg")));
}

void TestCaptureService::takenItemIdentityRemovesTheCopy()
{
    const QString session = QStringLiteral("S-changed");
    const QString id = newCapture(session, capturePath(QStringLiteral("a.jpg")), patterned(700, 50));
    const QString examId = examFor(session);
    QVERIFY(CaptureDao::instance().attachSessionToExam(session, examId));
    // The item id is taken already: the create refuses and the copy goes.
    QVERIFY(db().executeInTransaction(
        QStringLiteral("INSERT INTO sync_registry (local_id, entity_type, remote_id, sync_status) VALUES (:id, "
                       "'exam_items', 0, 'synced')"),
        {{QStringLiteral("id"), id}}));
    QSet<QString> inProgress;
    QVERIFY(CaptureService::instance().buildExamItemFiles(id, examId, inProgress).id().isEmpty());
    // The failed build leaves the capture live, so it is not lost and can be tried again.
    QVERIFY(!CaptureDao::instance().findById(id).isDeleted());
    QVERIFY(!QFile::exists(AppSettings::instance().cacheRootPath() + QLatin1Char('/') + examId
                           + QStringLiteral("/Image/capture-") + id + QStringLiteral(".jpg")));
}

void TestCaptureService::cleanupNeverDeletesOutsideTheCaptureStore_data()
{
    // Where the user's own file lies; "@" stands for the test folder, "~"
    // for the temp folder.
    QTest::addColumn<QString>("outside");
    QTest::newRow("a folder of its own") << QStringLiteral("@/imported/picked.jpg");
    // Another folder on this system, however alike the name.
    QTest::newRow("case variant of the temp folder") << QStringLiteral("~TEMP/sub/picked.jpg");
    // As text this path starts with the temp folder, yet the parent segment leads out of it. A
    // check of the prefix alone would let the file be deleted.
    QTest::newRow("through a parent segment") << QStringLiteral("~/../imported/picked.jpg");
}

void TestCaptureService::cleanupNeverDeletesOutsideTheCaptureStore()
{
    QFETCH(QString, outside);
    const QString temp = AppSettings::instance().tempPath();
    outside.replace(QLatin1Char('@'), m_dir->path());
    // Replaces the last four characters of the temp path, so it counts on a folder name of four
    // letters: /x/temp becomes /x/TEMP. It must come before the replacement of the bare tilde,
    // which would otherwise turn ~TEMP into /x/tempTEMP.
    outside.replace(QStringLiteral("~TEMP"), temp.left(temp.size() - 4) + QStringLiteral("TEMP"));
    outside.replace(QLatin1Char('~'), temp);
    const QString session = QStringLiteral("S-outside");
    const QString inside = capturePath(QStringLiteral("in.jpg"));
    QVERIFY(!newCapture(session, inside, patterned(600, 60)).isEmpty());
    QVERIFY(writeFile(outside, patterned(600, 61)));
    // The file is written separately above, since newCapture would put it below the temp folder.
    // The row then holds the absolute path.
    QVERIFY(!newCapture(session, outside, QByteArray(), false).isEmpty());
    const QString examId = examFor(session);
    // The commit succeeds with both captures: a file outside the store may be stored in an exam,
    // just not cleaned up afterwards.
    QVERIFY(CaptureService::instance().commitSessionToExam(session, examId));
    // The capture store's copy goes; the user's own file stays.
    QVERIFY(!QFile::exists(absoluteCapture(inside)));
    QVERIFY(QFile::exists(outside));
}

TESSARA_TEST_MAIN(TestCaptureService)
#include "test_capture_service.moc"
