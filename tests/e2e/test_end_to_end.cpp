// The first product slice end to end, against the real programs: a "server"
// PC whose Tessara starts the QuorServer stand-in from its program folder and
// a "client" PC, each a Tessara process with its own profile, driven through
// their widgets over the test control channel. The steps run in order and
// build on each other; each prints its wall time.

#include "TessaraClient.h"
#include "support/TestMain.h"

#include <QDate>
#include <QDir>
#include <QDirIterator>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QNetworkAccessManager>
#include <QNetworkProxy>
#include <QNetworkReply>
#include <QProcess>
#include <QRegularExpression>
#include <QSqlDatabase>
#include <QSqlQuery>

#include <memory>

using tessara::e2e::failureText;
using tessara::e2e::freePort;
using tessara::e2e::openPatientList;
using tessara::e2e::patientListTable;
using tessara::e2e::pickTitleMenu;
using tessara::e2e::rowOfPatient;
using tessara::e2e::signIn;
using tessara::e2e::waitForPatientListIdle;
using tessara::e2e::Profile;
using tessara::e2e::randomPassword;
using tessara::e2e::ProgramFolder;
using tessara::e2e::TessaraClient;
using tessara::e2e::waitUntil;

namespace {
// What a user waits for at most on loopback before a step counts as too slow.
constexpr int kUserWaitMs = 5000;
// The program's start-up, with the local server start on the server PC.
constexpr int kStartupMs = 30000;

const QString kDoctorAccount = QStringLiteral("doctor1");
const QString kDoctorPassword = QStringLiteral("Doctor1234");

// Children of a process, from /proc.
QList<qint64> childrenOf(qint64 parent)
{
    QList<qint64> children;
    const QStringList entries = QDir(QStringLiteral("/proc")).entryList(QDir::Dirs | QDir::NoDotAndDotDot);
    for (const QString& entry : entries) {
        QFile stat(QStringLiteral("/proc/%1/stat").arg(entry));
        if (!stat.open(QIODevice::ReadOnly))
            continue;
        const QByteArray text = stat.readAll();
        const QList<QByteArray> fields = text.mid(text.lastIndexOf(')') + 2).split(' ');
        if (fields.size() > 1 && fields.at(1).toLongLong() == parent)
            children << entry.toLongLong();
    }
    return children;
}

bool processAlive(qint64 pid)
{
    QFile stat(QStringLiteral("/proc/%1/stat").arg(pid));
    if (!stat.open(QIODevice::ReadOnly))
        return false;
    // A zombie has ended; only its parent has not collected it yet.
    const QByteArray text = stat.readAll();
    return !text.mid(text.lastIndexOf(')') + 2).startsWith('Z');
}

// The user operation log of a profile, all days in order.
QStringList userLogLines(const Profile& profile)
{
    QStringList lines;
    QDir folder(profile.logsFolder());
    const QStringList files = folder.entryList({QStringLiteral("UserLog_*.log")}, QDir::Files, QDir::Name);
    for (const QString& name : files) {
        QFile file(folder.filePath(name));
        if (file.open(QIODevice::ReadOnly | QIODevice::Text))
            lines += QString::fromUtf8(file.readAll()).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    }
    return lines;
}

// Where the expected entries ("[user] action") first appear in order, or the
// first one missing.
QString missingInOrder(const QStringList& lines, const QStringList& expected)
{
    int from = 0;
    for (const QString& entry : expected) {
        int found = -1;
        for (int i = from; i < lines.size(); ++i) {
            if (lines.at(i).contains(entry)) {
                found = i;
                break;
            }
        }
        if (found < 0)
            return entry;
        from = found + 1;
    }
    return QString();
}
}  // namespace

class TestEndToEnd : public QObject
{
    Q_OBJECT

private:
    bool standInHealthy()
    {
        QNetworkAccessManager manager;
        manager.setProxy(QNetworkProxy::NoProxy);
        QNetworkReply* reply = manager.get(
            QNetworkRequest(QUrl(QStringLiteral("http://127.0.0.1:%1/api/v1/system/health").arg(m_port))));
        waitUntil([&]() { return reply->isFinished(); }, 3000, 10);
        const bool ok = reply->isFinished() && reply->error() == QNetworkReply::NoError &&
                        reply->readAll().contains("healthy");
        delete reply;
        return ok;
    }

    QList<qint64> standInProcesses() const
    {
        QList<qint64> pids;
        const QList<qint64> inFolder = m_serverFolder->processes();
        for (qint64 pid : inFolder) {
            if (QFileInfo(QStringLiteral("/proc/%1/exe").arg(pid)).symLinkTarget() == m_serverFolder->serverProgram())
                pids << pid;
        }
        return pids;
    }

    void stopStandIn()
    {
        for (qint64 pid : standInProcesses())
            QProcess::execute(QStringLiteral("kill"), {QStringLiteral("-TERM"), QString::number(pid)});
        waitUntil([&]() { return standInProcesses().isEmpty(); }, 10000);
    }

    // ---- Patients through the patient list and profile dialogs ----------------------------

    static bool rowShows(const QList<QStringList>& rows, const QString& id, const QString& text)
    {
        const int row = rowOfPatient(rows, id);
        return row >= 0 && rows.at(row).join(QLatin1Char('|')).contains(text);
    }

    // Waits until the list shows the patient with the text, without refreshing.
    bool waitForPatient(TessaraClient& client, const QString& id, const QString& text, int timeoutMs)
    {
        return waitUntil([&]() { return rowShows(client.rows(patientListTable()), id, text); }, timeoutMs, 100);
    }

    // Presses the list's refresh button until it shows the patient with the
    // text; the time it took, or -1.
    qint64 refreshUntilShown(TessaraClient& client, const QString& id, const QString& text, int timeoutMs)
    {
        QElapsedTimer clock;
        clock.start();
        while (clock.elapsed() < timeoutMs) {
            if (!waitForPatientListIdle(client) || !client.click(QStringLiteral("LayeredPatientListDialog/refreshButton")))
                return -1;
            if (waitForPatient(client, id, text, 1500))
                return clock.elapsed();
        }
        return -1;
    }

    // Fills the profile dialog that is open and saves it; true once the
    // dialog has closed.
    bool fillAndSaveProfile(TessaraClient& client, const QMap<QString, QString>& fields)
    {
        if (!client.waitForWindow(QStringLiteral("LayeredPatientProfileDialog"), kUserWaitMs))
            return false;
        for (auto it = fields.cbegin(); it != fields.cend(); ++it) {
            if (!client.setText(QStringLiteral("LayeredPatientProfileDialog/") + it.key(), it.value()))
                return false;
        }
        return client.click(QStringLiteral("LayeredPatientProfileDialog/saveButton")) &&
               client.waitForNoWindow(QStringLiteral("LayeredPatientProfileDialog"), kUserWaitMs);
    }

    // Adds a patient from the list; the time until the list shows it, or -1.
    qint64 addPatient(TessaraClient& client, const QString& id, const QString& first, const QString& last)
    {
        QElapsedTimer clock;
        clock.start();
        if (!waitForPatientListIdle(client))
            return -1;
        if (!client.click(QStringLiteral("LayeredPatientListDialog/addButton")))
            return -1;
        if (!client.waitForWindow(QStringLiteral("LayeredPatientProfileDialog"), kUserWaitMs) ||
            !client.type(QStringLiteral("LayeredPatientProfileDialog/birthDateLineEdit"), QStringLiteral("19800214")))
            return -1;
        if (!fillAndSaveProfile(client, {{QStringLiteral("idLineEdit"), id},
                                         {QStringLiteral("firstNameLineEdit"), first},
                                         {QStringLiteral("lastNameLineEdit"), last}}))
            return -1;
        // A new patient opens in the clinic workspace; the list closes.
        if (!client.waitForNoWindow(QStringLiteral("LayeredPatientListDialog"), kUserWaitMs) ||
            !openPatientList(client, kUserWaitMs))
            return -1;
        return waitForPatient(client, id, last, kUserWaitMs) ? clock.elapsed() : -1;
    }

    // Edits a patient's last name from the list; the time until the list shows it, or -1.
    qint64 editLastName(TessaraClient& client, const QString& id, const QString& last)
    {
        QElapsedTimer clock;
        clock.start();
        if (!waitForPatientListIdle(client))
            return -1;
        const int row = rowOfPatient(client.rows(patientListTable()), id);
        if (row < 0 || !client.select(patientListTable(), row))
            return -1;
        if (!waitUntil([&]() { return client.property(QStringLiteral("LayeredPatientListDialog/editButton"),
                                                      QStringLiteral("enabled")).toBool(); },
                       kUserWaitMs))
            return -1;
        if (!client.click(QStringLiteral("LayeredPatientListDialog/editButton")))
            return -1;
        if (!fillAndSaveProfile(client, {{QStringLiteral("lastNameLineEdit"), last}}))
            return -1;
        return waitForPatient(client, id, last, kUserWaitMs) ? clock.elapsed() : -1;
    }

    // ---- The stand-in's own view, through its REST API as the administrator ---------------

    QJsonObject serverCall(const QByteArray& method, const QString& path, const QJsonObject& body = {})
    {
        QNetworkAccessManager manager;
        manager.setProxy(QNetworkProxy::NoProxy);
        QNetworkRequest request(QUrl(QStringLiteral("http://127.0.0.1:%1/%2").arg(m_port).arg(path)));
        request.setHeader(QNetworkRequest::ContentTypeHeader, QStringLiteral("application/json"));
        if (!m_serverToken.isEmpty())
            request.setRawHeader("Authorization", "Bearer " + m_serverToken.toUtf8());
        QNetworkReply* reply = manager.sendCustomRequest(request, method, QJsonDocument(body).toJson());
        waitUntil([&]() { return reply->isFinished(); }, 5000, 10);
        const QJsonObject answer = QJsonDocument::fromJson(reply->readAll()).object();
        delete reply;
        return answer;
    }

    // The patients on the server: external id -> last names (one per record).
    QMap<QString, QStringList> serverPatients()
    {
        if (m_serverToken.isEmpty()) {
            // A device type of its own, so no workstation's session is taken over.
            const QJsonObject login = serverCall("POST", QStringLiteral("api/v1/auth/login"),
                                                 {{QStringLiteral("account"), QStringLiteral("Admin")},
                                                  {QStringLiteral("password"), m_adminPassword},
                                                  {QStringLiteral("deviceType"), QStringLiteral("audit")}});
            m_serverToken = login.value(QStringLiteral("data")).toObject().value(QStringLiteral("accessToken")).toString();
        }
        QMap<QString, QStringList> patients;
        const QJsonObject list = serverCall("GET", QStringLiteral("api/v1/patients?page=1&limit=100"));
        const QJsonArray items = list.value(QStringLiteral("data")).toObject().value(QStringLiteral("items")).toArray();
        for (const QJsonValue& item : items) {
            const QJsonObject patient = item.toObject();
            patients[patient.value(QStringLiteral("externalId")).toString()]
                << patient.value(QStringLiteral("lastName")).toString();
        }
        return patients;
    }

    // The patients in a profile's local cache: external id -> last name.
    static QMap<QString, QString> cachedPatients(const Profile& profile)
    {
        QMap<QString, QString> patients;
        QDirIterator it(profile.appData(), {QStringLiteral("tessara_v113.db")}, QDir::Files,
                        QDirIterator::Subdirectories);
        while (it.hasNext()) {
            const QString file = it.next();
            {
                QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("e2e-cache"));
                db.setDatabaseName(file);
                db.setConnectOptions(QStringLiteral("QSQLITE_OPEN_READONLY"));
                if (db.open()) {
                    QSqlQuery query(db);
                    query.exec(QStringLiteral("SELECT external_id, last_name FROM patients WHERE is_deleted = 0"));
                    while (query.next())
                        patients.insert(query.value(0).toString(), query.value(1).toString());
                }
                db.close();
            }
            QSqlDatabase::removeDatabase(QStringLiteral("e2e-cache"));
        }
        return patients;
    }

    // The sync registry of each cache of a profile, for failure messages.
    static QString cacheReport(const Profile& profile)
    {
        QString report;
        QDirIterator it(profile.appData(), {QStringLiteral("tessara_v113.db")}, QDir::Files,
                        QDirIterator::Subdirectories);
        while (it.hasNext()) {
            const QString file = it.next();
            report += QStringLiteral("\ncache ") + file;
            {
                QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("e2e-report"));
                db.setDatabaseName(file);
                db.setConnectOptions(QStringLiteral("QSQLITE_OPEN_READONLY"));
                if (db.open()) {
                    QSqlQuery query(db);
                    query.exec(QStringLiteral("SELECT entity_type, local_id, remote_id, sync_status, retry_count,"
                                              " next_retry_at, owner_uid, data_version, error_message"
                                              " FROM sync_registry"));
                    while (query.next()) {
                        QStringList cells;
                        for (int i = 0; i < 9; ++i)
                            cells << query.value(i).toString();
                        report += QStringLiteral("\n  ") + cells.join(QStringLiteral(" | "));
                    }
                }
                db.close();
            }
            QSqlDatabase::removeDatabase(QStringLiteral("e2e-report"));
        }
        return report;
    }

    bool startStandInAgain()
    {
        QProcess server;
        server.setProgram(m_serverFolder->serverProgram());
        server.setArguments({QStringLiteral("-config"), m_serverFolder->serverConfig()});
        server.setWorkingDirectory(QFileInfo(m_serverFolder->serverProgram()).absolutePath());
        server.setStandardOutputFile(QProcess::nullDevice());
        server.setStandardErrorFile(QProcess::nullDevice());
        return server.startDetached() && waitUntil([&]() { return standInHealthy(); }, 15000, 100);
    }

    quint16 m_port = 0;
    QString m_adminPassword;
    QString m_serverToken;
    std::unique_ptr<ProgramFolder> m_serverFolder;
    std::unique_ptr<ProgramFolder> m_clientFolder;
    Profile m_serverProfile;
    Profile m_clientProfile;
    // B: the administrator at the server PC; A: the doctor at the client PC.
    std::unique_ptr<TessaraClient> m_clientB;
    std::unique_ptr<TessaraClient> m_clientA;
    QElapsedTimer m_stepClock;
    QElapsedTimer m_totalClock;

private slots:
    void initTestCase()
    {
        m_totalClock.start();
        QVERIFY2(QFile::exists(tessara::test::binDir() + "/TessaraTestHost"), "TessaraTestHost is not built");
        QVERIFY2(QFile::exists(tessara::test::binDir() + "/QuorServer"), "QuorServer is not built");
        m_port = freePort();
        m_adminPassword = randomPassword();

        m_serverFolder = std::make_unique<ProgramFolder>(QStringLiteral("server"));
        QVERIFY(m_serverFolder->isReady());
        QVERIFY(m_serverFolder->addServer(m_port));
        m_clientFolder = std::make_unique<ProgramFolder>(QStringLiteral("client"));
        QVERIFY(m_clientFolder->isReady());

        // The server PC reaches its own stand-in as "localhost", the client
        // PC by the server's address.
        m_serverProfile.setUserSetting(QStringLiteral("user_server_address_list"),
                                       QStringList{QStringLiteral("localhost:%1").arg(m_port)});
        m_clientProfile.setUserSetting(QStringLiteral("user_server_address_list"),
                                       QStringList{QStringLiteral("127.0.0.1:%1").arg(m_port)});

        m_clientB = std::make_unique<TessaraClient>(
            QStringLiteral("server PC"), *m_serverFolder, m_serverProfile,
            QMap<QString, QString>{{QStringLiteral("TESSARA_TEST_LOCAL_SERVER_PORT"), QString::number(m_port)},
                                   {QStringLiteral("QUORSERVER_ADMIN_PASSWORD"), m_adminPassword}});
        m_clientA = std::make_unique<TessaraClient>(QStringLiteral("client PC"), *m_clientFolder, m_clientProfile);
    }

    void init() { m_stepClock.start(); }

    void cleanup()
    {
        qInfo().noquote() << QStringLiteral("STEP %1: %2 ms")
                                 .arg(QString::fromLatin1(QTest::currentTestFunction()))
                                 .arg(m_stepClock.elapsed());
    }

    void cleanupTestCase()
    {
        m_clientA.reset();
        m_clientB.reset();
        if (m_serverFolder)
            stopStandIn();
        qInfo().noquote() << QStringLiteral("TOTAL: %1 ms").arg(m_totalClock.elapsed());
    }

    // 1. The server PC: Tessara starts the stand-in from its program folder,
    // the login window appears, the administrator signs in.
    void step1_serverPcStartsStandInAndAdministratorSignsIn()
    {
        TessaraClient& b = *m_clientB;
        QElapsedTimer clock;
        clock.start();
        QVERIFY2(b.start(), qPrintable(failureText(b)));
        QVERIFY2(b.waitForWindow(QStringLiteral("LoginWidget"), kStartupMs), qPrintable(failureText(b)));
        const qint64 toLogin = clock.elapsed();
        qInfo().noquote() << "start-up to the login window:" << toLogin << "ms";
        QVERIFY2(b.output().contains(QStringLiteral("QuorServer started, pid")), qPrintable(failureText(b)));
        QCOMPARE(standInProcesses().size(), 1);
        QVERIFY(standInHealthy());

        const qint64 signInMs = signIn(b, QStringLiteral("Admin"), m_adminPassword, kStartupMs);
        QVERIFY2(signInMs >= 0, qPrintable(failureText(b)));
        qInfo().noquote() << "administrator sign-in:" << signInMs << "ms";
        QVERIFY2(signInMs < kUserWaitMs, qPrintable(QStringLiteral("sign-in took %1 ms").arg(signInMs)));
    }

    // 2. The administrator creates a doctor account in the user
    // administration; the client PC signs in with it.
    void step2_clientPcSignsInAsDoctorCreatedByAdministrator()
    {
        TessaraClient& b = *m_clientB;
        QVERIFY2(pickTitleMenu(b, QStringLiteral("btnSettings"), QStringLiteral("User Management")),
                 qPrintable(failureText(b)));
        QVERIFY2(b.waitForWindow(QStringLiteral("UserManagementWidget"), kUserWaitMs), qPrintable(failureText(b)));
        QVERIFY2(b.waitForRow(QStringLiteral("UserManagementWidget/tableView"), QStringLiteral("Admin"), kUserWaitMs) >= 0,
                 qPrintable(failureText(b)));
        QVERIFY2(b.click(QStringLiteral("UserManagementWidget/addButton")), qPrintable(failureText(b)));
        QVERIFY2(b.waitForWindow(QStringLiteral("AccountSettingWidget"), kUserWaitMs), qPrintable(failureText(b)));
        const QString form = QStringLiteral("AccountSettingWidget/");
        QVERIFY2(b.setText(form + "accountNameEdit", kDoctorAccount), qPrintable(failureText(b)));
        QVERIFY2(b.setText(form + "firstNameEdit", QStringLiteral("Mira")), qPrintable(failureText(b)));
        QVERIFY2(b.setText(form + "lastNameEdit", QStringLiteral("Olsen")), qPrintable(failureText(b)));
        QVERIFY2(b.setText(form + "oldPasswordEdit", kDoctorPassword), qPrintable(failureText(b)));
        QVERIFY2(b.setText(form + "newPasswordEdit", kDoctorPassword), qPrintable(failureText(b)));
        QElapsedTimer clock;
        clock.start();
        QVERIFY2(b.click(form + "saveButton"), qPrintable(failureText(b)));
        // Saved: the list comes back with the new account in it.
        QVERIFY2(b.waitForNoWindow(QStringLiteral("AccountSettingWidget"), kUserWaitMs), qPrintable(failureText(b)));
        QVERIFY2(b.waitForRow(QStringLiteral("UserManagementWidget/tableView"), kDoctorAccount, kUserWaitMs) >= 0,
                 qPrintable(failureText(b)));
        qInfo().noquote() << "account created and listed:" << clock.elapsed() << "ms";
        QVERIFY2(b.click(QStringLiteral("UserManagementWidget/closeButton")), qPrintable(failureText(b)));
        QVERIFY2(b.waitForNoWindow(QStringLiteral("UserManagementWidget"), kUserWaitMs), qPrintable(failureText(b)));

        TessaraClient& a = *m_clientA;
        clock.restart();
        QVERIFY2(a.start(), qPrintable(failureText(a)));
        QVERIFY2(a.waitForWindow(QStringLiteral("LoginWidget"), kStartupMs), qPrintable(failureText(a)));
        qInfo().noquote() << "client start-up to the login window:" << clock.elapsed() << "ms";
        QVERIFY2(a.output().contains(QStringLiteral("QuorServer auto-start skipped: client computer role selected")),
                 qPrintable(failureText(a)));
        const qint64 signInMs = signIn(a, kDoctorAccount, kDoctorPassword, kStartupMs);
        QVERIFY2(signInMs >= 0, qPrintable(failureText(a)));
        qInfo().noquote() << "doctor sign-in:" << signInMs << "ms";
        QVERIFY2(signInMs < kUserWaitMs, qPrintable(QStringLiteral("sign-in took %1 ms").arg(signInMs)));
        // A doctor gets no user administration in the settings menu.
        QVERIFY2(a.click(QStringLiteral("MainView/btnSettings")), qPrintable(failureText(a)));
        QVERIFY2(a.waitForWindow(QStringLiteral("TitleToolTips"), kUserWaitMs), qPrintable(failureText(a)));
        QVERIFY(a.exists(QStringLiteral("TitleToolTips/ToolTipsItem[Preferences]")));
        QVERIFY(!a.exists(QStringLiteral("TitleToolTips/ToolTipsItem[User Management]")));
        QVERIFY2(a.key(QStringLiteral("TitleToolTips"), QStringLiteral("Escape")), qPrintable(failureText(a)));
        QVERIFY2(a.waitForNoWindow(QStringLiteral("TitleToolTips"), kUserWaitMs), qPrintable(failureText(a)));
        QCOMPARE(standInProcesses().size(), 1);
    }

    // 3. The doctor creates a patient at the client PC; the administrator
    // sees it after a refresh, edits it, and the doctor sees the edit.
    void step3_patientCreatedOnOneClientIsSeenAndEditedOnTheOther()
    {
        TessaraClient& a = *m_clientA;
        TessaraClient& b = *m_clientB;
        QVERIFY2(openPatientList(a, kUserWaitMs), qPrintable(QStringLiteral("the patient list did not open from the title bar's "
                                                               "patient menu at the client PC\n") +
                                               failureText(a)));
        const qint64 added = addPatient(a, QStringLiteral("E2E-001"), QStringLiteral("Ada"), QStringLiteral("Lind"));
        QVERIFY2(added >= 0, qPrintable(failureText(a)));
        qInfo().noquote() << "patient created and listed at the client PC:" << added << "ms";

        QVERIFY2(openPatientList(b, kUserWaitMs), qPrintable(failureText(b)));
        const qint64 seen = refreshUntilShown(b, QStringLiteral("E2E-001"), QStringLiteral("Lind"), 15000);
        QVERIFY2(seen >= 0, qPrintable(failureText(b)));
        qInfo().noquote() << "patient seen at the server PC after" << seen << "ms of refreshing";
        QVERIFY2(seen < kUserWaitMs, qPrintable(QStringLiteral("the new patient took %1 ms to show").arg(seen)));

        const qint64 edited = editLastName(b, QStringLiteral("E2E-001"), QStringLiteral("Lindqvist"));
        QVERIFY2(edited >= 0, qPrintable(failureText(b)));
        qInfo().noquote() << "patient edited at the server PC:" << edited << "ms";
        const qint64 editSeen = refreshUntilShown(a, QStringLiteral("E2E-001"), QStringLiteral("Lindqvist"), 15000);
        QVERIFY2(editSeen >= 0, qPrintable(failureText(a)));
        qInfo().noquote() << "edit seen at the client PC after" << editSeen << "ms of refreshing";
        QVERIFY2(editSeen < kUserWaitMs, qPrintable(QStringLiteral("the edit took %1 ms to show").arg(editSeen)));
        QCOMPARE(serverPatients().value(QStringLiteral("E2E-001")), QStringList{QStringLiteral("Lindqvist")});
    }

    // 4. With the stand-in stopped the client PC goes offline and keeps
    // working locally; a hard kill loses none of that work.
    void step4_offlineWorkSurvivesAKill()
    {
        TessaraClient& a = *m_clientA;
        TessaraClient& b = *m_clientB;
        QVERIFY2(a.hasWindow(QStringLiteral("LayeredPatientListDialog")),
                 qPrintable(QStringLiteral("the patient list of step 3 is not open at the client PC\n") +
                            failureText(a)));
        stopStandIn();
        QVERIFY(standInProcesses().isEmpty());
        QElapsedTimer clock;
        clock.start();
        // The title bar reports it: the notice, and the server-side account
        // button greyed out.
        QVERIFY2(waitUntil([&]() { return a.exists(QStringLiteral("CommonMessageBox[Server disconnected]")); }, 15000),
                 qPrintable(failureText(a)));
        qInfo().noquote() << "client PC offline notice after" << clock.elapsed() << "ms";
        QCOMPARE(a.answerMessageBoxes({QStringLiteral("Server disconnected")}),
                 QStringList{QStringLiteral("Server disconnected")});
        QCOMPARE(a.property(QStringLiteral("MainView/btnUserProfile"), QStringLiteral("enabled")).toBool(), false);
        QVERIFY2(waitUntil([&]() { return b.exists(QStringLiteral("CommonMessageBox[Server disconnected]")); }, 15000),
                 qPrintable(failureText(b)));
        b.answerMessageBoxes({QStringLiteral("Server disconnected")});

        for (int i = 2; i <= 4; ++i) {
            const QString id = QStringLiteral("E2E-00%1").arg(i);
            const qint64 added = addPatient(a, id, QStringLiteral("Offline%1").arg(i), QStringLiteral("Patient%1").arg(i));
            QVERIFY2(added >= 0, qPrintable(failureText(a)));
            qInfo().noquote() << "offline patient" << id << "created and listed:" << added << "ms";
            QVERIFY2(added < kUserWaitMs, qPrintable(QStringLiteral("offline create took %1 ms").arg(added)));
        }
        const qint64 edited = editLastName(a, QStringLiteral("E2E-001"), QStringLiteral("Offlinedt"));
        QVERIFY2(edited >= 0, qPrintable(failureText(a)));
        qInfo().noquote() << "offline edit:" << edited << "ms";

        a.killHard();
        QVERIFY(!a.isRunning());
        clock.restart();
        QVERIFY2(a.start(), qPrintable(failureText(a)));
        QVERIFY2(waitUntil([&]() { return a.hasWindow(QStringLiteral("MainView")) ||
                                          a.hasWindow(QStringLiteral("LoginWidget")); }, kStartupMs),
                 qPrintable(failureText(a)));
        qInfo().noquote() << "client PC restarted offline in" << clock.elapsed() << "ms, showing"
                          << a.windows().join(QLatin1Char(' '));
        // The stored session cannot be renewed while the server is down: the
        // program opens the local cache and asks for a sign-in.
        QVERIFY2(a.waitForWindow(QStringLiteral("LoginWidget"), kUserWaitMs), qPrintable(failureText(a)));
        QVERIFY(!a.hasWindow(QStringLiteral("MainView")));
        // Nothing of the offline work is lost: the local cache holds it.
        const QMap<QString, QString> cached = cachedPatients(m_clientProfile);
        QCOMPARE(cached.value(QStringLiteral("E2E-001")), QStringLiteral("Offlinedt"));
        for (int i = 2; i <= 4; ++i)
            QCOMPARE(cached.value(QStringLiteral("E2E-00%1").arg(i)), QStringLiteral("Patient%1").arg(i));
        QVERIFY(standInProcesses().isEmpty());
    }

    // 5. The stand-in runs again: the offline work reaches it exactly once
    // and the server PC sees it.
    void step5_offlineWorkReachesTheServerOnceItIsBack()
    {
        TessaraClient& a = *m_clientA;
        TessaraClient& b = *m_clientB;
        QVERIFY2(a.hasWindow(QStringLiteral("LoginWidget")),
                 qPrintable(QStringLiteral("the client PC no longer shows the login window of its offline restart\n") +
                            failureText(a)));
        QVERIFY2(cachedPatients(m_clientProfile).size() >= 4,
                 qPrintable(QStringLiteral("the local cache of the client PC does not hold the offline work of "
                                           "step 4") + cacheReport(m_clientProfile)));
        QElapsedTimer clock;
        clock.start();
        QVERIFY(startStandInAgain());
        qInfo().noquote() << "stand-in healthy again after" << clock.elapsed() << "ms";
        // The doctor signs in again at the client PC; the sync engine starts.
        const qint64 signInMs = signIn(a, kDoctorAccount, kDoctorPassword, kStartupMs);
        QVERIFY2(signInMs >= 0, qPrintable(failureText(a)));
        qInfo().noquote() << "doctor signed in again:" << signInMs << "ms";
        const QMap<QString, QStringList> expected{
            {QStringLiteral("E2E-001"), {QStringLiteral("Offlinedt")}},
            {QStringLiteral("E2E-002"), {QStringLiteral("Patient2")}},
            {QStringLiteral("E2E-003"), {QStringLiteral("Patient3")}},
            {QStringLiteral("E2E-004"), {QStringLiteral("Patient4")}},
        };
        QMap<QString, QStringList> onServer;
        const bool arrived = waitUntil([&]() { return (onServer = serverPatients()) == expected; }, 30000, 250);
        qInfo().noquote() << "offline work on the server after" << clock.elapsed() << "ms";
        QVERIFY2(arrived, qPrintable(QString::fromUtf8(QJsonDocument(QJsonObject::fromVariantMap([&]() {
                                         QVariantMap map;
                                         for (auto it = onServer.cbegin(); it != onServer.cend(); ++it)
                                             map.insert(it.key(), it.value());
                                         return map;
                                     }())).toJson()) + cacheReport(m_clientProfile) + failureText(a)));
        // Still exactly once a little later: no retry sends a change again.
        QTest::qWait(2000);
        QCOMPARE(serverPatients(), expected);

        // Both PCs notice that the server is back; the server PC sees the work.
        b.answerMessageBoxes({QStringLiteral("Server disconnected")});
        QVERIFY2(openPatientList(b, kUserWaitMs), qPrintable(failureText(b)));
        for (auto it = expected.cbegin(); it != expected.cend(); ++it) {
            const qint64 seen = refreshUntilShown(b, it.key(), it.value().first(), 15000);
            QVERIFY2(seen >= 0, qPrintable(failureText(b)));
        }
        qInfo().noquote() << "server PC shows all offline work" << clock.elapsed() << "ms after the restart";
        // The client PC lists the same, now from the server too.
        QVERIFY2(openPatientList(a, kUserWaitMs), qPrintable(failureText(a)));
        for (auto it = expected.cbegin(); it != expected.cend(); ++it)
            QVERIFY2(refreshUntilShown(a, it.key(), it.value().first(), kUserWaitMs) >= 0, qPrintable(failureText(a)));
        QVERIFY(a.property(QStringLiteral("MainView/btnUserProfile"), QStringLiteral("enabled")).toBool());
        // The dialogs are closed again for the next step.
        for (TessaraClient* client : {&a, &b}) {
            QVERIFY2(client->click(QStringLiteral("LayeredPatientListDialog/closeButton")), qPrintable(failureText(*client)));
            QVERIFY2(client->waitForNoWindow(QStringLiteral("LayeredPatientListDialog"), kUserWaitMs),
                     qPrintable(failureText(*client)));
        }
    }

    // 6. Both PCs sign in with the same account: the earlier session is taken
    // over, that PC signs out and shows the login window again.
    void step6_takeOverSignsTheEarlierClientOut()
    {
        TessaraClient& a = *m_clientA;
        TessaraClient& b = *m_clientB;
        QVERIFY2(a.hasWindow(QStringLiteral("MainView")), qPrintable(failureText(a)));
        // The administrator signs out at the server PC...
        QVERIFY2(b.click(QStringLiteral("MainView/btnQuitLogin")), qPrintable(failureText(b)));
        QVERIFY2(b.waitForWindow(QStringLiteral("CommonMessageBox"), kUserWaitMs), qPrintable(failureText(b)));
        QCOMPARE(b.answerMessageBoxes({QStringLiteral("Logout")}), QStringList{QStringLiteral("Logout")});
        QVERIFY2(b.waitForWindow(QStringLiteral("LoginWidget"), kUserWaitMs), qPrintable(failureText(b)));
        QVERIFY2(b.waitForNoWindow(QStringLiteral("MainView"), kUserWaitMs), qPrintable(failureText(b)));

        // ... and signs in there as the doctor, who is signed in at the client PC.
        const qint64 signInMs = signIn(b, kDoctorAccount, kDoctorPassword, kStartupMs);
        QVERIFY2(signInMs >= 0, qPrintable(failureText(b)));
        QElapsedTimer clock;
        clock.start();
        // The client PC notices at its next session check (every 10 s) or
        // server call at the latest.
        QVERIFY2(a.waitForWindow(QStringLiteral("LoginWidget"), 15000), qPrintable(failureText(a)));
        QVERIFY2(a.waitForNoWindow(QStringLiteral("MainView"), kUserWaitMs), qPrintable(failureText(a)));
        qInfo().noquote() << "take-over noticed by the earlier client after" << clock.elapsed() << "ms";
        QVERIFY2(waitUntil([&]() { return a.exists(QStringLiteral("CommonMessageBox[Signed out]")); }, kUserWaitMs),
                 qPrintable(failureText(a)));
        QCOMPARE(a.answerMessageBoxes({QStringLiteral("Signed out")}), QStringList{QStringLiteral("Signed out")});
        // The later sign-in stays.
        QVERIFY(b.hasWindow(QStringLiteral("MainView")));
        QCOMPARE(b.text(QStringLiteral("MainView/labelAccount")), kDoctorAccount);
    }

    // 7. Quitting each client leaves no process behind; each PC's user log
    // holds the actions of the test in order.
    void step7_quittingLeavesNothingBehindAndTheUserLogsHoldTheActions()
    {
        TessaraClient& a = *m_clientA;
        TessaraClient& b = *m_clientB;
        const QList<qint64> childrenA = childrenOf(a.pid());
        const QList<qint64> childrenB = childrenOf(b.pid());

        // The server PC from its main window, with the confirmation.
        QVERIFY2(b.click(QStringLiteral("MainView/btnClose")), qPrintable(failureText(b)));
        QVERIFY2(b.waitForWindow(QStringLiteral("CommonMessageBox"), kUserWaitMs), qPrintable(failureText(b)));
        QCOMPARE(b.answerMessageBoxes({QStringLiteral("Exit")}), QStringList{QStringLiteral("Exit")});
        QElapsedTimer clock;
        clock.start();
        QCOMPARE(b.waitForExit(10000), 0);
        qInfo().noquote() << "server PC client ended" << clock.elapsed() << "ms after the confirmation";

        // The client PC from its login window.
        QVERIFY2(a.click(QStringLiteral("LoginWidget/btnClose")), qPrintable(failureText(a)));
        clock.restart();
        QCOMPARE(a.waitForExit(10000), 0);
        qInfo().noquote() << "client PC client ended" << clock.elapsed() << "ms after the close";

        for (qint64 child : childrenA + childrenB)
            QVERIFY2(!processAlive(child), qPrintable(QString::number(child)));
        QCOMPARE(m_clientFolder->processes(), QList<qint64>());
        // Only the stand-in outlives the server PC's client, by design.
        QCOMPARE(m_serverFolder->processes(), standInProcesses());
        QCOMPARE(standInProcesses().size(), 1);
        stopStandIn();
        QVERIFY(m_serverFolder->processes().isEmpty());

        const QStringList expectedB{QStringLiteral("[Admin] Signed in"), QStringLiteral("[Admin] Created user account"),
                                    QStringLiteral("[Admin] Updated patient information"),
                                    QStringLiteral("[Admin] Signed out"), QStringLiteral("[doctor1] Signed in")};
        const QStringList expectedA{QStringLiteral("[doctor1] Signed in"), QStringLiteral("[doctor1] Created patient"),
                                    QStringLiteral("[doctor1] Viewed patient"), QStringLiteral("[doctor1] Created patient"),
                                    QStringLiteral("[doctor1] Created patient"), QStringLiteral("[doctor1] Created patient"),
                                    QStringLiteral("[doctor1] Updated patient information"),
                                    QStringLiteral("[doctor1] Signed in")};
        const QStringList logB = userLogLines(m_serverProfile);
        const QString missingB = missingInOrder(logB, expectedB);
        QVERIFY2(missingB.isEmpty(), qPrintable(missingB + QStringLiteral("\n") + logB.join(QLatin1Char('\n'))));
        const QStringList logA = userLogLines(m_clientProfile);
        const QString missingA = missingInOrder(logA, expectedA);
        QVERIFY2(missingA.isEmpty(), qPrintable(missingA + QStringLiteral("\n") + logA.join(QLatin1Char('\n'))));
        // Every line: "[yyyy-MM-dd HH:mm:ss] [user] action — outcome".
        const QRegularExpression line(QStringLiteral(R"(^\[\d{4}-\d\d-\d\d \d\d:\d\d:\d\d\] \[[^\]]+\] .+ — (Success|Failed)$)"));
        for (const QString& entry : logA + logB)
            QVERIFY2(line.match(entry).hasMatch(), qPrintable(entry));
    }
};

TESSARA_TEST_MAIN(TestEndToEnd)
#include "test_end_to_end.moc"
