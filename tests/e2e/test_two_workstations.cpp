// Two workstations at one record: each the real program with a cache of its
// own, signed in with an account of its own to one stand-in server, driven
// through their widgets over the test control channel. Both edit the same
// exam's text conclusion, then the same patient's form. The server keeps the
// later save; the workstation that saves later has meanwhile received the
// other's change in its cache and asks before it replaces it, whichever of
// the two saves first. An edit that nothing changed elsewhere is saved
// without a question.

#include "TessaraClient.h"
#include "support/QuorServerProcess.h"
#include "support/TestMain.h"

#include <QDirIterator>
#include <QElapsedTimer>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QNetworkAccessManager>
#include <QNetworkProxy>
#include <QNetworkReply>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QTest>

#include <array>
#include <memory>

using tessara::e2e::failureText;
using tessara::e2e::openPatientList;
using tessara::e2e::patientListTable;
using tessara::e2e::Profile;
using tessara::e2e::ProgramFolder;
using tessara::e2e::rowOfPatient;
using tessara::e2e::signIn;
using tessara::e2e::TessaraClient;
using tessara::e2e::waitForPatientListIdle;
using tessara::e2e::waitUntil;
using tessara::test::QuorServerProcess;

namespace {

// The upper limit for a window, panel or button to react on one workstation. The waits that use it
// end as soon as their condition holds, so a larger value only slows down failing runs.
constexpr int kUserWaitMs = 5000;
constexpr int kStartupMs = 30000;
// A save on one workstation reaches the other's cache with the pulls of
// what is on screen, every 2 to 10 s.
constexpr int kArrivalMs = 30000;
// A save reaches the server with the sync engine's push.
constexpr int kPushMs = 15000;
// From the cache to the open panel: the cache's change clock is read again
// right after the pull's transaction, and the exam records reload from it.
constexpr int kDeliveryMs = 4000;

// Created by the administrator in initTestCase. Workstation 1 signs in with the administrator's
// own account, workstation 2 with this one.
const QString kSecondAccount = QStringLiteral("examiner2");
const QString kSecondPassword = QStringLiteral("Examiner1234");
// The external id, by which the row is found in the patient list. The server's numeric id is a
// different value, kept in m_patientRemoteId.
const QString kPatientId = QStringLiteral("TWO-WS-001");

// Paths for the control channel: a widget inside one of these is addressed by appending a slash
// and its object name, as in kPanel + "/descriptionEdit".
const QString kPanel = QStringLiteral("MainView/ExamDescription");
const QString kConflict = QStringLiteral("EditConflictDialog");
const QString kForm = QStringLiteral("LayeredPatientProfileDialog");

// One value of a workstation's cache: the first column of the first row of
// the query, run read-only on each cache file of the profile.
QString cachedValue(const Profile& profile, const QString& sql, qint64 remoteId)
{
    // Stays null while no file has yielded a value. A missing row, a NULL column and a failed open
    // all leave it null, so the loop goes on to the next file and a polling caller simply asks
    // again.
    QString value;
    // The search is recursive, so the folder below appData() doesn't matter, but the file name has
    // to match exactly. If the program names its cache differently, nothing is found and the waits
    // for a cached value run into their time limit.
    QDirIterator it(profile.appData(), {QStringLiteral("tessara_v113.db")}, QDir::Files, QDirIterator::Subdirectories);
    while (it.hasNext() && value.isNull()) {
        const QString file = it.next();
        {
            // The inner block ends the life of db and query before removeDatabase() runs; Qt
            // requires that no object still uses a connection when it is removed.
            QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("two-ws-cache"));
            db.setDatabaseName(file);
            // The program has the same file open and writes to it. Read-only access keeps the test
            // from changing the cache or creating an empty file.
            db.setConnectOptions(QStringLiteral("QSQLITE_OPEN_READONLY"));
            if (db.open()) {
                QSqlQuery query(db);
                query.prepare(sql);
                query.bindValue(QStringLiteral(":remote"), remoteId);
                if (query.exec() && query.next())
                    value = query.value(0).toString();
            }
            db.close();
        }
        // The connection name is fixed and is used again for the next file and the next call, so
        // it has to be free by then.
        QSqlDatabase::removeDatabase(QStringLiteral("two-ws-cache"));
    }
    return value;
}

}  // namespace

// Qt Test runs the private slots in the order of declaration, and they share one server, one
// patient, one exam and two running programs. Each case therefore begins by saving a base text of
// its own through startFromConclusion() or startFromNote(), and leaves the programs ready for the
// next case.
class TestTwoWorkstations : public QObject
{
    Q_OBJECT

private:
    // Members are destroyed in reverse order, so the clients go before the profiles and the
    // program folder they were started with, and the server goes last.
    QuorServerProcess m_server;
    // Empty until the administrator has logged in; serverCall() sends no Authorization header
    // until then, which lets the login itself use the same helper.
    QString m_token;
    // Zero means not created yet. A create request whose answer has no id also gives zero, so
    // initTestCase checks both ids for being positive.
    qint64 m_patientRemoteId = 0;
    qint64 m_examRemoteId = 0;
    std::unique_ptr<ProgramFolder> m_folder;
    std::array<Profile, 2> m_profiles;
    std::array<std::unique_ptr<TessaraClient>, 2> m_clients;

    // Index 0 is workstation 1 and index 1 is workstation 2. To be called only after initTestCase
    // has created the client, since the pointer is dereferenced without a check; report() depends
    // on the same.
    TessaraClient& client(int i) { return *m_clients.at(i); }

    // ---- The stand-in's own view, through its REST API as the administrator ---------------

    QJsonObject serverCall(const QByteArray& method, const QString& path, const QJsonObject& body = {})
    {
        // The manager lives for one call only, so no connection or cookie is carried from one
        // request to the next.
        QNetworkAccessManager manager;
        manager.setProxy(QNetworkProxy::NoProxy);
        // The path is appended as it stands, and the paths in this test have no leading slash, so
        // baseUrl() has to end with one.
        QNetworkRequest request(QUrl(m_server.baseUrl() + path));
        request.setHeader(QNetworkRequest::ContentTypeHeader, QStringLiteral("application/json"));
        if (!m_token.isEmpty())
            request.setRawHeader("Authorization", "Bearer " + m_token.toUtf8());
        QNetworkReply* reply = manager.sendCustomRequest(request, method, QJsonDocument(body).toJson());
        // Spins until the answer is in, for at most 5 s. Neither a timeout nor the HTTP status is
        // reported from here: an answer that is not a JSON object becomes an empty one, and
        // callers find out by checking a field.
        waitUntil([&]() { return reply->isFinished(); }, 5000, 10);
        const QJsonObject answer = QJsonDocument::fromJson(reply->readAll()).object();
        delete reply;
        return answer;
    }

    // Unwraps the "data" object of an answer. If it is missing the result is an empty object,
    // whose fields read as an empty string or zero, so a failed call shows up as a mismatch at the
    // caller.
    QJsonObject serverData(const QByteArray& method, const QString& path, const QJsonObject& body = {})
    {
        return serverCall(method, path, body).value(QStringLiteral("data")).toObject();
    }

    // Asks the server anew on every call, so it can be polled inside waitUntil().
    QString serverDiagnosis() { return serverData("GET", examPath()).value(QStringLiteral("diagnosis")).toString(); }
    QJsonObject serverPatient() { return serverData("GET", patientPath()); }
    QString examPath() const { return QStringLiteral("api/v1/exams/%1").arg(m_examRemoteId); }
    QString patientPath() const { return QStringLiteral("api/v1/patients/%1").arg(m_patientRemoteId); }

    // A new conclusion saved at the server, as from a third place, and
    // waited for in both caches: the start of each case.
    bool startFromConclusion(const QString& text)
    {
        // The exam is read first because the request below carries the device and the date along
        // with the new text; both go back unchanged.
        const QJsonObject exam = serverData("GET", examPath());
        QJsonObject body{{QStringLiteral("device"), exam.value(QStringLiteral("device"))},
                         {QStringLiteral("examDate"), exam.value(QStringLiteral("examDate"))},
                         {QStringLiteral("diagnosis"), text}};
        // The answer to the PUT must already show the new text. This separates a refused save from
        // one that merely doesn't reach the caches.
        if (serverData("PUT", examPath(), body).value(QStringLiteral("diagnosis")).toString() != text)
            return false;
        // Both caches must hold the base before anyone types; otherwise an edit would start from
        // an older text and the base itself would count as a change from elsewhere. The base
        // differs from case to case, "MGD 1" to "MGD 4", so a leftover of the previous case can't
        // satisfy the wait.
        return waitForCachedConclusion(0, text) && waitForCachedConclusion(1, text);
    }

    bool startFromNote(const QString& note)
    {
        // The whole patient is read and sent back with only the note replaced, so the names and
        // the birth date stay as they are.
        QJsonObject body = serverPatient();
        body.insert(QStringLiteral("notes"), note);
        if (serverData("PUT", patientPath(), body).value(QStringLiteral("notes")).toString() != note)
            return false;
        return waitForCachedNote(0, note) && waitForCachedNote(1, note);
    }

    QString cachedConclusion(int i)
    {
        // The cache numbers its rows itself; sync_registry maps the server's id to the local one.
        // The entity_type condition is needed because an exam and a patient can have the same
        // remote id.
        return cachedValue(m_profiles.at(i),
                           QStringLiteral("SELECT e.diagnosis FROM exams e JOIN sync_registry r ON r.entity_type ="
                                          " 'exams' AND r.local_id = e.id WHERE r.remote_id = :remote"),
                           m_examRemoteId);
    }

    QString cachedNote(int i)
    {
        return cachedValue(m_profiles.at(i),
                           QStringLiteral("SELECT p.notes FROM patients p JOIN sync_registry r ON r.entity_type ="
                                          " 'patients' AND r.local_id = p.id WHERE r.remote_id = :remote"),
                           m_patientRemoteId);
    }

    bool waitForCachedConclusion(int i, const QString& text)
    {
        // Each look opens the cache file again, hence the 200 ms between looks.
        return waitUntil([&]() { return cachedConclusion(i) == text; }, kArrivalMs, 200);
    }

    bool waitForCachedNote(int i, const QString& note)
    {
        return waitUntil([&]() { return cachedNote(i) == note; }, kArrivalMs, 200);
    }

    // ---- The workstations -------------------------------------------------------------------

    // The conclusion panel opened and the text typed in its editor, which
    // then has the keyboard focus.
    bool typeConclusion(TessaraClient& c, const QString& text)
    {
        // The steps are chained with &&, so the text is set only once the panel is visible, and
        // the first step that fails ends the chain with false.
        return c.click(QStringLiteral("MainView/btnNavTextDiagnosis")) &&
               waitUntil([&]() { return c.property(kPanel, QStringLiteral("visible")).toBool(); }, kUserWaitMs) &&
               c.setText(kPanel + QStringLiteral("/descriptionEdit"), text);
    }

    bool closeConclusion(TessaraClient& c)
    {
        // Closing the panel is what saves the text. This helper expects the panel to disappear, so
        // it suits only a close that raises no question; the conflict case clicks btnClose itself
        // and waits for the dialog instead.
        return c.click(kPanel + QStringLiteral("/btnClose")) &&
               waitUntil([&]() { return !c.property(kPanel, QStringLiteral("visible")).toBool(); }, kUserWaitMs);
    }

    // The patient's form opened from the patient list.
    bool openForm(TessaraClient& c)
    {
        // The row number is looked up only when the list has finished loading, because rows may
        // still move or be missing before that.
        if (!openPatientList(c, kUserWaitMs) || !waitForPatientListIdle(c))
            return false;
        const int row = rowOfPatient(c.rows(patientListTable()), kPatientId);
        // The edit button is waited for because it becomes usable only after the selection has
        // taken effect. A patient that is not in the list gives a negative row and stops the chain
        // here.
        return row >= 0 && c.select(patientListTable(), row) &&
               waitUntil([&]() { return c.property(QStringLiteral("LayeredPatientListDialog/editButton"),
                                                   QStringLiteral("enabled")).toBool(); },
                         kUserWaitMs) &&
               c.click(QStringLiteral("LayeredPatientListDialog/editButton")) &&
               c.waitForWindow(kForm, kUserWaitMs);
    }

    // Only clicks. What follows is either the form closing or the question opening, and the caller
    // waits for the one it expects.
    bool saveForm(TessaraClient& c) { return c.click(kForm + QStringLiteral("/saveButton")); }

    // The question, its values as shown for the key, and the answer.
    bool conflictShows(TessaraClient& c, const QString& key, const QString& theirs, const QString& mine)
    {
        // When the dialog is already open this is met at once, so the function can be called once
        // for each key of the same question.
        if (!c.waitForWindow(kConflict, kUserWaitMs))
            return false;
        const QString group = kConflict + QLatin1Char('/') + key;
        const QString shownTheirs = c.text(group + QStringLiteral("/valueLabel"));
        // Both values are shown in labels named valueLabel. The plain path gives the other
        // workstation's value, while the own value is addressed by its expected text in brackets.
        const QString shownMine = c.text(group + QStringLiteral("/valueLabel[%1]").arg(mine));
        if (shownTheirs != theirs || shownMine != mine) {
            // The caller only sees false, so the values actually shown are logged here.
            qWarning().noquote() << "question shows" << shownTheirs << "|" << shownMine;
            return false;
        }
        return true;
    }

    bool answerConflict(TessaraClient& c, const QString& key, const QString& choice)
    {
        // The choice is the object name of a button within the key's group: keepMine, takeTheirs
        // or keepBoth. The dialog is saved right after this one answer, so with several keys the
        // others have to be answered before this call.
        return c.click(kConflict + QLatin1Char('/') + key + QLatin1Char('/') + choice) &&
               waitUntil([&]() { return c.property(kConflict + QStringLiteral("/saveButton"),
                                                   QStringLiteral("enabled")).toBool(); },
                         kUserWaitMs) &&
               c.click(kConflict + QStringLiteral("/saveButton")) && c.waitForNoWindow(kConflict, kUserWaitMs);
    }

    QString report(int i) { return failureText(client(i)); }

private slots:
    void initTestCase()
    {
        // Checked first, so that a build without the test host fails with a plain message and not
        // with a start timeout.
        QVERIFY2(QFile::exists(tessara::test::binDir() + "/TessaraTestHost"), "TessaraTestHost is not built");
        QVERIFY2(m_server.start(), qPrintable(m_server.errorString() + QLatin1Char('\n') + m_server.output()));
        // A device type of its own, so no workstation's session is taken over.
        const QJsonObject login = serverData("POST", QStringLiteral("api/v1/auth/login"),
                                             {{QStringLiteral("account"), m_server.adminAccount()},
                                              {QStringLiteral("password"), m_server.adminPassword()},
                                              {QStringLiteral("deviceType"), QStringLiteral("audit")}});
        // Has to be stored before the requests below, which create the account, the patient and
        // the exam with it.
        m_token = login.value(QStringLiteral("accessToken")).toString();
        QVERIFY(!m_token.isEmpty());
        // The second workstation's examiner: an account of its own (one
        // account signs in at one workstation at a time).
        const QJsonObject account = serverCall("POST", QStringLiteral("api/v1/admin/users"),
                                               {{QStringLiteral("account"), kSecondAccount},
                                                {QStringLiteral("password"), kSecondPassword},
                                                {QStringLiteral("firstName"), QStringLiteral("Noor")},
                                                {QStringLiteral("lastName"), QStringLiteral("Berg")},
                                                {QStringLiteral("email"), QStringLiteral("noor@example.org")},
                                                {QStringLiteral("role"), QStringLiteral("admin")}});
        // serverCall() is used for the account, and not serverData(), so that the complete answer
        // is available for the failure message.
        QVERIFY2(account.value(QStringLiteral("data")).isObject(), QJsonDocument(account).toJson().constData());
        // The first name "Ines" and the last name "Marsh" are compared with again in the patient
        // cases. The note is only a placeholder, since each of those cases saves its own.
        const QJsonObject patient = serverData("POST", QStringLiteral("api/v1/patients"),
                                               {{QStringLiteral("externalId"), kPatientId},
                                                {QStringLiteral("firstName"), QStringLiteral("Ines")},
                                                {QStringLiteral("lastName"), QStringLiteral("Marsh")},
                                                {QStringLiteral("gender"), QStringLiteral("female")},
                                                {QStringLiteral("birthDate"), QStringLiteral("1975-06-01")},
                                                {QStringLiteral("notes"), QStringLiteral("Contact lenses.")}});
        m_patientRemoteId = patient.value(QStringLiteral("id")).toInteger();
        QVERIFY(m_patientRemoteId > 0);
        const QJsonObject exam = serverData("POST", QStringLiteral("api/v1/patients/%1/exams").arg(m_patientRemoteId),
                                            {{QStringLiteral("device"), QStringLiteral("Nimbrel")},
                                             {QStringLiteral("diagnosis"), QStringLiteral("MGD")},
                                             {QStringLiteral("examDate"), QStringLiteral("2026-03-02 10:00:00")}});
        m_examRemoteId = exam.value(QStringLiteral("id")).toInteger();
        QVERIFY(m_examRemoteId > 0);

        // Both programs run from this one folder; what keeps the workstations apart is the
        // profile, which holds the settings and the cache.
        m_folder = std::make_unique<ProgramFolder>(QStringLiteral("client"));
        QVERIFY(m_folder->isReady());
        // The three arrays and m_profiles and m_clients share one index, so entry 0 of each
        // belongs to workstation 1.
        const std::array<QString, 2> names{QStringLiteral("workstation 1"), QStringLiteral("workstation 2")};
        const std::array<QString, 2> accounts{m_server.adminAccount(), kSecondAccount};
        const std::array<QString, 2> passwords{m_server.adminPassword(), kSecondPassword};
        for (int i = 0; i < 2; ++i) {
            // Written before the program starts, so that the address is there when it reads its
            // settings. The port is known only once the server is running.
            m_profiles.at(i).setUserSetting(QStringLiteral("user_server_address_list"),
                                            QStringList{QStringLiteral("127.0.0.1:%1").arg(m_server.port())});
            m_clients.at(i) = std::make_unique<TessaraClient>(names.at(i), *m_folder, m_profiles.at(i));
            QVERIFY2(client(i).start(), qPrintable(report(i)));
        }
        // Each opens the patient in its clinic workspace, on the exam.
        for (int i = 0; i < 2; ++i) {
            TessaraClient& c = client(i);
            // signIn() reports failure with a negative number, hence the comparison.
            QVERIFY2(signIn(c, accounts.at(i), passwords.at(i), kStartupMs) >= 0, qPrintable(report(i)));
            QVERIFY2(openPatientList(c, kUserWaitMs), qPrintable(report(i)));
            // Set by the inner lambda below and used after the wait to select the patient.
            int row = -1;
            // The patient reaches the list only after a pull, so the list is refreshed again and
            // again. Each round looks at the rows for up to 1.5 s, which leaves room for about
            // twenty full rounds within the 30 s of kArrivalMs.
            QVERIFY2(waitUntil([&]() {
                         if (!waitForPatientListIdle(c) || !c.click(QStringLiteral("LayeredPatientListDialog/refreshButton")))
                             return false;
                         return waitUntil([&]() { return (row = rowOfPatient(c.rows(patientListTable()), kPatientId)) >= 0; },
                                          1500, 100);
                     }, kArrivalMs, 10),
                     qPrintable(report(i)));
            // With true as third argument the selection also opens the patient and the list
            // closes. openForm() leaves the argument out, because there the list must stay open
            // for its edit button.
            QVERIFY2(waitForPatientListIdle(c) && c.select(patientListTable(), row, true), qPrintable(report(i)));
            QVERIFY2(c.waitForNoWindow(QStringLiteral("LayeredPatientListDialog"), kUserWaitMs), qPrintable(report(i)));
            // The longer limit applies because the button depends on the exam, which has to arrive
            // from the server first. typeConclusion() clicks this button.
            QVERIFY2(waitUntil([&]() { return c.property(QStringLiteral("MainView/btnNavTextDiagnosis"),
                                                         QStringLiteral("enabled")).toBool(); },
                               kArrivalMs),
                     qPrintable(report(i)));
        }
    }

    void cleanupTestCase()
    {
        // The programs end before the server, so they don't lose it while still running. Resetting
        // an empty pointer does nothing, so this also works when initTestCase stopped halfway.
        for (std::unique_ptr<TessaraClient>& c : m_clients)
            c.reset();
        m_server.stop();
    }

    // The conclusion: one workstation's panel is open with its own line
    // typed while the other saves another line; the later save asks.
    void conclusionSavedLaterAsksBeforeReplacing_data()
    {
        // "earlier" is the index of the workstation that saves first, "choice" the answer given by
        // the other one, and "kept" the text the server must have in the end.
        QTest::addColumn<QString>("base");
        QTest::addColumn<int>("earlier");
        QTest::addColumn<QString>("choice");
        QTest::addColumn<QString>("kept");
        // Workstation 2 saves "MGD 1\nfrom 2", then workstation 1 comes with "MGD 1\nfrom 1".
        // Keeping both puts the saved text first and the own text after it on a new line, so the
        // base line appears twice.
        QTest::newRow("second saves first, first keeps both")
            << "MGD 1" << 1 << "keepBoth" << "MGD 1\nfrom 2\nMGD 1\nfrom 1";
        QTest::newRow("first saves first, second keeps its own") << "MGD 2" << 0 << "keepMine" << "MGD 2\nfrom 2";
        // Taking the other's text means that the server ends up with what it already has from
        // workstation 1.
        QTest::newRow("first saves first, second takes it") << "MGD 3" << 0 << "takeTheirs" << "MGD 3\nfrom 1";
    }

    void conclusionSavedLaterAsksBeforeReplacing()
    {
        QFETCH(QString, base);
        QFETCH(int, earlier);
        QFETCH(QString, choice);
        QFETCH(QString, kept);
        // Turns 0 into 1 and 1 into 0. The texts count from one: with earlier = 1, later is 0 and
        // laterText ends in "from 1".
        const int later = 1 - earlier;
        const QString laterText = base + QStringLiteral("\nfrom %1").arg(later + 1);
        const QString earlierText = base + QStringLiteral("\nfrom %1").arg(earlier + 1);
        QVERIFY(startFromConclusion(base));

        // The later workstation types first, while its cache still holds the base. Were the
        // earlier save already there, the edit would start from it and there would be nothing to
        // ask.
        QVERIFY2(typeConclusion(client(later), laterText), qPrintable(report(later)));
        QVERIFY2(typeConclusion(client(earlier), earlierText), qPrintable(report(earlier)));
        QVERIFY2(closeConclusion(client(earlier)), qPrintable(report(earlier)));
        // Nothing changed elsewhere for the earlier one: saved at once.
        QVERIFY2(!client(earlier).hasWindow(kConflict), qPrintable(report(earlier)));
        // The server is checked before the other cache, so a failure tells whether the push or the
        // pull didn't get through.
        QVERIFY(waitUntil([&]() { return serverDiagnosis() == earlierText; }, kPushMs));
        QVERIFY2(waitForCachedConclusion(later, earlierText), qPrintable(report(later)));
        // A fixed wait, since there is no visible sign to poll for: the open panel is expected to
        // go on showing its own text after the change has arrived.
        QTest::qWait(kDeliveryMs);

        // The later one still shows its own text, and asks when it closes.
        QCOMPARE(client(later).property(kPanel + QStringLiteral("/descriptionEdit"), QStringLiteral("plainText")).toString(),
                 laterText);
        // Not closeConclusion(), because the question has to be answered before this text may be
        // saved.
        QVERIFY2(client(later).click(kPanel + QStringLiteral("/btnClose")), qPrintable(report(later)));
        QVERIFY2(conflictShows(client(later), QStringLiteral("description"), earlierText, laterText),
                 qPrintable(report(later)));
        QVERIFY2(answerConflict(client(later), QStringLiteral("description"), choice), qPrintable(report(later)));
        QVERIFY(waitUntil([&]() { return serverDiagnosis() == kept; }, kPushMs));
        // The earlier one gets what was kept, and is asked nothing.
        QVERIFY2(waitForCachedConclusion(earlier, kept), qPrintable(report(earlier)));
        // Looked at only after the kept text is in this workstation's cache, as a question could
        // come up no sooner than that.
        QVERIFY(!client(earlier).hasWindow(kConflict));
    }

    // Nothing saved elsewhere meanwhile: the close saves without a question.
    void conclusionChangedNowhereElseIsSavedWithoutAQuestion()
    {
        QVERIFY(startFromConclusion(QStringLiteral("MGD 4")));
        QVERIFY2(typeConclusion(client(0), QStringLiteral("MGD 4\nquiet")), qPrintable(report(0)));
        // Leaves the typed text unsaved for as long as in the conflict case, so that the two cases
        // differ only in whether someone else saved.
        QTest::qWait(kDeliveryMs);
        QVERIFY2(closeConclusion(client(0)), qPrintable(report(0)));
        QVERIFY(!client(0).hasWindow(kConflict));
        QVERIFY(waitUntil([&]() { return serverDiagnosis() == QStringLiteral("MGD 4\nquiet"); }, kPushMs));
        QVERIFY2(waitForCachedConclusion(1, QStringLiteral("MGD 4\nquiet")), qPrintable(report(1)));
    }

    // The patient's form: both open it, both change the note (and the
    // earlier one the first name too); the later save asks about each value
    // the other changed.
    void patientSavedLaterAsksBeforeReplacing_data()
    {
        QTest::addColumn<int>("earlier");
        QTest::addColumn<QString>("noteChoice");
        QTest::addColumn<QString>("nameChoice");
        QTest::addColumn<QString>("keptNote");
        QTest::addColumn<QString>("keptName");
        // Workstation 1 saves later. Its note is appended to the saved one, "Lenses A.\nDry at
        // night.", and it takes over the changed first name "Inès".
        QTest::newRow("second saves first") << 1 << "keepBoth" << "takeTheirs"
                                            << "Lenses A.\nDry at night.\nLenses A.\nDrops twice a day."
                                            << "Inès";
        // Workstation 2 keeps its own values for both, so the first name returns to "Ines"
        // although nobody typed in that field there.
        QTest::newRow("first saves first") << 0 << "keepMine" << "keepMine" << "Lenses B.\nDrops twice a day."
                                           << "Ines";
    }

    void patientSavedLaterAsksBeforeReplacing()
    {
        QFETCH(int, earlier);
        QFETCH(QString, noteChoice);
        QFETCH(QString, nameChoice);
        QFETCH(QString, keptNote);
        QFETCH(QString, keptName);
        const int later = 1 - earlier;
        // Has to agree with the first line of keptNote in the matching row: "Lenses A." when
        // earlier is 1, "Lenses B." when it is 0.
        const QString base = earlier == 1 ? QStringLiteral("Lenses A.") : QStringLiteral("Lenses B.");
        QVERIFY(startFromNote(base));
        // Each row changes the first name and restores it at its end. If a previous row failed
        // before that, this stops the case here and not at a misleading comparison later.
        QVERIFY(serverPatient().value(QStringLiteral("firstName")).toString() == QStringLiteral("Ines"));
        const QString laterNote = base + QStringLiteral("\nDrops twice a day.");
        const QString earlierNote = base + QStringLiteral("\nDry at night.");

        // Both forms are open with the same starting values before either is saved, which is what
        // makes the second save a conflict.
        QVERIFY2(openForm(client(later)), qPrintable(report(later)));
        QVERIFY2(client(later).setText(kForm + QStringLiteral("/commentTextEdit"), laterNote), qPrintable(report(later)));
        QVERIFY2(openForm(client(earlier)), qPrintable(report(earlier)));
        QVERIFY2(client(earlier).setText(kForm + QStringLiteral("/commentTextEdit"), earlierNote),
                 qPrintable(report(earlier)));
        // Only the earlier workstation edits the first name. The later form still holds "Ines"
        // from when it was opened, so saving it would undo this change, and that is why the name
        // is asked about too.
        QVERIFY2(client(earlier).setText(kForm + QStringLiteral("/firstNameLineEdit"), QStringLiteral("Inès")),
                 qPrintable(report(earlier)));
        QVERIFY2(saveForm(client(earlier)) && client(earlier).waitForNoWindow(kForm, kUserWaitMs),
                 qPrintable(report(earlier)));
        QVERIFY(!client(earlier).hasWindow(kConflict));
        QVERIFY(waitUntil([&]() { return serverPatient().value(QStringLiteral("notes")).toString() == earlierNote; },
                          kPushMs));
        // The later save is compared with its own cache, so the other's change must have arrived
        // there before the click.
        QVERIFY2(waitForCachedNote(later, earlierNote), qPrintable(report(later)));

        QVERIFY2(saveForm(client(later)), qPrintable(report(later)));
        QVERIFY2(conflictShows(client(later), QStringLiteral("notes"), earlierNote, laterNote),
                 qPrintable(report(later)));
        QVERIFY2(conflictShows(client(later), QStringLiteral("firstName"), QStringLiteral("Inès"), QStringLiteral("Ines")),
                 qPrintable(report(later)));
        // Values nobody else changed are not asked about.
        QVERIFY(!client(later).exists(kConflict + QStringLiteral("/lastName")));
        // The name is answered first, because answerConflict() saves the dialog as soon as the
        // note has its answer.
        QVERIFY2(client(later).click(kConflict + QStringLiteral("/firstName/") + nameChoice), qPrintable(report(later)));
        QVERIFY2(answerConflict(client(later), QStringLiteral("notes"), noteChoice), qPrintable(report(later)));
        QVERIFY2(client(later).waitForNoWindow(kForm, kUserWaitMs), qPrintable(report(later)));
        QVERIFY(waitUntil([&]() { return serverPatient().value(QStringLiteral("notes")).toString() == keptNote; },
                          kPushMs));
        // Read once, after the note has arrived, so both names are compared within the same answer
        // of the server.
        const QJsonObject saved = serverPatient();
        QCOMPARE(saved.value(QStringLiteral("firstName")).toString(), keptName);
        QCOMPARE(saved.value(QStringLiteral("lastName")).toString(), QStringLiteral("Marsh"));
        QVERIFY2(waitForCachedNote(earlier, keptNote), qPrintable(report(earlier)));
        QVERIFY(!client(earlier).hasWindow(kConflict));
        // The next case starts from the first name of the patient as created.
        QJsonObject body = saved;
        // Only the name is put back; the note remains until the next startFromNote() replaces it.
        // That call sends the whole patient, so a cache showing its new note has the restored name
        // as well.
        body.insert(QStringLiteral("firstName"), QStringLiteral("Ines"));
        QCOMPARE(serverData("PUT", patientPath(), body).value(QStringLiteral("firstName")).toString(),
                 QStringLiteral("Ines"));
    }

    void patientChangedNowhereElseIsSavedWithoutAQuestion()
    {
        // A base not used by the other patient cases, and this time edited on workstation 2, while
        // the matching conclusion case edits on workstation 1.
        QVERIFY(startFromNote(QStringLiteral("Lenses C.")));
        QVERIFY2(openForm(client(1)), qPrintable(report(1)));
        QVERIFY2(client(1).setText(kForm + QStringLiteral("/commentTextEdit"), QStringLiteral("Lenses C.\nQuiet.")),
                 qPrintable(report(1)));
        // The form closing without the dialog shows that the save went through directly; the waits
        // below follow the note to the server and into the other cache.
        QVERIFY2(saveForm(client(1)) && client(1).waitForNoWindow(kForm, kUserWaitMs), qPrintable(report(1)));
        QVERIFY(!client(1).hasWindow(kConflict));
        QVERIFY(waitUntil([&]() { return serverPatient().value(QStringLiteral("notes")).toString() ==
                                         QStringLiteral("Lenses C.\nQuiet."); },
                          kPushMs));
        QVERIFY2(waitForCachedNote(0, QStringLiteral("Lenses C.\nQuiet.")), qPrintable(report(0)));
    }
};

// The class with Q_OBJECT is defined in this source file, so the generated moc code is included
// below it and needs the full definition above.
TESSARA_TEST_MAIN(TestTwoWorkstations)
#include "test_two_workstations.moc"
