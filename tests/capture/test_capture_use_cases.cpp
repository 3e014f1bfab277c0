// The capture use cases over the real data source and record services on a
// real cache (and over a recording data source where a check must keep the
// data source from being called), and the removal of a session folder.
#include "database/ClinicalFixture.h"

#include "app/AppSettings.h"
#include "modules/capture/CaptureServiceDataSource.h"
#include "modules/capture/CaptureSessionFolder.h"
#include "modules/capture/ServiceCaptureUseCases.h"
#include "services/CaptureFileNames.h"
#include "services/CaptureService.h"
#include "services/ExamService.h"
#include "support/TestMain.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>
#include <QUuid>

#include <memory>

using namespace clinicalfixture;

namespace {

// Answers every call with an empty record or false and counts the calls.
class EmptyDataSource : public CaptureDataSource
{
public:
    // Each override raises this before it answers, so a test can tell a call that reached the data
    // source from one refused earlier: 0 after failed checks, 9 after nine forwarded calls.
    int calls = 0;
    void createExamForPatient(const PatientEntity&, ExamCallback callback) override { ++calls, callback(ExamEntity()); }
    void ensureExamForCapture(const PatientEntity&, const QString&, ExamCallback callback) override
    {
        ++calls, callback(ExamEntity());
    }
    void createPatient(const PatientEntity& patient, PatientCallback callback) override
    {
        ++calls;
        (void)patient;
        callback(PatientEntity());
    }
    void saveCapture(const CaptureEntity&, CaptureCallback callback) override { ++calls, callback(CaptureEntity()); }
    void updateCapture(const CaptureEntity&, CaptureCallback callback) override { ++calls, callback(CaptureEntity()); }
    // The comma operator counts first and then yields false, so the one return statement does
    // both.
    bool deleteCapture(const QString&) override { return ++calls, false; }
    bool saveSessionToExam(const QString&, const QString&) override { return ++calls, false; }
    void persistCaptureToExam(const QString&, const QString&, ItemCallback callback) override
    {
        // The flag says true while the item is default-built, the one answer here whose two parts
        // disagree. It lets a test see whether the caller looks at the item as well as the flag.
        ExamItemEntity item;
        ++calls, callback(true, item);
    }
    bool deleteCaptureSession(const QString&) override { return ++calls, false; }
    void removeCaptureSessionFolder(const QString&) override { ++calls; }
    bool saveSessionDescription(const QString&, const QString&) override { return ++calls, false; }
    bool isSessionClosed(const QString&) override { return ++calls, false; }
};

// The texts of every answer of one call, and how often it answered.
struct Answers
{
    // Successful answers append their message too, so the list has one entry per answer in call
    // order, and a whole run can be compared against one expected list.
    QStringList errors;
    int count = 0;
    // Holds the result of the latest answer only; with several calls on one object, look at errors
    // and count instead.
    bool success = false;
    // T appears only in the return type and cannot be deduced, so callers name it, as in
    // sink<ExamEntity>(). The returned function captures this, so the Answers object must outlive
    // every callback made from it.
    template <typename T>
    std::function<void(const UseCaseResult<T>&)> sink()
    {
        return [this](const UseCaseResult<T>& result) {
            ++count;
            success = result.success;
            errors << result.errorMessage;
            // QCOMPARE returns from the enclosing function on failure, which here is the lambda:
            // the test is marked failed but its body runs on.
            QCOMPARE(result.errorCode, 0);
        };
    }
};

// Gives the lowercase form without braces. The folder removal test relies on this exact form,
// since it expects the same id in upper case or in braces to be refused.
QString newSessionId()
{
    return QUuid::createUuid().toString(QUuid::WithoutBraces);
}

// Creates missing parent folders and replaces an existing file's content. A short write counts as
// failure, because the number of bytes written must equal the size asked for.
bool writeFile(const QString& path, const QByteArray& bytes)
{
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size();
}

}  // namespace

// Qt Test runs each private slot as a test, except init and cleanup, which it calls before and
// after every one of them. Each test therefore starts with its own directory, cache and patient.
class TestCaptureUseCases : public QObject
{
    Q_OBJECT

private:
    std::unique_ptr<QTemporaryDir> m_dir;
    QString m_patientId;

    // Carries the id of the patient that init created, which ties it to the stored row. The gender
    // matters as well: without it createPatient answers "Patient is invalid".
    PatientEntity storedPatient()
    {
        PatientEntity p;
        p.setId(m_patientId);
        p.setFirstName(QStringLiteral("Ann"));
        p.setLastName(QStringLiteral("Lee"));
        p.setGender(QStringLiteral("F"));
        return p;
    }

    // Writes a small image file and returns a capture that points to it but is not yet stored; a
    // test has to save it itself. The capture gets its own id, while the capture id field holds
    // the session. For name a.jpg the file is images/a.jpg under the session's folder, and the
    // entity keeps the relative path.
    CaptureEntity sessionCapture(const QString& session, const QString& name)
    {
        const QString file = captureSessionDir(session) + QStringLiteral("/images/") + name;
        writeFile(file, QByteArray("still bytes ") + name.toUtf8());
        CaptureEntity c;
        c.setId(QUuid::createUuid().toString(QUuid::WithoutBraces));
        c.setCaptureId(session);
        c.setFilePath(toCaptureRelativePath(file));
        c.setDevice(QStringLiteral("Nimbrel"));
        return c;
    }

private slots:
    void init()
    {
        m_dir = std::make_unique<QTemporaryDir>();
        QVERIFY(m_dir->isValid());
        QVERIFY(cachefixture::openMigratedCache(m_dir->path()));
        setContext();
        m_patientId = createPatient(QStringLiteral("CU-1"));
        QVERIFY(!m_patientId.isEmpty());
    }
    void cleanup()
    {
        // The connection is closed before m_dir.reset() deletes the directory holding the cache
        // file, so no open database is left on a removed file.
        db().close();
        // The store is a shared instance, so its context would otherwise carry over into the next
        // test.
        SyncRegistryStore::instance().setContext(0, QString());
        m_dir.reset();
    }

    // Every call lacks exactly what its check asks for. The counts are read straight after the
    // calls with no event loop in between, so the answers must come before each call returns.
    void failedChecksAnswerAtOnceWithoutTheDataSource()
    {
        EmptyDataSource source;
        ServiceCaptureUseCases useCases(&source);
        ServiceCaptureUseCases without(nullptr);
        Answers a;
        // Both ids are set and only the file path is missing, so the path alone makes saving and
        // updating fail.
        CaptureEntity noFile;
        noFile.setId(QStringLiteral("c"));
        noFile.setCaptureId(QStringLiteral("s"));
        PatientEntity noGender = storedPatient();
        noGender.setGender(QString());

        useCases.createExamForPatient(PatientEntity(), a.sink<ExamEntity>());
        useCases.ensureExamForCapture(storedPatient(), QString(), a.sink<ExamEntity>());
        useCases.createPatient(noGender, a.sink<PatientEntity>());
        useCases.saveCapture(noFile, a.sink<CaptureEntity>());
        useCases.updateCapture(noFile, a.sink<CaptureEntity>());
        useCases.deleteCapture(QString(), a.sink<UseCaseVoid>());
        useCases.saveSessionToExam(QStringLiteral("s"), QString(), a.sink<UseCaseVoid>());
        useCases.persistCaptureToExam(QString(), QStringLiteral("e"), a.sink<ExamItemEntity>());
        useCases.deleteCaptureSession(QString(), a.sink<UseCaseVoid>());
        // This call has no callback, and the next one reports through its return value. That is
        // why eleven calls give only nine answers; for this one the unchanged call counter is the
        // whole check.
        useCases.removeCaptureSessionFolder(QString());
        QVERIFY(!useCases.saveSessionDescription(QString(), QStringLiteral("x")));
        QCOMPARE(source.calls, 0);
        QCOMPARE(a.count, 9);
        QCOMPARE(a.errors, QStringList({"Patient is empty", "Capture binding is invalid", "Patient is invalid",
                                        "Capture is invalid", "Capture is invalid", "Capture is empty",
                                        "Capture binding is invalid", "Capture binding is invalid",
                                        "Capture session is empty"}));

        Answers b;
        without.createExamForPatient(storedPatient(), b.sink<ExamEntity>());
        // The arguments are complete here, yet the text is the one used for an empty session id:
        // for this call a null data source is reported as an invalid binding.
        without.ensureExamForCapture(storedPatient(), QStringLiteral("s"), b.sink<ExamEntity>());
        without.createPatient(storedPatient(), b.sink<PatientEntity>());
        without.deleteCapture(QStringLiteral("c"), b.sink<UseCaseVoid>());
        QCOMPARE(b.errors, QStringList({"Capture data source is unavailable", "Capture binding is invalid",
                                        "Capture data source is unavailable",
                                        "Capture data source is unavailable"}));
        QVERIFY(!without.saveSessionDescription(QStringLiteral("s"), QString()));
    }

    // All arguments pass the checks, so each of the nine calls reaches the source once, and the
    // text comes from how the use case reads an empty record or a false.
    void emptyAnswersGiveFixedTexts()
    {
        EmptyDataSource source;
        ServiceCaptureUseCases useCases(&source);
        Answers a;
        const CaptureEntity valid = sessionCapture(newSessionId(), QStringLiteral("x.jpg"));
        useCases.createExamForPatient(storedPatient(), a.sink<ExamEntity>());
        useCases.ensureExamForCapture(storedPatient(), QStringLiteral("s"), a.sink<ExamEntity>());
        useCases.createPatient(storedPatient(), a.sink<PatientEntity>());
        useCases.saveCapture(valid, a.sink<CaptureEntity>());
        useCases.updateCapture(valid, a.sink<CaptureEntity>());
        useCases.deleteCapture(QStringLiteral("c"), a.sink<UseCaseVoid>());
        useCases.saveSessionToExam(QStringLiteral("s"), QStringLiteral("e"), a.sink<UseCaseVoid>());
        // Flag true, item without id: still a failure.
        useCases.persistCaptureToExam(QStringLiteral("c"), QStringLiteral("e"), a.sink<ExamItemEntity>());
        useCases.deleteCaptureSession(QStringLiteral("s"), a.sink<UseCaseVoid>());
        QCOMPARE(a.count, 9);
        QCOMPARE(source.calls, 9);
        // A plain false does not map to one text: deleting a capture or a session reports an
        // unavailable data source, while moving a session into an exam reports a failed save.
        QCOMPARE(a.errors,
                 QStringList({"Exam creation failed", "Exam creation failed", "Patient creation failed",
                              "Failed to save capture", "Failed to save capture", "Capture data source is unavailable",
                              "Failed to save capture", "Failed to save capture",
                              "Capture data source is unavailable"}));
        // An empty description is forwarded.
        QVERIFY(!useCases.saveSessionDescription(QStringLiteral("s"), QString()));
        // The return value is false whether or not the call was forwarded, so only the step from 9
        // to 10 proves that it was.
        QCOMPARE(source.calls, 10);
    }

    // The real services: a session's captures saved, described, moved into
    // the exam made for it, and deleted.
    void realServicesRoundTrip()
    {
        CaptureServiceDataSource source;
        ServiceCaptureUseCases useCases(&source);
        const QString session = newSessionId();
        const CaptureEntity first = sessionCapture(session, QStringLiteral("a.jpg"));
        Answers saved;
        CaptureEntity stored;
        // The sink records the answer and the lambda keeps the value as well. Capturing locals by
        // reference works because the answer arrives during the call.
        useCases.saveCapture(first, [&](const UseCaseResult<CaptureEntity>& r) {
            saved.sink<CaptureEntity>()(r);
            stored = r.value;
        });
        QCOMPARE(saved.count, 1);
        QVERIFY(saved.success);
        QCOMPARE(stored.id(), first.id());
        QVERIFY(useCases.saveSessionDescription(session, QStringLiteral("both lids")));

        Answers examAnswer;
        ExamEntity exam;
        useCases.ensureExamForCapture(storedPatient(), session, [&](const UseCaseResult<ExamEntity>& r) {
            examAnswer.sink<ExamEntity>()(r);
            exam = r.value;
        });
        QCOMPARE(examAnswer.count, 1);
        QVERIFY(examAnswer.success);
        // The exam id is computed from the session, so the same session leads to the same exam id.
        QCOMPARE(exam.id(), ExamService::captureExamId(session));

        Answers moved;
        useCases.saveSessionToExam(session, exam.id(), moved.sink<UseCaseVoid>());
        QCOMPARE(moved.count, 1);
        QVERIFY(moved.success);
        QList<ExamItemEntity> items;
        QVERIFY(ExamService::instance().listExamItems(exam.id(), items));
        // One capture was saved in the session, so exactly one item is expected in the exam.
        QCOMPARE(items.size(), 1);

        // A new exam for the patient.
        Answers created;
        useCases.createExamForPatient(storedPatient(), created.sink<ExamEntity>());
        QCOMPARE(created.count, 1);
        QVERIFY(created.success);
    }

    void deleteSessionRemovesTheFolderOnlyAfterTheService()
    {
        CaptureServiceDataSource source;
        ServiceCaptureUseCases useCases(&source);
        const QString session = newSessionId();
        const CaptureEntity capture = sessionCapture(session, QStringLiteral("d.jpg"));
        CaptureEntity record = capture;
        QVERIFY(CaptureService::instance().saveCapture(record));
        const QString folder = captureSessionDir(session);
        // Confirms the starting state; without it, the final check that the folder is gone could
        // pass for a folder that never existed.
        QVERIFY(QFileInfo::exists(folder));

        // The cache is closed: the service fails and the folder stays.
        db().close();
        Answers refused;
        useCases.deleteCaptureSession(session, refused.sink<UseCaseVoid>());
        QCOMPARE(refused.count, 1);
        QVERIFY(!refused.success);
        QCOMPARE(refused.errors, QStringList{"Capture data source is unavailable"});
        QVERIFY(QFileInfo::exists(folder));

        // Opens the cache in the same directory again, so the record saved above is still there
        // and the same delete call can now succeed.
        QVERIFY(cachefixture::openMigratedCache(m_dir->path()));
        Answers deleted;
        useCases.deleteCaptureSession(session, deleted.sink<UseCaseVoid>());
        QCOMPARE(deleted.count, 1);
        QVERIFY(deleted.success);
        QVERIFY(!QFileInfo::exists(folder));
    }

    void sessionFolderRemovalStaysInside()
    {
        const QString temp = AppSettings::instance().tempPath();
        const QString root = temp + "/clinic/capture";
        const QString outside = temp + "/keep-me";
        // The sub folder gives the refused id linked + "/sub" a real target behind the link.
        QVERIFY(QDir().mkpath(outside + "/sub"));
        QVERIFY(writeFile(outside + "/file", "keep"));
        const QString linked = newSessionId();
        QVERIFY(QDir().mkpath(root));
        // The link bears a well-formed session id, so the form of the name cannot be the reason
        // for refusing it; only its being a link can.
        QVERIFY(QFile::link(outside, root + "/" + linked));
        // A folder outside the capture root whose path differs from it only
        // in letter case: another folder on this system.
        const QString caseTwin = temp + "/TEMP/clinic/capture/x";
        QVERIFY(QDir().mkpath(caseTwin));

        // These ids fail in different ways. From temp/clinic/capture, "../../keep-me" climbs two
        // levels to temp/keep-me, "." is the capture root itself and ".." its parent. The last one
        // begins with a valid id but goes on as a path, so checking only the start would let it
        // through.
        const QStringList refused{QString(), "../../keep-me", "../../../TEMP/clinic/capture/x", ".",
                                  "..", linked + "/sub", linked.toUpper(), "{" + linked + "}",
                                  "plain", newSessionId() + "/../x"};
        for (const QString& id : refused)
            QVERIFY2(!removeCaptureSessionFolder(id), qPrintable(id));
        QVERIFY(!removeCaptureSessionFolder(linked));
        QVERIFY(QFileInfo::exists(outside + "/file"));
        QVERIFY(QFileInfo::exists(outside + "/sub"));
        QVERIFY(QFileInfo::exists(caseTwin));
        QVERIFY(QFileInfo::exists(root));

        const QString plain = newSessionId();
        QVERIFY(writeFile(root + "/" + plain + "/images/a.jpg", "a"));
        QVERIFY(removeCaptureSessionFolder(plain));
        QVERIFY(!QFileInfo::exists(root + "/" + plain));
        // A well-formed id with no folder counts as removed, so true means the folder is absent,
        // not that something was deleted.
        QVERIFY(removeCaptureSessionFolder(newSessionId()));
    }

    // Here the session folder is an ordinary one, but its ancestor clinic is a link, so the path
    // under temp really ends in the elsewhere folder.
    void linkOnTheWayIsRefused()
    {
        const QString temp = AppSettings::instance().tempPath();
        const QString elsewhere = m_dir->path() + "/elsewhere";
        const QString session = newSessionId();
        QVERIFY(writeFile(elsewhere + "/capture/" + session + "/a.jpg", "a"));
        // QFile::link fails when the name is already taken, so a real clinic folder has to go
        // first.
        QDir(temp + "/clinic").removeRecursively();
        QVERIFY(QDir().mkpath(temp));
        QVERIFY(QFile::link(elsewhere, temp + "/clinic"));
        // The result is kept and checked only after the link is gone. A failing QVERIFY returns at
        // once and would leave the link in the temp folder for later tests.
        const bool removed = removeCaptureSessionFolder(session);
        // Removes the link itself and leaves its target alone, so the last check still shows what
        // the removal call did.
        QFile::remove(temp + "/clinic");
        QVERIFY(!removed);
        QVERIFY(QFileInfo::exists(elsewhere + "/capture/" + session + "/a.jpg"));
    }
};

TESSARA_TEST_MAIN(TestCaptureUseCases)
#include "test_capture_use_cases.moc"
