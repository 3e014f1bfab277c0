/*
 * Checks the session state kept by the GlobalConfig singleton and the text-to-role rules of the
 * session types. Nothing resets the singleton between the slots, so their order matters: Qt Test
 * runs them as declared, and emptyBeforeSignIn has to come before signalsFollowTheirWrites, which
 * leaves an account, tokens and a version behind. The two role tests are driven by tables and work
 * on values of their own.
 */
#include "app/GlobalConfig.h"
#include "app/SessionTypes.h"
#include "support/TestMain.h"

#include <QSignalSpy>

class TestSessionState : public QObject
{
    Q_OBJECT
private slots:
    void emptyBeforeSignIn()
    {
        const UserAccount& account = GlobalConfig::instance().currentUserAccount();
        QVERIFY(account.account.isEmpty());
        QVERIFY(!account.isAdmin);
        QCOMPARE(account.uid, 0);
        QVERIFY(GlobalConfig::instance().accessToken().isEmpty());
        QVERIFY(GlobalConfig::instance().currentPatientInfo().id().isEmpty());
    }

    void adminRole_data()
    {
        QTest::addColumn<QString>("role");
        QTest::addColumn<bool>("admin");
        QTest::newRow("admin") << "admin" << true;
        // The match is exact: neither case nor surrounding blanks are forgiven, so "Admin" and "
        // admin" both give an ordinary account.
        QTest::newRow("capital") << "Admin" << false;
        QTest::newRow("blank around") << " admin" << false;
        QTest::newRow("doctor") << "doctor" << false;
        QTest::newRow("empty") << "" << false;
    }
    void adminRole()
    {
        QFETCH(QString, role);
        QFETCH(bool, admin);
        UserAccount account;
        account.setRole(role);
        QCOMPARE(account.isAdmin, admin);
        // The text is kept as it was given even when it grants nothing: " admin" still reads back
        // with its blank.
        QCOMPARE(account.role, role);
    }

    void computerRoleText_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("role");
        QTest::newRow("server") << "server" << 0;
        QTest::newRow("client") << "client" << 1;
        // Whatever is not exactly "server" becomes 1, including the capitalised word and the empty
        // text.
        QTest::newRow("Server") << "Server" << 1;
        QTest::newRow("empty") << "" << 1;
    }
    void computerRoleText()
    {
        QFETCH(QString, text);
        QFETCH(int, role);
        QCOMPARE(int(computerRoleFromText(text)), role);
    }

    void signalsFollowTheirWrites()
    {
        GlobalConfig& config = GlobalConfig::instance();
        QSignalSpy account(&config, &GlobalConfig::currentUserAccountChanged);
        QSignalSpy patient(&config, &GlobalConfig::currentPatientInfoChanged);
        QSignalSpy hospital(&config, &GlobalConfig::hospitalInfoChanged);
        QSignalSpy version(&config, &GlobalConfig::versionInfoChanged);

        UserAccount user;
        user.account = "alice";
        config.setCurrentUserAccount(user);
        config.setAccessToken("t");
        config.setRefreshToken("r");
        config.setOrgUid("o");
        config.setOrgName("n");
        QCOMPARE(account.count(), 0);  // sign-in stores without a signal

        PatientEntity p;
        p.setId("p-1");
        p.setFirstName("Ada");
        config.setCurrentPatientInfo(p);
        config.setCurrentPatientInfo(p);  // the same patient again still emits
        QCOMPARE(patient.count(), 2);
        // at(1) is the second emission and the inner at(0) its first argument, so the signal
        // carries the patient itself.
        QCOMPARE(patient.at(1).at(0).value<PatientEntity>().firstName(), QStringLiteral("Ada"));

        // An empty entity is how the patient is cleared; it emits like any other write, which
        // makes this the third.
        config.setCurrentPatientInfo(PatientEntity());
        QCOMPARE(patient.count(), 3);
        QVERIFY(patient.at(2).at(0).value<PatientEntity>().id().isEmpty());
        QVERIFY(config.currentPatientInfo().id().isEmpty());

        HospitalInfoEntity info;
        info.setHospitalName("Eye Clinic");
        config.setHospitalInfo(info);
        QCOMPARE(hospital.count(), 1);
        QCOMPARE(config.hospitalInfo().hospitalName(), QStringLiteral("Eye Clinic"));

        VersionInfo v;
        v.version = "2.1.0";
        v.enUSchanges = {"Faster sync"};
        config.setVersionInfo(v);
        QCOMPARE(version.count(), 1);
        QCOMPARE(version.at(0).at(0).value<VersionInfo>().enUSchanges, QStringList{"Faster sync"});
        // The patient, hospital and version writes above must leave the sign-in values alone.
        QCOMPARE(config.accessToken(), QStringLiteral("t"));
        QCOMPARE(config.orgName(), QStringLiteral("n"));
    }
};

TESSARA_TEST_MAIN(TestSessionState)
#include "test_session_state.moc"
