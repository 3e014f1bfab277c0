// The workspace when the real local server's data were replaced under an
// open patient (a restore or an import on another PC): the engine sees the
// new data version, rebuilds its cache, and the workspace asks the server
// for the open patient again; a patient the server still holds opens on
// its new row, one it no longer holds is closed with a notice.

#include "app/AppSettings.h"
#include "app/CommonMessageBox.h"
#include "app/GlobalConfig.h"
#include "database/PatientDao.h"
#include "modules/clinic/ClinicPatientHeaderController.h"
#include "modules/clinic/ClinicView.h"
#include "network/RestApi.h"
#include "network/RestBuilder.h"
#include "support/FakeClinicWorkspace.h"
#include "support/MessageBoxScript.h"
#include "support/QuorServerProcess.h"
#include "support/SignedInSession.h"
#include "support/TestMain.h"
#include "sync/QuorDBSyncManager.h"
#include "sync/SyncIdentityResolver.h"

#include <QSignalSpy>
#include <QTest>
#include <QUuid>

#include <memory>

using quordb::QuorDBSyncManager;
using tessara::test::FakeClinicWorkspace;
using tessara::test::MessageBoxScript;
using tessara::test::QuorServerProcess;

class TestClinicServerDataReplaced : public QObject
{
    Q_OBJECT

    QuorServerProcess server;

private slots:
    void initTestCase()
    {
        QVERIFY2(server.start(), qPrintable(server.errorString() + QLatin1Char('\n') + server.output()));
        QVERIFY(!tessara::test::signInAsAdmin(server).isEmpty());
        GlobalConfig::instance().setCurrentUserAccount(
            tessara::test::signedInAccount(server.adminAccount(), QStringLiteral("admin"), 1));
    }

    void cleanup()
    {
        QuorDBSyncManager::instance().stop();
        FakeClinicWorkspace::uninstall();
    }

    void cleanupTestCase()
    {
        RestBuilder::instance().setToken(QString());
        server.stop();
    }

    void openPatientAfterTheDataWereReplaced_data()
    {
        QTest::addColumn<bool>("deletedOnTheServer");
        QTest::newRow("still on the server") << false;
        QTest::newRow("no longer on the server") << true;
    }

    void openPatientAfterTheDataWereReplaced()
    {
        QFETCH(bool, deletedOnTheServer);
        const tessara::test::ServerVersion version = tessara::test::serverVersion();
        QVERIFY(version.isValid());
        // A cache of its own for this row, on the server's current data.
        const QString serverId = QUuid::createUuid().toString(QUuid::WithoutBraces);
        AppSettings::instance().setDataVersion(version.dataVersion, serverId);
        QuorDBSyncManager& engine = QuorDBSyncManager::instance();
        engine.setOnline(true);
        QVERIFY(engine.initializeServerCache(server.baseUrl(), serverId));
        engine.checkDataVersion(version.dataVersion);
        QVERIFY(engine.remoteReadsAllowed());

        const QString externalId = QUuid::createUuid().toString(QUuid::WithoutBraces).left(12);
        const QJsonObject created = tessara::test::call(RestApi::createPatient(
            externalId, "Ada", "Lind", "female", "1970-01-01", QString(), QUuid::createUuid().toString()));
        const qint64 remoteId = tessara::test::dataOf(created).value("id").toInteger();
        QVERIFY2(remoteId > 0, QJsonDocument(created).toJson().constData());

        FakeClinicWorkspace::install();
        MessageBoxScript boxes;
        boxes.answer(CommonMessageBox::AcceptButton);
        auto view = std::make_unique<ClinicView>();
        ClinicPatientHeaderController* header = view->workspaceParts().patientHeader;
        view->openExam(QString(), 0, QString(), remoteId);
        QTRY_COMPARE_WITH_TIMEOUT(header->currentPatient().externalId(), externalId, 10000);
        const QString before = header->currentPatientId();
        QVERIFY(!before.isEmpty());

        if (deletedOnTheServer) {
            int code = 0;
            tessara::test::call(RestApi::deletePatient(remoteId), &code);
            QCOMPARE(code, 0);
        }
        // The data this PC accepted were replaced on the server: the next
        // check of the data version finds another one and switches.
        AppSettings::instance().setDataVersion(QStringLiteral("replaced-elsewhere"), serverId);
        QSignalSpy reset(&engine, &QuorDBSyncManager::databaseReset);
        engine.checkDataVersion(version.dataVersion);
        QTRY_COMPARE_WITH_TIMEOUT(reset.count(), 1, 10000);
        QVERIFY(PatientDao::instance().findById(before).id().isEmpty());

        if (!deletedOnTheServer) {
            QTRY_VERIFY_WITH_TIMEOUT(!header->currentPatientId().isEmpty() && header->currentPatientId() != before,
                                     10000);
            QCOMPARE(header->currentPatient().externalId(), externalId);
            QCOMPARE(header->currentPatientId(),
                     quordb::SyncIdentityResolver::instance().localIdForRemoteId("patients", remoteId));
            QVERIFY(!PatientDao::instance().findById(header->currentPatientId()).id().isEmpty());
            QTest::qWait(200);
            QVERIFY(boxes.boxes().isEmpty());
        } else {
            QTRY_COMPARE_WITH_TIMEOUT(boxes.boxes().size(), 1, 10000);
            QCOMPARE(boxes.boxes()[0].title, QStringLiteral("Patient closed"));
            QVERIFY(header->currentPatientId().isEmpty());
            QVERIFY(GlobalConfig::instance().currentPatientInfo().id().isEmpty());
        }
        view.reset();
    }
};

TESSARA_TEST_MAIN(TestClinicServerDataReplaced)
#include "test_clinic_server_data_replaced.moc"
