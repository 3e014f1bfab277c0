// Opening the workspace on a patient known only by its server id: the
// patient detail reply is checked, stored locally first, then opened.
#include "database/ClinicalFixture.h"
#include "database/ExamItemDao.h"
#include "database/PatientDao.h"
#include "modules/exam/ExamServiceDataSource.h"
#include "modules/exam/ServiceExamUseCases.h"
#include "modules/clinic/ClinicPatientHeaderController.h"
#include "database/QuorDBManager.h"
#include "modules/clinic/ExamStore.h"
#include "modules/clinic/ClinicView.h"
#include "services/PatientService.h"
#include "support/FakeClinicWorkspace.h"
#include "support/MessageBoxScript.h"
#include "support/ScriptedHttpServer.h"
#include "support/SignedInSession.h"
#include "sync/QuorDBSyncManager.h"
#include "sync/SyncIdentityResolver.h"
#include "app/CommonMessageBox.h"
#include "app/GlobalConfig.h"

#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

#include <memory>

using tessara::test::FakeClinicWorkspace;
using tessara::test::MessageBoxScript;
using tessara::test::ScriptedHttpServer;
using tessara::test::ScriptedReply;

namespace {

// told() compares a box's lines with this text exactly, so it has to match the wording shown to
// the user.
const QString kFailed = QStringLiteral("Failed to load patient detail");

// Wraps the data in the reply envelope. The data go in verbatim, so broken shapes can be built
// too: reply(200, "[]") gives {"code":200,"data":[]}. The code is the one in the body; the HTTP
// status is set separately by the server's handler.
QByteArray reply(int code, const QByteArray& data)
{
    return QByteArray("{\"code\":") + QByteArray::number(code) + ",\"data\":" + data + "}";
}

// The patient Ada Lovelace under a chosen server id. The creator's id is 2^53 + 1, which a double
// cannot hold: it would come back as 9007199254740992. An empty lastActivity leaves the field
// present as an empty string.
QByteArray patientData(qint64 id, const QByteArray& lastActivity)
{
    return QByteArray("{\"id\":") + QByteArray::number(id)
           + ",\"externalId\":\"X-1\",\"firstName\":\"Ada\",\"lastName\":\"Lovelace\",\"gender\":\"female\","
             "\"createdById\":9007199254740993,\"createdAt\":\"2026-01-01T00:00:00.000Z\",\"updatedAt\":\"2026-01-02T03:04:05.000Z\",\"lastActivityAt\":\""
           + lastActivity + "\"}";
}

// The cache row mapped to a server patient id. Tests read an empty result as "nothing was stored
// for this id".
QString localIdOf(qint64 remoteId)
{
    return quordb::SyncIdentityResolver::instance().localIdForRemoteId(QStringLiteral("patients"), remoteId);
}

} // namespace

// Each test sets the scripted reply, opens a patient on a fresh view and then looks at four
// places: the header, the cache, the recorded requests and the message boxes. The server is shared
// by all tests, while the cache directory, the box script and the view are made anew for each one.
class TestClinicViewOpen : public QObject
{
    Q_OBJECT

private:
    std::unique_ptr<QTemporaryDir> cacheDir;
    ScriptedHttpServer server;
    std::unique_ptr<MessageBoxScript> boxes;
    std::unique_ptr<ClinicView> view;
    // The reply the default handler sends. It is read when a request is answered, not when the
    // handler is set, so a test assigns it before opening a patient.
    QByteArray body;

    // Empty while no patient is open, which the refusal tests rely on.
    QString headerPatientId() const { return view->workspaceParts().patientHeader->currentPatient().id(); }
    QString headerName() const { return view->workspaceParts().patientHeader->currentPatient().firstName(); }
    // True once an "Error" box holding the failure text and no other line has been shown.
    bool told() const
    {
        for (const MessageBoxScript::Box& box : boxes->boxes()) {
            if (box.title == QLatin1String("Error") && box.lines == QStringList{kFailed})
                return true;
        }
        return false;
    }

private slots:
    void initTestCase()
    {
        QVERIFY(server.listen());
        server.setHandler([this](const tessara::test::RecordedRequest&) { return ScriptedReply::json(200, body); });
        QVERIFY(tessara::test::useServer(server.baseUrl(), QStringLiteral("token")));
    }

    void init()
    {
        // Assigning a new directory removes the one of the previous test, so no patient row or id
        // mapping is carried over.
        cacheDir = std::make_unique<QTemporaryDir>();
        QVERIFY(cachefixture::openMigratedCache(cacheDir->path()));
        clinicalfixture::setContext();
        // The server outlives a test, so its record is emptied for the request counts to start at
        // zero.
        server.clearRequests();
        FakeClinicWorkspace::install();
        boxes = std::make_unique<MessageBoxScript>();
        // Built after the cache, the fake workspace and the box script, all of which are in place
        // by the time it starts.
        view = std::make_unique<ClinicView>();
    }

    void cleanup()
    {
        // The view is destroyed before the script and the fake workspace are taken away.
        view.reset();
        boxes.reset();
        FakeClinicWorkspace::uninstall();
    }

    // Both codes are sent in the body; the HTTP status stays 200 for either row.
    void acceptedReplyIsStoredThenOpened_data()
    {
        QTest::addColumn<int>("code");
        QTest::newRow("200") << 200;
        QTest::newRow("201") << 201;
    }

    void acceptedReplyIsStoredThenOpened()
    {
        QFETCH(int, code);
        // The rows ask for 4000000200 and 4000000201, both above 2147483647, the largest signed
        // 32-bit value, so an id narrowed to int on the way would break the path and mapping
        // checks below.
        const qint64 remoteId = 4000000000LL + code;  // beyond 32 bits
        body = reply(code, patientData(remoteId, ""));
        view->openExam(QString(), 0, QString(), remoteId);
        // The reply comes through the event loop, so the header is waited for. Once it shows the
        // patient, the storing has to be done already, and the checks below need no wait.
        QTRY_COMPARE(headerName(), QStringLiteral("Ada"));
        QCOMPARE(server.requests().size(), 1);
        QCOMPARE(server.requests().at(0).path(), QStringLiteral("/api/v1/patients/%1").arg(remoteId));
        const QString localId = localIdOf(remoteId);
        QVERIFY(!localId.isEmpty());
        // The header carries the id of the local row, not the server's.
        QCOMPARE(headerPatientId(), localId);
        const PatientEntity stored = PatientDao::instance().findById(localId);
        QCOMPARE(stored.externalId(), QStringLiteral("X-1"));
        // The value shows that the id was not passed through a double on its way into the cache.
        QCOMPARE(stored.createdById(), 9007199254740993LL);
        // An empty last activity takes the update time.
        QCOMPARE(stored.lastActivityAt(), QStringLiteral("2026-01-02T03:04:05.000Z"));
        QVERIFY(boxes->boxes().isEmpty());
    }

    // "TBUT progression" follows the patient opened: on for a patient with a
    // measured TBUT, off for the next one without, on again for the first.
    void tbutProgressionFollowsTheOpenedPatient()
    {
        // The view made by init() was built with the fake workspace. It is dropped so that a new
        // one can be built from the factory set below.
        view.reset();
        ExamServiceDataSource source;
        ServiceExamUseCases useCases(&source, nullptr);
        // The use cases are captured by reference and live on this function's stack, which is why
        // the view is destroyed at the end of the test and not left to cleanup().
        setClinicWorkspaceFactory([&useCases](ClinicViewUi& ui, QWidget* owner, const ClinicWorkspaceHooks&) {
            return tessara::test::leastClinicWorkspace(ui, owner, &useCases);
        });
        view = std::make_unique<ClinicView>();
        ClinicPatientHeaderController* header = view->workspaceParts().patientHeader;
        QVERIFY(view->workspaceParts().examCoordinator);

        const QString measured = clinicalfixture::createPatient(QStringLiteral("TB-1"));
        const QString itemId =
            clinicalfixture::createItem(clinicalfixture::createExam(measured), QStringLiteral("tbut.mp4"));
        ExamItemEntity item = ExamItemDao::instance().findById(itemId);
        item.setOculus(QStringLiteral("OD"));
        item.setTbut(5200);
        item.setTbutCreatedAt(QStringLiteral("2024-05-01 10:00:00"));
        QVERIFY(ExamItemDao::instance().update(item));
        // This patient has no exam item, so there is no TBUT to find.
        const QString bare = clinicalfixture::createPatient(QStringLiteral("TB-2"));
        QSignalSpy syncs(header, &ClinicPatientHeaderController::workspaceSyncRequested);
        auto open = [&](const QString& id) {
            // Cleared before the patient is opened, so the count covers signals of this opening
            // alone.
            syncs.clear();
            view->openPatient(PatientDao::instance().findById(id), QString(), 0);
            QCOMPARE(header->currentPatient().id(), id);
        };

        open(measured);
        QTRY_VERIFY(header->hasTbutProgression());
        open(bare);
        // Checked without a wait: the first patient's state must be gone as soon as the next one
        // is opened.
        QVERIFY(!header->hasTbutProgression());
        // One signal is not taken as enough; after the second the flag is checked again, so that a
        // late answer turning it on would be noticed.
        QTRY_VERIFY(syncs.count() >= 2);  // its own answer came
        QVERIFY(!header->hasTbutProgression());
        open(measured);
        QTRY_VERIFY(header->hasTbutProgression());
        view.reset();  // before the use cases it reads through
    }

    // The cached row says 1 May and the server says 1 March. Opening the patient stores the reply,
    // but the later date has to stay.
    void laterLocalActivityWins()
    {
        const qint64 remoteId = 77;
        PatientEntity local;
        local.setFirstName(QStringLiteral("Ada"));
        local.setCreatedAt(QStringLiteral("2026-01-01T00:00:00.000Z"));
        local.setUpdatedAt(QStringLiteral("2026-01-01T00:00:00.000Z"));
        local.setLastActivityAt(QStringLiteral("2026-05-01T00:00:00.000Z"));
        QVERIFY(PatientService::instance().upsertRemotePatient(local, remoteId));
        body = reply(200, patientData(remoteId, "2026-03-01T00:00:00.000Z"));
        view->openExam(QString(), 0, QString(), remoteId);
        // The mapping exists from the upsert above, so this waits for the header, which is empty
        // until the reply has been handled.
        QTRY_COMPARE(headerPatientId(), localIdOf(remoteId));
        QCOMPARE(PatientDao::instance().findById(localIdOf(remoteId)).lastActivityAt(),
                 QStringLiteral("2026-05-01T00:00:00.000Z"));
    }

    // Each reply is the answer to a request for patient 55, and each breaks one condition: the
    // code is wrong or absent, the data are not an object, or the id is missing, zero or not the
    // one asked for.
    void refusedRepliesStoreNothing_data()
    {
        QTest::addColumn<QByteArray>("answer");
        QTest::newRow("bad code") << reply(500, patientData(55, ""));
        QTest::newRow("no code") << QByteArray("{\"data\":") + patientData(55, "") + "}";
        QTest::newRow("data not an object") << reply(200, "[]");
        QTest::newRow("id missing")
            << reply(200, "{\"externalId\":\"X-1\",\"firstName\":\"Ada\"}");
        QTest::newRow("id 0") << reply(200, patientData(0, ""));
        QTest::newRow("another id") << reply(200, patientData(56, ""));
    }

    void refusedRepliesStoreNothing()
    {
        QFETCH(QByteArray, answer);
        body = answer;
        // Queued before the open, so the script has an answer ready when the box appears.
        boxes->answer(4);
        view->openExam(QString(), 0, QString(), 55);
        // The notice is waited for first. The checks for nothing stored would pass trivially if
        // they ran before the reply was handled.
        QTRY_VERIFY(told());
        QVERIFY(localIdOf(55).isEmpty());
        // 56 and 0 are the ids carried by the replies themselves; neither may be stored in place
        // of the 55 asked for.
        QVERIFY(localIdOf(56).isEmpty());
        QVERIFY(localIdOf(0).isEmpty());
        QVERIFY(headerPatientId().isEmpty());
    }

    // In no row is there a usable server id: it is zero or negative, and the unknown local id
    // comes with zero, so there is nothing to fall back on.
    void noServerIdIsRefusedWithoutACall_data()
    {
        QTest::addColumn<QString>("localPatientId");
        QTest::addColumn<qint64>("remotePatientId");
        QTest::newRow("zero") << QString() << qint64(0);
        QTest::newRow("negative") << QString() << qint64(-3);
        QTest::newRow("unknown local id") << QStringLiteral("no-such-row") << qint64(0);
    }

    void noServerIdIsRefusedWithoutACall()
    {
        QFETCH(QString, localPatientId);
        QFETCH(qint64, remotePatientId);
        boxes->answer(4);
        view->openExam(QString(), 0, localPatientId, remotePatientId);
        // No wait here: the refusal has to be told before openExam() returns.
        QVERIFY(told());
        // Gives a request that was queued after all the chance to go out before the list is
        // checked.
        QCoreApplication::processEvents();
        QVERIFY(server.requests().isEmpty());
        QVERIFY(headerPatientId().isEmpty());
    }

    // The same unknown local id as in the refusal above, but with a valid server id beside it: the
    // open goes on through the server.
    void unknownLocalIdAsksTheServer()
    {
        body = reply(200, patientData(88, ""));
        view->openExam(QString(), 0, QStringLiteral("no-such-row"), 88);
        QTRY_COMPARE(headerName(), QStringLiteral("Ada"));
        QCOMPARE(headerPatientId(), localIdOf(88));
    }

    void failedCallIsTold()
    {
        // Here the HTTP status itself is 500, unlike the refused replies, which arrive with status
        // 200. The default handler is put back at the end because the server is shared with the
        // tests that follow.
        server.setHandler([](const tessara::test::RecordedRequest&) {
            return ScriptedReply::json(500, "{\"code\":500,\"message\":\"down\"}");
        });
        boxes->answer(4);
        view->openExam(QString(), 0, QString(), 99);
        QTRY_VERIFY(told());
        QVERIFY(headerPatientId().isEmpty());
        server.setHandler([this](const tessara::test::RecordedRequest&) { return ScriptedReply::json(200, body); });
    }

    void replyAfterACacheSwitchOpensNothing()
    {
        body = reply(200, patientData(123, ""));
        view->openExam(QString(), 0, QString(), 123);
        // The cache is opened again before the reply arrives.
        QVERIFY(cachefixture::openMigratedCache(cacheDir->path()));
        QTRY_COMPARE(server.requests().size(), 1);
        // A dropped reply leaves no sign to wait for, so it is given time to arrive before the
        // checks that nothing happened.
        QTest::qWait(100);
        QVERIFY(headerPatientId().isEmpty());
        QVERIFY(localIdOf(123).isEmpty());
        QVERIFY(boxes->boxes().isEmpty());
    }

    // The server's data replaced (a restore on another PC) and the cache
    // rebuilt under the open patient: the patient is asked for again by its
    // server id; the same person opens on the new cache's row, one the
    // server no longer holds (gone, or another person under the same id in
    // the older data) is closed with a notice.
    void patientAfterTheServersDataWereReplaced_data()
    {
        QTest::addColumn<int>("status");
        QTest::addColumn<QByteArray>("answer");
        QTest::addColumn<bool>("kept");
        QTest::newRow("still there") << 200 << reply(200, patientData(515, "")) << true;
        QTest::newRow("gone") << 404 << QByteArray(R"({"code":404,"message":"Patient not found"})") << false;
        QByteArray other = patientData(515, "");
        // The external id is the one difference from the first row. The server id and the name
        // still match, so they must not be enough to take this for the same person.
        other.replace("X-1", "Y-9");
        QTest::newRow("another person under the id") << 200 << reply(200, other) << false;
    }

    void patientAfterTheServersDataWereReplaced()
    {
        QFETCH(int, status);
        QFETCH(QByteArray, answer);
        QFETCH(bool, kept);
        body = reply(200, patientData(515, ""));
        view->openExam(QString(), 0, QString(), 515);
        QTRY_COMPARE(headerName(), QStringLiteral("Ada"));
        // Kept to show below that the row is really gone from the new cache.
        const QString before = headerPatientId();

        // A new cache: the former rows and their ids are gone.
        QTemporaryDir rebuilt;
        QVERIFY(cachefixture::openMigratedCache(rebuilt.path()));
        clinicalfixture::setContext();
        QVERIFY(PatientDao::instance().findById(before).id().isEmpty());
        // The first open asked for the same path; without this askedAgain() would be true at once.
        server.clearRequests();
        server.setHandler([status, answer](const tessara::test::RecordedRequest&) {
            return ScriptedReply::json(status, answer);
        });
        boxes->answer(CommonMessageBox::AcceptButton);
        // The signal is emitted by hand in place of a real reset. The new cache, the handler and
        // the box answer have to be ready by now.
        emit quordb::QuorDBSyncManager::instance().databaseReset();

        const auto askedAgain = [this] {
            for (const tessara::test::RecordedRequest& request : server.requests())
                if (request.path() == QStringLiteral("/api/v1/patients/515"))
                    return true;
            return false;
        };
        QTRY_VERIFY(askedAgain());
        if (kept) {
            // The check for a non-empty id comes first because two empty ids would compare equal
            // while the patient is closed and not yet stored again.
            QTRY_VERIFY(!headerPatientId().isEmpty() && headerPatientId() == localIdOf(515));
            QCOMPARE(headerName(), QStringLiteral("Ada"));
            // Leaves time for a notice that should not come.
            QTest::qWait(100);
            QVERIFY(boxes->boxes().isEmpty());
        } else {
            QTRY_COMPARE(boxes->boxes().size(), 1);
            QCOMPARE(boxes->boxes()[0].title, QStringLiteral("Patient closed"));
            QCOMPARE(boxes->boxes()[0].lines.join(' '),
                     QStringLiteral("The server's data were replaced, and the patient that was open is not in them. "
                                    "The patient has been closed."));
            // The patient has to be cleared in both places that hold it, the header and the global
            // configuration.
            QVERIFY(headerPatientId().isEmpty());
            QVERIFY(GlobalConfig::instance().currentPatientInfo().id().isEmpty());
        }
        server.setHandler([this](const tessara::test::RecordedRequest&) { return ScriptedReply::json(200, body); });
        // The rebuilt cache lies in a directory that is removed when this function returns, so the
        // view is destroyed and the cache opened on the test's own directory before that.
        view.reset();
        QVERIFY(cachefixture::openMigratedCache(cacheDir->path()));
    }

    void remoteExamOpensOnTheFirstRecordsOfThePatient()
    {
        const qint64 remotePatient = 4100000000LL;
        const qint64 remoteExam = 5000000001LL;  // beyond 32 bits
        body = reply(200, patientData(remotePatient, ""));
        // The exam is already in the cache under its server id.
        PatientEntity known;
        known.setFirstName(QStringLiteral("Ada"));
        known.setCreatedAt(QStringLiteral("2026-01-01T00:00:00.000Z"));
        known.setUpdatedAt(QStringLiteral("2026-01-01T00:00:00.000Z"));
        // The patient is stored first because the exam row below needs its local id.
        QVERIFY(PatientService::instance().upsertRemotePatient(known, remotePatient));
        const QString examId = clinicalfixture::createExam(localIdOf(remotePatient));
        QVERIFY(!examId.isEmpty());
        // Ties the local exam row to the server's exam id, which is how the id passed to
        // openExam() can be resolved to examId.
        QVERIFY(clinicalfixture::markSynced(QStringLiteral("exams"), examId, remoteExam));
        view->openExam(QString(), remoteExam, QString(), remotePatient);
        QTRY_COMPARE(headerName(), QStringLiteral("Ada"));
        ExamStore* exams = view->workspaceParts().examStore;
        auto record = [](const QString& id) {
            CommonExamListExamRecord r;
            r.examId = id;
            return r;
        };
        exams->setCurrentPatientId(localIdOf(remotePatient));
        // An empty list must neither select anything nor use up the wish to open this exam.
        exams->setExamRecords({});  // still loading
        QVERIFY(exams->currentExamId().isEmpty());
        // The wanted exam is second in the list, so a default choice of the first record would not
        // pass.
        exams->setExamRecords({record(QStringLiteral("e-other")), record(examId)});
        QCOMPARE(exams->currentExamId(), examId);
        // The selection is cleared and the same exam offered again. It stays unselected, since the
        // request was used up by the first records that came.
        exams->setCurrentExamId(QString());
        exams->setExamRecords({record(examId)});
        QVERIFY(exams->currentExamId().isEmpty());  // on the first records only
    }

    // The second patient is opened directly from an entity, with no request of its own. The
    // request for 321 still reaches the server, and its reply must not replace the patient opened
    // since.
    void aNewerOpenDropsAnOlderReply()
    {
        body = reply(200, patientData(321, ""));
        view->openExam(QString(), 0, QString(), 321);
        PatientEntity other;
        other.setId(QStringLiteral("p-other"));
        view->openPatient(other, QString(), 0);
        QTRY_COMPARE(server.requests().size(), 1);
        // Time for the older reply to arrive; the header is checked after it could have done harm.
        QTest::qWait(100);
        QCOMPARE(headerPatientId(), QStringLiteral("p-other"));
    }
};

QTEST_MAIN(TestClinicViewOpen)
#include "test_clinic_view_open.moc"
