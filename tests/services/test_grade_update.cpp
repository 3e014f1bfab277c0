// The grade update of a meibography result against the real local server:
// the server is told first (a version-1 result uploads its re-rendered image
// before), the local row changes only after it confirmed, and any local
// commit while the requests are out drops the result.

#include "database/ExamPushFixture.h"

#include "services/ExamItemGradeUpdate.h"

#include "support/TestMain.h"

#include <QTemporaryDir>

using namespace exampush;
using tessara::test::QuorServerProcess;

namespace {

const QString kExams = QStringLiteral("exams");
const QString kItems = QStringLiteral("exam_items");

// Collects what the callback reports. The number of calls is kept next to the result because the
// update must answer exactly once, on success as well as on refusal.
struct Answer
{
    int calls = 0;
    bool ok = false;
};

// Exam items store their file paths relative to the cache root, so a path has to go through here
// before the file itself can be opened or looked for.
QString absoluteCachePath(const QString& relative)
{
    return AppSettings::instance().cacheRootPath() + QLatin1Char('/') + relative;
}

}  // namespace

// One server runs for the whole class, while each test and each data row gets a new cache
// directory and an exam of its own that has been pushed to that server.
class TestGradeUpdate : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanupTestCase();
    void init();
    void cleanup();

    void refusedWithoutRequest_data();
    void refusedWithoutRequest();
    void version1UploadsImageThenUpdatesMedia();
    void version2UpdatesGradeOnly();
    void localCommitDuringRequestsDropsResult();

private:
    // A result pushed to the server and synced locally; its id.
    QString syncedResult(int renderVersion);
    QJsonObject serverRecord(const QString& itemId);
    std::shared_ptr<Answer> update(const QString& itemId, const QString& renderPath, uint grade);

    QuorServerProcess m_server;
    QString m_token;
    std::unique_ptr<QTemporaryDir> m_dir;
    // Holds the re-rendered images outside the cache directory, so a file found in the cache
    // afterwards was put there by the update.
    std::unique_ptr<QTemporaryDir> m_renders;
    QString m_examId;
    // Numbers both the patients and the result files. It isn't reset, because the server keeps the
    // patients of earlier tests.
    int m_counter = 0;
};

void TestGradeUpdate::initTestCase()
{
    QVERIFY2(m_server.start(), qPrintable(m_server.errorString() + QLatin1Char('\n') + m_server.output()));
    m_token = signIn(m_server);
    QVERIFY(!m_token.isEmpty());
}

void TestGradeUpdate::cleanupTestCase()
{
    RestBuilder::instance().setToken(QString());
    m_server.stop();
}

// The order matters: the cache, the context and the server connection must all be in place before
// pushedExam can create the exam and send it.
void TestGradeUpdate::init()
{
    m_dir = std::make_unique<QTemporaryDir>();
    m_renders = std::make_unique<QTemporaryDir>();
    QVERIFY(m_dir->isValid() && m_renders->isValid());
    QVERIFY(cachefixture::openMigratedCache(m_dir->path()));
    setContext();
    QVERIFY(useServer(m_server.baseUrl(), m_token));
    m_examId = pushedExam(serverPatient(QStringLiteral("G-%1").arg(++m_counter)));
    QVERIFY(!m_examId.isEmpty());
}

void TestGradeUpdate::cleanup()
{
    // The database is closed before its directory goes, since QTemporaryDir deletes the files when
    // it is destroyed and an open file can't be removed on every platform.
    db().close();
    SyncRegistryStore::instance().setContext(0, QString());
    m_dir.reset();
    m_renders.reset();
}

// Version 0 gives an ordinary image, 1 a result with a separate source image, and 2 a result
// without one. The id is returned only when the push was acknowledged and the registry says
// synced; any failure gives an empty string.
QString TestGradeUpdate::syncedResult(int renderVersion)
{
    const QString tag = QString::number(++m_counter);
    ExamItemEntity result;
    result.setExamId(m_examId);
    result.setItemLocalPath(cacheFile(m_examId + QStringLiteral("/Image/result-%1.png").arg(tag), 5000, 'r'));
    if (renderVersion == 1)
        result.setRenderSourceLocalPath(
            cacheFile(m_examId + QStringLiteral("/Image/source-%1.png").arg(tag), 6000, 's'));
    result.setName(QStringLiteral("result.png"));
    result.setIsMeiboResult(renderVersion > 0);
    result.setResultRenderVersion(renderVersion);
    // The grade that every result starts with, locally and on the server, and so the value a
    // dropped update must leave in place.
    result.setDropoutGrade(1);
    result.setSourceType(QStringLiteral("captured"));
    if (!ExamItemDao::instance().createWithSync(result))
        return QString();
    const PushOutcome created = push(kItems, result.id(), QuorDBSyncOperation::Create);
    if (!created.success || !acknowledge(kItems, result.id(), created))
        return QString();
    return registryRow(kItems, result.id()).syncStatus == QLatin1String("synced") ? result.id() : QString();
}

// Finds the item by its remote id in the server's media list of the current exam. If it isn't
// there the result is an empty object, whose numbers read as 0.
QJsonObject TestGradeUpdate::serverRecord(const QString& itemId)
{
    const qint64 remote = registryRow(kItems, itemId).remoteId;
    const QJsonArray media = serverMedia(registryRow(kExams, m_examId).remoteId);
    for (const QJsonValue& value : media) {
        if (value.toObject().value(QStringLiteral("id")).toInteger() == remote)
            return value.toObject();
    }
    return QJsonObject();
}

std::shared_ptr<Answer> TestGradeUpdate::update(const QString& itemId, const QString& renderPath, uint grade)
{
    // Shared with the callback, which may run long after this method has returned, and even after
    // a failed check has ended the test.
    auto answer = std::make_shared<Answer>();
    ExamItemGradeUpdate::updateExamItemGrade(itemId, renderPath, grade, [answer](bool ok) {
        ++answer->calls;
        answer->ok = ok;
    });
    return answer;
}

void TestGradeUpdate::refusedWithoutRequest_data()
{
    QTest::addColumn<int>("renderVersion");
    QTest::addColumn<uint>("grade");
    QTest::addColumn<bool>("withRenderFile");
    QTest::addColumn<bool>("editedLocally");
    // The tests below get grades 0, 3 and 4 through, so 5 is the first one above the range. The
    // next row's uint(-1) wraps to 4294967295 and must be refused as too large.
    QTest::newRow("grade 5") << 1 << 5u << true << false;
    QTest::newRow("negative grade") << 2 << uint(-1) << false << false;
    QTest::newRow("not a result") << 0 << 2u << false << false;
    QTest::newRow("unsynced local edit") << 2 << 2u << false << true;
    // The image and the version must agree: version 1 can't do without a new image, and version 2
    // must not be given one, as the next row shows.
    QTest::newRow("version 1 without its image") << 1 << 2u << false << false;
    QTest::newRow("version 2 with an image") << 2 << 2u << true << false;
}

void TestGradeUpdate::refusedWithoutRequest()
{
    QFETCH(int, renderVersion);
    QFETCH(uint, grade);
    QFETCH(bool, withRenderFile);
    QFETCH(bool, editedLocally);
    const QString itemId = syncedResult(renderVersion);
    QVERIFY(!itemId.isEmpty());
    // The edit leaves the row waiting to be synced. Version 2, grade 2 and no image would
    // otherwise be a valid update, so the pending edit alone causes the refusal.
    if (editedLocally) {
        ExamItemEntity item = ExamItemDao::instance().findById(itemId);
        item.setOculus(QStringLiteral("OD"));
        QVERIFY(ExamItemDao::instance().updateWithSync(item));
    }
    const QString renderPath = m_renders->filePath(QStringLiteral("render.png"));
    if (withRenderFile) {
        QFile file(renderPath);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(QByteArray(100, 'x'));
    }
    // Both copies are recorded after the local edit, so the comparison at the end expects that
    // edit to be kept.
    const QJsonObject before = serverRecord(itemId);
    const QVariantMap local = ExamItemDao::instance().findById(itemId).toVariantMap();

    const auto answer = update(itemId, withRenderFile ? renderPath : QString(), grade);
    // Answered before returning: no request was sent.
    QCOMPARE(answer->calls, 1);
    QCOMPARE(answer->ok, false);
    // Runs the event loop for a moment so that a late second answer would be noticed.
    QTest::qWait(50);
    QCOMPARE(answer->calls, 1);
    QCOMPARE(serverRecord(itemId), before);
    QCOMPARE(ExamItemDao::instance().findById(itemId).toVariantMap(), local);
}

void TestGradeUpdate::version1UploadsImageThenUpdatesMedia()
{
    const QString itemId = syncedResult(1);
    QVERIFY(!itemId.isEmpty());
    const ExamItemEntity before = ExamItemDao::instance().findById(itemId);
    // Read before the update, because the new image gets a file id of its own and the record is
    // expected to move to it.
    const qint64 oldFile = serverRecord(itemId).value(QStringLiteral("fileId")).toInteger();
    const QString renderPath = m_renders->filePath(QStringLiteral("rerendered.png"));
    const QByteArray rendered(7000, 'n');
    {
        // The inner block closes the file and so writes out all its bytes before the update reads
        // it.
        QFile file(renderPath);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(rendered);
    }

    const auto answer = update(itemId, renderPath, 3);
    QVERIFY(QTest::qWaitFor([answer] { return answer->calls > 0; }, 20000));
    QCOMPARE(answer->ok, true);
    QCOMPARE(answer->calls, 1);

    const QJsonObject record = serverRecord(itemId);
    QCOMPARE(record.value(QStringLiteral("degree")).toInt(), 3);
    const qint64 newFile = record.value(QStringLiteral("fileId")).toInteger();
    QVERIFY(newFile > 0 && newFile != oldFile);

    const ExamItemEntity after = ExamItemDao::instance().findById(itemId);
    QCOMPARE(after.dropoutGrade(), 3);
    QCOMPARE(after.remoteFileId(), newFile);
    QCOMPARE(after.itemUrl(), record.value(QStringLiteral("storagePath")).toString());
    // The new image goes into a subfolder named after its server file id and keeps its file name.
    // With file id 57, a path ending in Image/result-2.png becomes Image/grade-57/result-2.png, so
    // it never overwrites the old file while the row still points there.
    const QString expectedPath = QFileInfo(before.itemLocalPath()).path() + QStringLiteral("/grade-")
                                 + QString::number(newFile) + QLatin1Char('/')
                                 + QFileInfo(before.itemLocalPath()).fileName();
    QCOMPARE(after.itemLocalPath(), expectedPath);
    QFile copy(absoluteCachePath(expectedPath));
    QVERIFY(copy.open(QIODevice::ReadOnly));
    // The old image was 5000 bytes of another letter, so equal content proves that the cache now
    // holds the re-rendered one.
    QCOMPARE(copy.readAll(), rendered);
    // The old file is gone once nothing refers to it; the row stays synced.
    QVERIFY(!QFileInfo::exists(absoluteCachePath(before.itemLocalPath())));
    QCOMPARE(registryRow(kItems, itemId).syncStatus, QStringLiteral("synced"));
}

void TestGradeUpdate::version2UpdatesGradeOnly()
{
    const QString itemId = syncedResult(2);
    QVERIFY(!itemId.isEmpty());
    const ExamItemEntity before = ExamItemDao::instance().findById(itemId);
    QCOMPARE(before.resultRenderVersion(), 2);
    const qint64 file = serverRecord(itemId).value(QStringLiteral("fileId")).toInteger();

    // Grade 0 is a real grade and must be stored like the others, not taken for a missing value.
    const auto answer = update(itemId, QString(), 0);
    QVERIFY(QTest::qWaitFor([answer] { return answer->calls > 0; }, 20000));
    QCOMPARE(answer->ok, true);
    const QJsonObject record = serverRecord(itemId);
    QCOMPARE(record.value(QStringLiteral("degree")).toInt(), 0);
    // No image was sent, so the server record keeps its file and the local row its path.
    QCOMPARE(record.value(QStringLiteral("fileId")).toInteger(), file);
    const ExamItemEntity after = ExamItemDao::instance().findById(itemId);
    QCOMPARE(after.dropoutGrade(), 0);
    QCOMPARE(after.itemLocalPath(), before.itemLocalPath());
    QCOMPARE(registryRow(kItems, itemId).syncStatus, QStringLiteral("synced"));
}

void TestGradeUpdate::localCommitDuringRequestsDropsResult()
{
    const QString itemId = syncedResult(1);
    QVERIFY(!itemId.isEmpty());
    const QVariantMap before = ExamItemDao::instance().findById(itemId).toVariantMap();
    const QString renderPath = m_renders->filePath(QStringLiteral("late.png"));
    {
        QFile file(renderPath);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(QByteArray(3000, 'l'));
    }

    const auto answer = update(itemId, renderPath, 4);
    // The answer must still be open here; otherwise the patient written next would come too late
    // to disturb the update.
    QCOMPARE(answer->calls, 0);
    // Another record is written while the upload is out.
    QVERIFY(!createPatient(QStringLiteral("other")).isEmpty());
    QVERIFY(QTest::qWaitFor([answer] { return answer->calls > 0; }, 20000));
    QCOMPARE(answer->ok, false);
    QTest::qWait(200);
    QCOMPARE(answer->calls, 1);
    QCOMPARE(ExamItemDao::instance().findById(itemId).toVariantMap(), before);
    // The server still has the starting grade of 1, so the update stopped before the step that
    // changes the record there, and both sides still agree.
    QCOMPARE(serverRecord(itemId).value(QStringLiteral("degree")).toInt(), 1);
    QCOMPARE(registryRow(kItems, itemId).syncStatus, QStringLiteral("synced"));
}

TESSARA_TEST_MAIN(TestGradeUpdate)
#include "test_grade_update.moc"
