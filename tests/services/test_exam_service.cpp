// The exam service's local half on a real migrated cache and real files:
// local-first writes, the stable exam of a capture session, and how the
// server's exam and media objects are mapped and stored without ever
// overwriting local work the server has not seen.

#include "database/ClinicalFixture.h"

#include "app/AppSettings.h"
#include "database/CaptureDao.h"
#include "services/CaptureService.h"
#include "services/ExamService.h"

#include "support/TestMain.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QSignalSpy>
#include <QTemporaryDir>

#include <memory>

using namespace clinicalfixture;

namespace {

// One timestamp serves as created, updated and exam date in the server objects, and is also the
// value expected when a missing updatedAt falls back to createdAt.
const QString kCreated = QStringLiteral("2024-05-01T10:00:00.000Z");
constexpr qint64 kRemotePatient = 500;

// Creates the parent folders first, since QFile does not. A short write counts as failure, while
// an empty array succeeds (0 bytes written, 0 expected), which lets tests create empty files with
// it.
bool writeFile(const QString& path, const QByteArray& bytes)
{
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size();
}

// Stored item paths are relative to the cache root, so a test must go through here before it
// touches the file on disk.
QString cacheFile(const QString& relative)
{
    return AppSettings::instance().cacheRootPath() + QLatin1Char('/') + relative;
}

// A complete server exam that passes every check as it stands. Tests then remove or change one
// key, so that a refusal can only come from that key.
QJsonObject serverExam(qint64 id, const QJsonArray& images = {}, const QJsonValue& audios = QJsonArray())
{
    return QJsonObject{{QStringLiteral("id"), id},
                       {QStringLiteral("patientId"), kRemotePatient},
                       {QStringLiteral("device"), QStringLiteral("Nimbrel")},
                       {QStringLiteral("diagnosis"), QStringLiteral("from server")},
                       {QStringLiteral("createdAt"), kCreated},
                       {QStringLiteral("updatedAt"), kCreated},
                       {QStringLiteral("examDate"), kCreated},
                       {QStringLiteral("isDeleted"), false},
                       {QStringLiteral("videos"), QJsonArray()},
                       {QStringLiteral("audios"), audios},
                       {QStringLiteral("images"), images}};
}

// The media id and the file id are separate numbers, and both end up in the local path: media 5
// with file 9 is stored under remote-5-9. Tests keep them different so that a swap would show.
QJsonObject serverMedia(qint64 id, qint64 fileId, const QString& name = QStringLiteral("eye.jpg"))
{
    return QJsonObject{{QStringLiteral("id"), id},
                       {QStringLiteral("fileId"), fileId},
                       {QStringLiteral("name"), name},
                       {QStringLiteral("createdAt"), kCreated},
                       {QStringLiteral("storagePath"), QStringLiteral("files/%1").arg(fileId)}};
}

}  // namespace

// Qt Test runs each private slot as a test, except init and cleanup, which it runs around every
// test and every data row. A slot ending in _data supplies the rows for the slot of the same name
// without that ending, so the two must be renamed together.
class TestExamService : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void captureExamIdIsTheVersion5Uuid();
    void ensureExamForCaptureIsStable();
    void ensureExamForCaptureRefusesAmbiguity();
    void addExamItemFromFileCopiesUnderTheCacheRoot();
    void addExamItemFromFileOfTheFileInPlace();
    void addExamItemFromFileRefuses_data();
    void addExamItemFromFileRefuses();
    void metadataUpdateWithEmptyFieldsStillSaves();

    void serverMediaMapping_data();
    void serverMediaMapping();
    void serverFileNamesAreOneSafeComponent_data();
    void serverFileNamesAreOneSafeComponent();
    void detailStoresResultsAfterTheirParents();
    void detailNeedsEveryMediaArray_data();
    void detailNeedsEveryMediaArray();
    void detailWithDeletedMediaStoresNothing();
    void repulledMediaKeepsItsDownloadedFile();
    void unknownSourceTypeKeepsTheLocalOne();
    void pendingLocalWorkIsNotOverwritten();
    void examWithoutCreationTimeIsRefused();

private:
    // Creates an exam that counts as already known to the server under remoteId. Returns an empty
    // string if either the creation or the sync mark fails.
    QString syncedExam(qint64 remoteId);

    // Held by pointer so that init can start each test with a new directory and cleanup can delete
    // it at a chosen moment.
    std::unique_ptr<QTemporaryDir> m_dir;
    QString m_patientId;
    PatientEntity m_patient;
};

// The order matters: the cache must be open before the context is set and rows are created, and
// the patient needs its server id before exams can be applied to it. A QVERIFY that fails here
// returns at once and Qt Test skips the test function.
void TestExamService::init()
{
    m_dir = std::make_unique<QTemporaryDir>();
    QVERIFY(m_dir->isValid());
    QVERIFY(cachefixture::openMigratedCache(m_dir->path()));
    setContext();
    m_patientId = createPatient(QStringLiteral("X-1"));
    QVERIFY(!m_patientId.isEmpty());
    QVERIFY(markSynced(QStringLiteral("patients"), m_patientId, kRemotePatient));
    // Read back only after the sync mark, so the entity reflects the row as the tests will use it.
    m_patient = PatientDao::instance().findById(m_patientId);
    // Files outlive database rows. One left over from an earlier test could make a copy pick
    // another name or satisfy an existence check, so both folders start out absent.
    QDir(AppSettings::instance().cacheRootPath()).removeRecursively();
    QDir(AppSettings::instance().tempPath()).removeRecursively();
}

// The database is closed before the directory goes, because an open file cannot be deleted on
// every platform. The registry context is a singleton's state and would otherwise carry over into
// the next test.
void TestExamService::cleanup()
{
    db().close();
    SyncRegistryStore::instance().setContext(0, QString());
    m_dir.reset();
}

QString TestExamService::syncedExam(qint64 remoteId)
{
    const QString id = createExam(m_patientId);
    return !id.isEmpty() && markSynced(QStringLiteral("exams"), id, remoteId) ? id : QString();
}

// The expected value is fixed on purpose: it comes from an independent UUID implementation, not
// from the code under test. If the namespace, the prefix or the encoding of the name changed, a
// session that already has an exam would derive a different id and get a second one. The 5 that
// opens the third group (5b8f) is the UUID version.
void TestExamService::captureExamIdIsTheVersion5Uuid()
{
    // python3 -c "import uuid; print(uuid.uuid5(uuid.NAMESPACE_DNS, 'tessara:capture-exam:session-42'))"
    QCOMPARE(ExamService::captureExamId(QStringLiteral("session-42")),
             QStringLiteral("89b0a400-060e-5b8f-bf7e-8da1feda3369"));
}

// The id is derived from the session, so a repeated call finds the row of the first call and does
// not insert another. Both results are read straight after the call, so the callback must run
// before ensureExamForCapture returns.
void TestExamService::ensureExamForCaptureIsStable()
{
    ExamEntity first;
    ExamService::instance().ensureExamForCapture(m_patient, QStringLiteral("session-42"),
                                                 [&first](const ExamEntity& exam) { first = exam; });
    QCOMPARE(first.id(), QStringLiteral("89b0a400-060e-5b8f-bf7e-8da1feda3369"));
    QCOMPARE(first.device(), QStringLiteral("Nimbrel"));
    QCOMPARE(first.patientId(), m_patientId);
    // The exam is written locally first and waits for upload. No server answer is involved in
    // getting its id.
    QCOMPARE(registryRow(QStringLiteral("exams"), first.id()).syncStatus, QStringLiteral("pending_create"));

    ExamEntity second;
    ExamService::instance().ensureExamForCapture(m_patient, QStringLiteral("session-42"),
                                                 [&second](const ExamEntity& exam) { second = exam; });
    QCOMPARE(second.id(), first.id());
    QCOMPARE(count(QStringLiteral("SELECT COUNT(*) FROM exams")), 1);
}

void TestExamService::ensureExamForCaptureRefusesAmbiguity()
{
    // The preset text tells a callback that never ran from one that ran with an empty exam. A
    // refusal must still call back, and the empty id is how the caller learns of it.
    const auto ensure = [](const PatientEntity& patient, const QString& session) {
        QString id = QStringLiteral("not called");
        ExamService::instance().ensureExamForCapture(patient, session, [&id](const ExamEntity& exam) { id = exam.id(); });
        return id;
    };
    QVERIFY(!ensure(m_patient, QStringLiteral("S1")).isEmpty());
    // Another patient does not get this session's exam.
    const PatientEntity other = PatientDao::instance().findById(createPatient(QStringLiteral("X-2")));
    // The derived id depends on the session alone, so both patients arrive at the same one for S1.
    // The existing exam belongs to the first patient and must not be handed to the second.
    QCOMPARE(ensure(other, QStringLiteral("S1")), QString());
    // Without this refusal, all captures that lack a session id would share the single exam
    // derived from the empty name.
    QCOMPARE(ensure(m_patient, QString()), QString());

    // The captures name an exam the cache does not hold: nothing is made up.
    QVERIFY(db().executeInTransaction(
        QStringLiteral("INSERT INTO captures (id, file_path, capture_id, exam_id, created_at, updated_at) VALUES "
                       "('c1', 'clinic/capture/images/a.jpg', 'S2', 'gone-exam', :t, :t)"),
        {{QStringLiteral("t"), quordb::currentTimestamp()}}));
    QCOMPARE(ensure(m_patient, QStringLiteral("S2")), QString());
    // Checks the derived id as well: the service must not fall back to creating its own exam when
    // the one named by the captures is absent.
    QVERIFY(!rowExists(QStringLiteral("exams"), ExamService::captureExamId(QStringLiteral("S2"))));

    // A discarded (closed) session gets no exam.
    QVERIFY(CaptureDao::instance().markSessionClosed(QStringLiteral("S3")));
    QCOMPARE(ensure(m_patient, QStringLiteral("S3")), QString());
    // Only the first call, for S1, may have left a row. The four refusals add none.
    QCOMPARE(count(QStringLiteral("SELECT COUNT(*) FROM exams")), 1);
}

// Adding the same source twice must give two items with two files. The first takes the plain name
// and the second gets a unique one, since the plain name is already in use.
void TestExamService::addExamItemFromFileCopiesUnderTheCacheRoot()
{
    const QString examId = createExam(m_patientId);
    const QString source = m_dir->path() + QStringLiteral("/eye.jpg");
    QVERIFY(writeFile(source, "image bytes"));
    QList<ExamItemEntity> items;
    const auto add = [&] {
        ExamService::instance().addExamItemFromFile(examId, source, QString(), QString(), QString(), 0, kCreated,
                                                    [&items](const ExamItemEntity& item) { items << item; });
    };
    add();
    add();
    QCOMPARE(items.size(), 2);
    QCOMPARE(items[0].itemLocalPath(), examId + QStringLiteral("/Image/eye.jpg"));
    // The second copy does not take the first one's place.
    const QString unique = QFileInfo(items[1].itemLocalPath()).fileName();
    // The length is 4 for "eye_", 36 for the unique part and 4 for ".jpg", 44 in total. 36
    // characters is the length of a UUID written with hyphens and without braces.
    QVERIFY2(unique.startsWith(QStringLiteral("eye_")) && unique.endsWith(QStringLiteral(".jpg")) && unique.size() == 44,
             qPrintable(unique));
    // Only the file on disk is renamed. The display name remains that of the source.
    QCOMPARE(items[1].name(), QStringLiteral("eye.jpg"));
    // This call passes no source type, and the item then stores "unknown", not an empty string.
    QCOMPARE(items[1].sourceType(), QStringLiteral("unknown"));
    // The stored relative paths must lead to complete copies under the cache root, and each item
    // waits for its own upload.
    for (const ExamItemEntity& item : items) {
        QFile copy(cacheFile(item.itemLocalPath()));
        QVERIFY(copy.open(QIODevice::ReadOnly));
        QCOMPARE(copy.readAll(), QByteArray("image bytes"));
        QCOMPARE(registryRow(QStringLiteral("exam_items"), item.id()).syncStatus, QStringLiteral("pending_create"));
    }
}

// The source already lies where the item belongs, so it is registered as it is. Copying here would
// leave a second file that no item refers to.
void TestExamService::addExamItemFromFileOfTheFileInPlace()
{
    const QString examId = createExam(m_patientId);
    const QString inPlace = cacheFile(examId + QStringLiteral("/Video/clip.mp4"));
    QVERIFY(writeFile(inPlace, "video"));
    ExamItemEntity item;
    ExamService::instance().addExamItemFromFile(examId, inPlace, QString(), QString(), QString(), 0, kCreated,
                                                QString(), -1, QStringLiteral(" Imported "),
                                                [&item](const ExamItemEntity& added) { item = added; });
    QCOMPARE(item.itemLocalPath(), examId + QStringLiteral("/Video/clip.mp4"));
    // No argument of the call says that this is a video (type 1), so the type has to come from the
    // file itself.
    QCOMPARE(item.itemType(), 1);
    // Source types are stored trimmed and in lower case: " Imported " becomes "imported".
    QCOMPARE(item.sourceType(), QStringLiteral("imported"));
    // Hidden files are counted too, so a leftover temporary copy in the folder would also fail the
    // test.
    QCOMPARE(QDir(QFileInfo(inPlace).absolutePath()).entryList(QDir::Files | QDir::Hidden).size(), 1);
}

// The first three rows pair a valid exam with an unusable source. The last pairs a usable source
// with an exam that does not exist, so each row has one reason to be refused.
void TestExamService::addExamItemFromFileRefuses_data()
{
    QTest::addColumn<QString>("kind");
    QTest::newRow("empty file") << QStringLiteral("empty");
    QTest::newRow("directory") << QStringLiteral("directory");
    QTest::newRow("missing") << QStringLiteral("missing");
    QTest::newRow("no such exam") << QStringLiteral("exam");
}

void TestExamService::addExamItemFromFileRefuses()
{
    QFETCH(QString, kind);
    QString examId = createExam(m_patientId);
    QString source = m_dir->path() + QStringLiteral("/source.jpg");
    if (kind == QLatin1String("empty"))
        QVERIFY(writeFile(source, QByteArray()));
    else if (kind == QLatin1String("directory"))
        QVERIFY(QDir().mkpath(source));
    else if (kind == QLatin1String("exam")) {
        QVERIFY(writeFile(source, "x"));
        examId = QStringLiteral("no-such-exam");
    }
    // The test also fails if the announced message never appears. This pins which check refused
    // the call: an unknown exam is logged as information, an unusable source as a warning.
    QTest::ignoreMessage(kind == QLatin1String("exam") ? QtInfoMsg : QtWarningMsg,
                         QRegularExpression(kind == QLatin1String("exam") ? QStringLiteral("^exam not found")
                                                                           : QStringLiteral("^exam item source file not found")));
    ExamItemEntity item;
    // As with the capture exams, a preset id shows that the callback really ran and delivered an
    // empty item.
    item.setId(QStringLiteral("not called"));
    ExamService::instance().addExamItemFromFile(examId, source, QString(), QString(), QString(), 0, kCreated,
                                                [&item](const ExamItemEntity& added) { item = added; });
    QCOMPARE(item.id(), QString());
    QCOMPARE(count(QStringLiteral("SELECT COUNT(*) FROM exam_items")), 0);
    // A refusal must come before the exam's folder is created, or must remove it again.
    QVERIFY(!QFileInfo::exists(AppSettings::instance().cacheRootPath() + QLatin1Char('/') + examId));
}

// An update in which only the id is set is still a valid save, not an error or a skipped call. The
// item is marked synced first, so that the change to pending_update can only come from the update.
void TestExamService::metadataUpdateWithEmptyFieldsStillSaves()
{
    const QString examId = syncedExam(600);
    const QString itemId = createItem(examId, examId + QStringLiteral("/Image/a.jpg"));
    QVERIFY(markSynced(QStringLiteral("exam_items"), itemId, 700));
    ExamItemEntity change;
    change.setId(itemId);
    QVERIFY(ExamService::instance().updateExamItemMetadata(change));
    QCOMPARE(registryRow(QStringLiteral("exam_items"), itemId).syncStatus, QStringLiteral("pending_update"));
    // The entity is reused, so this second update differs from the first only in the eye. It shows
    // that a filled field does reach the row.
    change.setOculus(QStringLiteral("OS"));
    QVERIFY(ExamService::instance().updateExamItemMetadata(change));
    QCOMPARE(ExamItemDao::instance().findById(itemId).oculus(), QStringLiteral("OS"));
}

// The kind selects the media list an object came from: 0 for images, 1 for videos, 2 for audios.
// Each row adds or replaces keys in a plain media object and names the one property to check.
void TestExamService::serverMediaMapping_data()
{
    QTest::addColumn<int>("kind");
    QTest::addColumn<QJsonObject>("extra");
    QTest::addColumn<QString>("property");
    QTest::addColumn<QVariant>("expected");
    QTest::newRow("up") << 0 << QJsonObject{{"direction", "up"}} << "eyelid" << QVariant("U");
    QTest::newRow("down") << 0 << QJsonObject{{"direction", "down"}} << "eyelid" << QVariant("L");
    // Directions are matched with their exact case. An unrecognised one gives an empty eyelid, not
    // a guess.
    QTest::newRow("UP is not up") << 0 << QJsonObject{{"direction", "UP"}} << "eyelid" << QVariant("");
    QTest::newRow("od") << 0 << QJsonObject{{"oculus", "od"}} << "oculus" << QVariant("OD");
    QTest::newRow("os") << 0 << QJsonObject{{"oculus", "os"}} << "oculus" << QVariant("OS");
    // The server's IR corresponds to the local mode "meibo", while other modes such as "slit" pass
    // through unchanged. The mode applies to images only, so the same key on a video is dropped.
    QTest::newRow("IR image") << 0 << QJsonObject{{"imageMode", "IR"}} << "imageMode" << QVariant("meibo");
    QTest::newRow("image_mode fallback") << 0 << QJsonObject{{"image_mode", "slit"}} << "imageMode" << QVariant("slit");
    QTest::newRow("mode of a video") << 1 << QJsonObject{{"imageMode", "IR"}} << "imageMode" << QVariant("");
    // -1 means that no grade was given, whether the key is absent or null. 0 is a real grade and
    // must not be merged with it.
    QTest::newRow("no degree") << 0 << QJsonObject{} << "dropoutGrade" << QVariant(-1);
    QTest::newRow("null degree") << 0 << QJsonObject{{"degree", QJsonValue()}} << "dropoutGrade" << QVariant(-1);
    QTest::newRow("degree 0") << 0 << QJsonObject{{"degree", 0}} << "dropoutGrade" << QVariant(0);
    QTest::newRow("empty orientation") << 0 << QJsonObject{} << "captureOrientation" << QVariant("unknown");
    QTest::newRow("updated defaults to created") << 0 << QJsonObject{} << "updatedAt" << QVariant(kCreated);
    // The path is built from the exam folder and the render source's file id. Its folder is
    // "image" in lower case, unlike the "Image" folder of the items.
    QTest::newRow("render source") << 0 << QJsonObject{{"renderSourceFileId", 77}} << "renderSourceLocalPath"
                                   << QVariant("E/image/render-source-77.jpg");
    // The pattern is exam, kind folder, remote-media id-file id, then name. With media 5 and file
    // 9 this gives E/Audio/remote-5-9/note.wav.
    QTest::newRow("audio path") << 2 << QJsonObject{{"name", "note.wav"}} << "itemLocalPath"
                                << QVariant("E/Audio/remote-5-9/note.wav");
}

void TestExamService::serverMediaMapping()
{
    QFETCH(int, kind);
    QFETCH(QJsonObject, extra);
    QFETCH(QString, property);
    QFETCH(QVariant, expected);
    QJsonObject media = serverMedia(5, 9);
    // Inserting an existing key replaces its value, which is how the audio row turns eye.jpg into
    // note.wav.
    for (auto it = extra.begin(); it != extra.end(); ++it)
        media.insert(it.key(), it.value());
    const ExamItemEntity item = ExamService::mapServerMedia(media, kind, QStringLiteral("E"));
    // The property is looked up by its Qt name and both sides are compared as text, so one column
    // can hold numbers and strings alike: -1 is compared as "-1".
    QCOMPARE(item.property(property.toLatin1()).toString(), expected.toString());
}

// The name sent by the server becomes one path component. What follows the last slash or backslash
// is kept, and if that is empty, a dot name or contains a control character, the whole name is
// replaced by "file-" and the file id.
void TestExamService::serverFileNamesAreOneSafeComponent_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("fileName");
    QTest::newRow("plain") << "eye.jpg" << "eye.jpg";
    QTest::newRow("folders dropped") << "a/b/eye.jpg" << "eye.jpg";
    // The backslash counts as a separator on every platform, also where the file system would
    // allow it in a name.
    QTest::newRow("backslash folders dropped") << "..\\..\\evil.jpg" << "evil.jpg";
    QTest::newRow("empty") << "" << "file-9";
    QTest::newRow("dot") << "." << "file-9";
    QTest::newRow("dot dot") << ".." << "file-9";
    QTest::newRow("trailing slash") << "x/" << "file-9";
    // The check for dot names must come after the folders are cut off: "x\.." looks harmless as a
    // whole, but its last part is "..".
    QTest::newRow("ends in dot dot") << "x\\.." << "file-9";
    // A name with a control character is replaced entirely, not cleaned up, so its extension is
    // lost as well.
    QTest::newRow("newline") << "a\nb.jpg" << "file-9";
    QTest::newRow("control character") << QStringLiteral("a") + QChar(0x01) + QStringLiteral(".jpg") << "file-9";
}

void TestExamService::serverFileNamesAreOneSafeComponent()
{
    QFETCH(QString, name);
    QFETCH(QString, fileName);
    const ExamItemEntity item = ExamService::mapServerMedia(serverMedia(5, 9, name), 0, QStringLiteral("E"));
    QCOMPARE(item.itemLocalPath(), QStringLiteral("E/Image/remote-5-9/") + fileName);
    // The display name stays what the server sent.
    QCOMPARE(item.name(), name);
}

void TestExamService::detailStoresResultsAfterTheirParents()
{
    QJsonObject result = serverMedia(11, 101, QStringLiteral("result.jpg"));
    result.insert(QStringLiteral("isMeiboResult"), true);
    // This is the parent's server id. Storing must translate it to the parent's local id, which
    // exists only once the parent has been stored.
    result.insert(QStringLiteral("parentMediaId"), 10);
    // The result comes first in the array; its parent must be stored first.
    const QJsonObject detail = serverExam(900, QJsonArray{result, serverMedia(10, 100)});
    // The empty second argument means that the caller knows no local exam for server exam 900, so
    // one is created and registered. The last argument is the sync batch, checked below as 5.
    QVERIFY(ExamService::instance().applyServerExamDetail(detail, QString(), m_patientId, 900, kRemotePatient, 5));

    const QString examId = SyncRegistryStore::instance().localIdForRemote(QStringLiteral("exams"), 900);
    QVERIFY(!examId.isEmpty());
    const QString parentId = SyncRegistryStore::instance().localIdForRemote(QStringLiteral("exam_items"), 10);
    const QString resultId = SyncRegistryStore::instance().localIdForRemote(QStringLiteral("exam_items"), 11);
    QVERIFY(!parentId.isEmpty());
    const ExamItemEntity stored = ExamItemDao::instance().findById(resultId);
    QCOMPARE(stored.parentItemId(), parentId);
    QCOMPARE(stored.examId(), examId);
    // Rows that come from the server are stored as synced. Were they pending, the next upload
    // would send them back.
    QCOMPARE(registryRow(QStringLiteral("exam_items"), resultId).syncStatus, QStringLiteral("synced"));
    QCOMPARE(count(QStringLiteral("SELECT sync_batch_id FROM exam_items WHERE id = :id"), {{"id", resultId}}), 5);
    QCOMPARE(ExamDao::instance().findById(examId).diagnosis(), QStringLiteral("from server"));
}

// Null is accepted as an empty list. A list that is absent or of another type refuses the detail,
// because it does not say which media the exam has.
void TestExamService::detailNeedsEveryMediaArray_data()
{
    QTest::addColumn<QJsonValue>("audios");
    QTest::addColumn<bool>("accepted");
    QTest::newRow("null is no audio") << QJsonValue() << true;
    QTest::newRow("missing") << QJsonValue(QJsonValue::Undefined) << false;
    QTest::newRow("object") << QJsonValue(QJsonObject()) << false;
    QTest::newRow("text") << QJsonValue(QStringLiteral("none")) << false;
}

void TestExamService::detailNeedsEveryMediaArray()
{
    QFETCH(QJsonValue, audios);
    QFETCH(bool, accepted);
    QJsonObject detail = serverExam(901, QJsonArray{serverMedia(20, 200)});
    // An undefined value stands for an absent key, so the key is removed rather than inserted.
    if (audios.isUndefined())
        detail.remove(QStringLiteral("audios"));
    else
        detail.insert(QStringLiteral("audios"), audios);
    QCOMPARE(ExamService::instance().applyServerExamDetail(detail, QString(), m_patientId, 901, kRemotePatient, 0),
             accepted);
    // The image list is valid in every row, yet image 20 may be stored only if the whole detail is
    // accepted.
    QCOMPARE(count(QStringLiteral("SELECT COUNT(*) FROM exam_items")), accepted ? 1 : 0);
}

// One deleted medium refuses the detail as a whole, so the intact medium 30 and the exam itself
// are not stored either.
void TestExamService::detailWithDeletedMediaStoresNothing()
{
    QJsonObject gone = serverMedia(31, 301);
    gone.insert(QStringLiteral("isDeleted"), true);
    QSignalSpy saved(&ExamDao::instance(), &quordb::QuorDBDaoBase::entitySaved);
    QVERIFY(!ExamService::instance().applyServerExamDetail(serverExam(902, QJsonArray{serverMedia(30, 300), gone}),
                                                           QString(), m_patientId, 902, kRemotePatient, 0));
    QCOMPARE(count(QStringLiteral("SELECT COUNT(*) FROM exams")), 0);
    QCOMPARE(count(QStringLiteral("SELECT COUNT(*) FROM exam_items")), 0);
    // No save signal may go out for a refused detail, or listeners would react to an exam that is
    // not in the database.
    QCOMPARE(saved.count(), 0);
}

// Applying the same detail again must not send an item back to its mapped path while its current
// path still holds a usable file. Only the item without one is reset, so that its file can be
// fetched anew.
void TestExamService::repulledMediaKeepsItsDownloadedFile()
{
    const QJsonObject detail = serverExam(903, QJsonArray{serverMedia(40, 400), serverMedia(41, 401)});
    QVERIFY(ExamService::instance().applyServerExamDetail(detail, QString(), m_patientId, 903, kRemotePatient, 0));
    const QString kept = SyncRegistryStore::instance().localIdForRemote(QStringLiteral("exam_items"), 40);
    const QString moved = SyncRegistryStore::instance().localIdForRemote(QStringLiteral("exam_items"), 41);
    // One item's file was downloaded to another place; the other's is lost.
    const QString examId = ExamItemDao::instance().findById(kept).examId();
    const QString downloaded = examId + QStringLiteral("/Image/downloaded.jpg");
    QVERIFY(writeFile(cacheFile(downloaded), "downloaded"));
    // The path is set directly in the table, as a test shortcut. The file has to exist before the
    // second apply, since that is when the disk is consulted.
    QVERIFY(db().executeInTransaction(QStringLiteral("UPDATE exam_items SET item_local_path = :p WHERE id = :id"),
                                      {{"p", downloaded}, {"id", kept}}));
    // An empty file is as good as none.
    const QString lost = examId + QStringLiteral("/Image/lost.jpg");
    QVERIFY(writeFile(cacheFile(lost), QByteArray()));
    QVERIFY(db().executeInTransaction(QStringLiteral("UPDATE exam_items SET item_local_path = :p WHERE id = :id"),
                                      {{"p", lost}, {"id", moved}}));

    QVERIFY(ExamService::instance().applyServerExamDetail(detail, QString(), m_patientId, 903, kRemotePatient, 0));
    QCOMPARE(ExamItemDao::instance().findById(kept).itemLocalPath(), downloaded);
    // Media 41 with file 401 falls back to the path that the mapping derives from the server
    // object.
    QCOMPARE(ExamItemDao::instance().findById(moved).itemLocalPath(),
             examId + QStringLiteral("/Image/remote-41-401/eye.jpg"));
    // The old path was queued and, referenced by nothing, swept.
    QVERIFY(!QFile::exists(cacheFile(lost)));
    QVERIFY(QFile::exists(cacheFile(downloaded)));
}

void TestExamService::unknownSourceTypeKeepsTheLocalOne()
{
    // The local value comes first and the server's second. "unknown" from the server carries no
    // information and loses, a real value wins after trimming and lower-casing, and two empty
    // values give "unknown".
    QCOMPARE(mergeSourceType(QStringLiteral("captured"), QStringLiteral("unknown")), QStringLiteral("captured"));
    QCOMPARE(mergeSourceType(QStringLiteral("captured"), QStringLiteral(" IMPORTED ")), QStringLiteral("imported"));
    QCOMPARE(mergeSourceType(QString(), QString()), QStringLiteral("unknown"));

    QJsonObject media = serverMedia(50, 500);
    media.insert(QStringLiteral("sourceType"), QStringLiteral("captured"));
    QVERIFY(ExamService::instance().applyServerExamDetail(serverExam(904, QJsonArray{media}), QString(), m_patientId,
                                                          904, kRemotePatient, 0));
    // The second pull changes only the source type, so what is read back shows that the merge is
    // applied on the way into the database too.
    media.insert(QStringLiteral("sourceType"), QStringLiteral("unknown"));
    QVERIFY(ExamService::instance().applyServerExamDetail(serverExam(904, QJsonArray{media}), QString(), m_patientId,
                                                          904, kRemotePatient, 0));
    const QString id = SyncRegistryStore::instance().localIdForRemote(QStringLiteral("exam_items"), 50);
    QCOMPARE(ExamItemDao::instance().findById(id).sourceType(), QStringLiteral("captured"));
}

void TestExamService::pendingLocalWorkIsNotOverwritten()
{
    const QString examId = syncedExam(905);
    QVERIFY(ExamService::instance().updateExam(examId, QStringLiteral("local edit")));
    QCOMPARE(registryRow(QStringLiteral("exams"), examId).syncStatus, QStringLiteral("pending_update"));
    // The call succeeds although the local edit stays: the server's exam is accepted, but its
    // fields are not written over a row with a pending update. The status must stay pending too,
    // or the edit would never be uploaded.
    QVERIFY(ExamService::instance().applyServerExamDetail(serverExam(905), examId, m_patientId, 905, kRemotePatient, 3));
    QCOMPARE(ExamDao::instance().findById(examId).diagnosis(), QStringLiteral("local edit"));
    QCOMPARE(registryRow(QStringLiteral("exams"), examId).syncStatus, QStringLiteral("pending_update"));

    // A local delete not yet on the server refuses the whole detail.
    QVERIFY(ExamService::instance().deleteExam(examId));
    QCOMPARE(registryRow(QStringLiteral("exams"), examId).syncStatus, QStringLiteral("pending_delete"));
    // No local id is passed this time, so the deleted exam has to be recognised through its server
    // id 905. Otherwise the detail would bring it back as a new exam.
    QVERIFY(!ExamService::instance().applyServerExamDetail(serverExam(905), QString(), m_patientId, 905,
                                                           kRemotePatient, 3));
    // Deleting only marks the row, which can still be found by its id. It is kept so that the
    // deletion can be sent to the server.
    QVERIFY(ExamDao::instance().findById(examId).isDeleted());
}

// applyServerExamNow reports a refusal through an exam with an empty id. The object is rebuilt
// before each case so that no earlier change carries over.
void TestExamService::examWithoutCreationTimeIsRefused()
{
    QJsonObject exam = serverExam(906);
    exam.remove(QStringLiteral("createdAt"));
    QCOMPARE(ExamService::instance().applyServerExamNow(exam, m_patient, 0).id(), QString());
    exam = serverExam(906);
    exam.insert(QStringLiteral("isDeleted"), true);
    QCOMPARE(ExamService::instance().applyServerExamNow(exam, m_patient, 0).id(), QString());
    // An exam of another server patient is not filed under this one.
    exam = serverExam(906);
    // The patient is known to the server as 500 and the exam names 501, so it belongs to someone
    // else.
    exam.insert(QStringLiteral("patientId"), kRemotePatient + 1);
    QCOMPARE(ExamService::instance().applyServerExamNow(exam, m_patient, 0).id(), QString());
    QCOMPARE(count(QStringLiteral("SELECT COUNT(*) FROM exams")), 0);
    // The same exam without any change is accepted, which shows that the three refusals were due
    // to the altered keys.
    QVERIFY(!ExamService::instance().applyServerExamNow(serverExam(906), m_patient, 0).id().isEmpty());
}

// The moc include after this line has to stay, because the class with Q_OBJECT is defined in this
// source file and not in a header.
TESSARA_TEST_MAIN(TestExamService)
#include "test_exam_service.moc"
