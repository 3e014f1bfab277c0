// One round trip per record kind against the real QuorServer process:
// patients, exams, favourites, diagnosis templates and the hospital
// information, with the answers the client's readers check (envelope, ids,
// pagination, not-found and conflict texts), visibility between users,
// operation ids, persistence across a restart, and a clinic the server
// seeds itself.
#include "ServerClient.h"
#include "support/QuorServerProcess.h"
#include "support/TestMain.h"

#include <QJsonArray>
#include <QProcess>
#include <QSet>
#include <QUuid>

using tessara::test::QuorServerProcess;

namespace {

// Builds the smallest patient body the tests share. It leaves out "isShared", so a test that needs
// a shared patient adds that key itself. By default all patients are called Mei Lin, and just the
// external id tells them apart.
QJsonObject patientBody(const QString& externalId, const QString& firstName = "Mei", const QString& lastName = "Lin")
{
    return {{"externalId", externalId}, {"firstName", firstName}, {"lastName", lastName},
            {"gender", "F"},           {"birthDate", "1980-02-03"}, {"notes", "n"}};
}

// The checks of the client's strict page reader: the page and limit echo,
// the totals, and the item count of this page.
bool isConsistentPage(const HttpResult& result, int page, int limit, QString* why)
{
    // The default of -1 keeps a missing or non-numeric total from passing as an empty list. A
    // missing page or limit reads as 0, which matches no page or limit the tests ask for.
    const QJsonObject pagination = result.pagination();
    const qint64 total = pagination.value("total").toInteger(-1);
    const qint64 totalPages = pagination.value("totalPages").toInteger(-1);
    // Rounds up without floating point: 23 rows at a limit of 10 give (23 + 9) / 10 = 3 pages. An
    // empty list has 0 pages, not 1.
    const qint64 expectedPages = total <= 0 ? 0 : (total + limit - 1) / limit;
    // The rows left after the earlier pages, held between 0 and the limit. With 23 rows and a
    // limit of 10, page 1 expects 10, page 3 expects 23 - 20 = 3, and page 4 gets 23 - 30 = -7,
    // which is raised to 0.
    const qint64 expectedItems = qBound(qint64(0), total - qint64(page - 1) * limit, qint64(limit));
    // A set drops repeats, so fewer ids than items means a row came twice on this page. An item
    // without a numeric id is read as 0, which the check below refuses as well.
    QSet<qint64> ids;
    for (const QJsonValue& item : result.items())
        ids.insert(item.toObject().value("id").toInteger());
    // An empty page is valid as long as the totals agree with it, so a page past the end passes.
    // On a mismatch the whole body goes into why, to be shown as the failure text.
    if (result.code() != 200 || pagination.value("page").toInt() != page || pagination.value("limit").toInt() != limit ||
        total < 0 || totalPages != expectedPages || result.items().size() != expectedItems ||
        ids.size() != result.items().size() || ids.contains(0)) {
        *why = QString::fromUtf8(result.body);
        return false;
    }
    return true;
}

}  // namespace

// The slots share one server process and its database, and Qt Test runs them in the order they are
// declared. Records left by one slot are seen by the later ones, so each slot uses external ids
// and account names of its own. Some slots also compare exact totals or a first-time state, such
// as the two templates of the admin or the hospital information before its first save; a new slot
// placed before them must not create such records for the admin.
class TestQuorServerRecords : public QObject
{
    Q_OBJECT

private:
    // Declared before the client, so it is destroyed after it: members are destroyed in reverse
    // order.
    QuorServerProcess m_server;
    // Null until initTestCase has run, and replaced when recordsSurviveRestart starts the server
    // again.
    std::unique_ptr<ServerClient> m_admin;

    // Dereferences without a check, which holds because Qt Test runs no test slot after a failed
    // initTestCase. Don't keep the reference across a restart: the client behind it is destroyed
    // there.
    ServerClient& admin() { return *m_admin; }

    // The admin creates the account, then a separate client signs in with it, so the two
    // identities can be used side by side in one test. The account name must be new to this
    // server.
    std::unique_ptr<ServerClient> doctor(const QString& account)
    {
        const HttpResult created = admin().post("api/v1/admin/users", {{"account", account},
                                                                       {"firstName", "D"},
                                                                       {"lastName", "R"},
                                                                       {"password", "doctor-pass"},
                                                                       {"role", "doctor"},
                                                                       {"status", "active"}});
        // Just a warning, since QVERIFY and QCOMPARE leave the function with a bare return and so
        // cannot be used in one that returns a value. The caller's own checks then fail, and the
        // warning tells why.
        if (created.code() != 201)
            qWarning() << "cannot create" << account << created.body;
        auto client = std::make_unique<ServerClient>(m_server.baseUrl());
        client->signIn(account, "doctor-pass");
        return client;
    }

    // Hands back just the id, so a refused create shows up in what the caller does with that id.
    // Use a new external id for each call, as a repeated one is answered with 409.
    qint64 newPatient(ServerClient& client, const QString& externalId)
    {
        return client.post("api/v1/patients", patientBody(externalId)).id();
    }

    // Each exam gets the same device and date. Several exams made for one patient therefore tie on
    // examDate when they are paged.
    qint64 newExam(ServerClient& client, qint64 patientId)
    {
        return client.post(QString("api/v1/patients/%1/exams").arg(patientId),
                           {{"device", "Meibo-1"}, {"diagnosis", "dry eye"}, {"examDate", "2024-05-01T09:00:00.000+08:00"}})
            .id();
    }

private slots:
    // The server must be running before its base URL is used and the admin can sign in. A failure
    // here makes Qt Test skip the test slots.
    void initTestCase()
    {
        QVERIFY2(m_server.start(), qPrintable(m_server.errorString()));
        m_admin = std::make_unique<ServerClient>(m_server.baseUrl());
        QCOMPARE(m_admin->signIn(m_server.adminAccount(), m_server.adminPassword()).code(), 200);
    }

    void patientRoundTrip()
    {
        const HttpResult created = admin().post("api/v1/patients", patientBody("P-100", "Mei", "Lin"));
        // status and code() are compared separately, so an answer whose two codes disagree fails.
        QCOMPARE(created.status, 201);
        QCOMPARE(created.code(), 201);
        const qint64 id = created.id();
        QVERIFY(id >= 1);
        const QJsonObject data = created.data();
        QCOMPARE(data.value("externalId").toString(), QString("P-100"));
        QCOMPARE(data.value("createdBy").toString(), m_server.adminAccount());
        QVERIFY(data.value("createdById").toInteger() >= 1);
        QCOMPARE(data.value("isDeleted").toBool(), false);
        QVERIFY(!data.value("lastActivityAt").toString().isEmpty());

        // A second request shows that the record was stored, not just echoed in the answer to the
        // create.
        const HttpResult read = admin().get(QString("api/v1/patients/%1").arg(id));
        QCOMPARE(read.code(), 200);
        QCOMPARE(read.data().value("firstName").toString(), QString("Mei"));

        // Only the fields sent change; "isShared" always travels.
        const HttpResult updated = admin().put(QString("api/v1/patients/%1").arg(id),
                                               {{"externalId", "P-100"}, {"lastName", "Lin-Wu"}, {"isShared", true}});
        QCOMPARE(updated.code(), 200);
        QCOMPARE(updated.data().value("lastName").toString(), QString("Lin-Wu"));
        QCOMPARE(updated.data().value("firstName").toString(), QString("Mei"));
        QCOMPARE(updated.data().value("isShared").toBool(), true);
        QVERIFY(!updated.data().value("updatedAt").toString().isEmpty());

        // The stored name is "Lin-Wu" and the search is "lin-w", so this needs a match on part of
        // the name that ignores case. The "-w" matters: other patients carry the plain last name
        // "Lin".
        const HttpResult search = admin().get("api/v1/patients?page=1&limit=20&sortBy=lastActivityAt&sortOrder=desc&search=lin-w");
        QCOMPARE(search.code(), 200);
        QCOMPARE(search.items().size(), 1);
        QCOMPARE(search.items().at(0).toObject().value("id").toInteger(), id);

        const HttpResult removed = admin().remove(QString("api/v1/patients/%1").arg(id));
        QCOMPARE(removed.code(), 200);
        // The list is built in full before the first check, so the three requests are sent one
        // after the other. The update comes last and reuses the patient's old external id: it must
        // get 404 and not bring the record back.
        for (const HttpResult& gone : {admin().get(QString("api/v1/patients/%1").arg(id)),
                                       admin().remove(QString("api/v1/patients/%1").arg(id)),
                                       admin().put(QString("api/v1/patients/%1").arg(id), {{"externalId", "P-100"}})}) {
            QCOMPARE(gone.status, 404);
            QCOMPARE(gone.code(), 404);
            QVERIFY(gone.messageEn().contains("Patient not found"));
            QCOMPARE(gone.messageCn(), QString("患者不存在"));
        }
        // The external id of a deleted patient is free again.
        QCOMPARE(admin().post("api/v1/patients", patientBody("P-100")).code(), 201);
    }

    void externalIdConflict()
    {
        QCOMPARE(admin().post("api/v1/patients", patientBody("P-200")).code(), 201);
        const qint64 other = newPatient(admin(), "P-201");
        // The same conflict is reached by two paths: creating a second P-200, and renaming P-201
        // to P-200. Both must give the same codes and texts.
        for (const HttpResult& conflict : {admin().post("api/v1/patients", patientBody("P-200")),
                                           admin().put(QString("api/v1/patients/%1").arg(other), {{"externalId", "P-200"}})}) {
            QCOMPARE(conflict.status, 409);
            QCOMPARE(conflict.code(), 409);
            QVERIFY(conflict.messageEn().contains("External ID already exists", Qt::CaseInsensitive));
            QCOMPARE(conflict.messageCn(), QString("外部ID已存在"));
        }
        // Keeping one's own external id is no conflict.
        QCOMPARE(admin().put(QString("api/v1/patients/%1").arg(other), {{"externalId", "P-201"}}).code(), 200);
    }

    void patientPagesAreStrictAndComplete()
    {
        ServerClient& client = admin();
        // All 23 rows have the same first and last name, so paging has to stay stable even where
        // names tie.
        for (int i = 0; i < 23; ++i)
            QCOMPARE(client.post("api/v1/patients", patientBody(QString("PG-%1").arg(i), "Page", "Row")).code(), 201);
        // Earlier slots leave patients behind, so the total is asked for and not assumed. A page
        // with a limit of 1 is enough to read it.
        const qint64 total = client.get("api/v1/patients?page=1&limit=1").pagination().value("total").toInteger();
        QVERIFY(total >= 23);
        QSet<qint64> seen;
        const int limit = 10;
        // Goes one page past the last on purpose. With 26 patients that is (26 + 9) / 10 = 3 full
        // or partial pages plus a fourth, which must be empty yet carry the same totals.
        for (int page = 1; page <= int((total + limit - 1) / limit) + 1; ++page) {
            const HttpResult result = client.get(QString("api/v1/patients?page=%1&limit=%2").arg(page).arg(limit));
            QString why;
            QVERIFY2(isConsistentPage(result, page, limit, &why), qPrintable(why));
            for (const QJsonValue& item : result.items())
                seen.insert(item.toObject().value("id").toInteger());
        }
        QCOMPARE(seen.size(), int(total));  // every page was new, the page past the end empty

        // This list takes no page or limit and must return every patient at once, so its item
        // count is compared with its own total and with the paged total.
        const HttpResult ids = client.get("api/v1/patients/ids");
        QCOMPARE(ids.code(), 200);
        QCOMPARE(ids.data().value("total").toInteger(), qint64(ids.items().size()));
        QCOMPARE(ids.items().size(), int(total));
    }

    void badListQueries_data()
    {
        // Qt Test calls this first and then runs badListQueries once per row. Each row is a
        // request that must be refused outright, not corrected to a nearby valid value.
        QTest::addColumn<QString>("path");
        QTest::newRow("page 0") << "api/v1/patients?page=0&limit=10";
        // Just over the limit: the seeded clinic test asks for limit=100 and is served.
        QTest::newRow("limit 101") << "api/v1/patients?page=1&limit=101";
        QTest::newRow("page text") << "api/v1/patients?page=one&limit=10";
        QTest::newRow("unknown sort") << "api/v1/patients?page=1&limit=10&sortBy=password";
        QTest::newRow("bad sort order") << "api/v1/patients?page=1&limit=10&sortBy=id&sortOrder=sideways";
        // An order that names no known field is refused, while the empty orderBy and sortOrder in
        // templateRoundTrip are accepted as "no preference".
        QTest::newRow("template order") << "api/v1/templates?page=1&limit=10&orderBy=1;DROP&sortOrder=asc&keyword=";
        QTest::newRow("favourite type") << "api/v1/favorites?page=1&limit=10&resourceType=patient";
        // The media list needs an examId, as the seeded clinic test passes it.
        QTest::newRow("media without exam") << "api/v1/media";
    }

    void badListQueries()
    {
        QFETCH(QString, path);
        const HttpResult result = admin().get(path);
        QCOMPARE(result.status, 400);
        QCOMPARE(result.code(), 400);
    }

    void searchTreatsWildcardsLiterally()
    {
        QCOMPARE(admin().post("api/v1/patients", patientBody("WILD-1", "Percent%Name", "X")).code(), 201);
        QCOMPARE(admin().post("api/v1/patients", patientBody("WILD-2", "PercentZName", "X")).code(), 201);
        // "%25" is the URL form of a percent sign, so the text searched for is "t%N". Taken as a
        // SQL wildcard it would also match "PercentZName", giving two rows; taken literally it
        // matches just WILD-1.
        const HttpResult result = admin().get("api/v1/patients?page=1&limit=20&search=t%25N");
        QCOMPARE(result.items().size(), 1);
        QCOMPARE(result.items().at(0).toObject().value("externalId").toString(), QString("WILD-1"));
    }

    void examRoundTrip()
    {
        const qint64 patient = newPatient(admin(), "E-1");
        const HttpResult created = admin().post(QString("api/v1/patients/%1/exams").arg(patient),
                                                {{"device", "Meibo-1"}, {"diagnosis", "MGD"}, {"examDate", ""}});
        QCOMPARE(created.code(), 201);
        const qint64 exam = created.id();
        QVERIFY(exam >= 1);
        QCOMPARE(created.data().value("patientId").toInteger(), patient);
        // An exam without a date carries its creation time.
        QCOMPARE(created.data().value("examDate").toString(), created.data().value("createdAt").toString());

        const HttpResult detail = admin().get(QString("api/v1/exams/%1").arg(exam));
        QCOMPARE(detail.code(), 200);
        // The exam has no media, yet all three keys must be there as arrays. A missing key is not
        // an array and fails here under its own name.
        for (const char* key : {"images", "videos", "audios"})
            QVERIFY2(detail.data().value(key).isArray(), key);
        QCOMPARE(detail.data().value("device").toString(), QString("Meibo-1"));

        // The date comes back exactly as sent, without a time or zone added to it.
        const HttpResult updated = admin().put(QString("api/v1/exams/%1").arg(exam),
                                               {{"device", "Meibo-2"}, {"diagnosis", "better"}, {"examDate", "2024-06-01"}});
        QCOMPARE(updated.code(), 200);
        QCOMPARE(updated.data().value("diagnosis").toString(), QString("better"));
        QCOMPARE(updated.data().value("examDate").toString(), QString("2024-06-01"));
        // Unlike a patient, an exam cannot be updated in part: a body with just the device is
        // refused.
        QCOMPARE(admin().put(QString("api/v1/exams/%1").arg(exam), {{"device", "x"}}).code(), 400);

        // Four more exams join the first, so the patient has 5. At a limit of 3 that makes (5 + 2)
        // / 3 = 2 pages, with 3 and then 2 items.
        for (int i = 0; i < 4; ++i)
            QVERIFY(newExam(admin(), patient) > 0);
        const HttpResult page1 = admin().get(QString("api/v1/patients/%1/exams?page=1&limit=3").arg(patient));
        const HttpResult page2 = admin().get(QString("api/v1/patients/%1/exams?page=2&limit=3").arg(patient));
        QString why;
        QVERIFY2(isConsistentPage(page1, 1, 3, &why), qPrintable(why));
        QVERIFY2(isConsistentPage(page2, 2, 3, &why), qPrintable(why));
        QCOMPARE(page1.pagination().value("total").toInt(), 5);
        QVERIFY(admin().get("api/v1/exams/ids").data().value("ids").toArray().contains(QJsonValue(exam)));

        QCOMPARE(admin().remove(QString("api/v1/exams/%1").arg(exam)).code(), 200);
        const HttpResult gone = admin().get(QString("api/v1/exams/%1").arg(exam));
        QCOMPARE(gone.code(), 404);
        // The English text is accepted in either message, but the Chinese text must be in
        // messageCn().
        QVERIFY((gone.messageEn() + gone.messageCn()).contains("Exam not found"));
        QVERIFY(gone.messageCn().contains("检查记录不存在"));
        QCOMPARE(admin().remove(QString("api/v1/exams/%1").arg(exam)).code(), 404);
        // Without page and limit the list still answers with pagination. The total falls from 5 to
        // 4, so a deleted exam no longer counts.
        QCOMPARE(admin().get(QString("api/v1/patients/%1/exams").arg(patient)).pagination().value("total").toInt(), 4);

        // An exam of a missing patient, and a patient deleted with its exams.
        QCOMPARE(admin().post("api/v1/patients/987654/exams", {{"device", "d"}, {"diagnosis", ""}, {"examDate", ""}}).code(),
                 404);
        // A live exam is needed at the moment the patient is deleted, to show that the deletion
        // reaches it. It is then gone when asked for by its own id, not just hidden from the
        // patient's list.
        const qint64 kept = newExam(admin(), patient);
        QCOMPARE(admin().remove(QString("api/v1/patients/%1").arg(patient)).code(), 200);
        QCOMPARE(admin().get(QString("api/v1/exams/%1").arg(kept)).code(), 404);
    }

    void templateRoundTrip()
    {
        const HttpResult created =
            admin().post("api/v1/templates", {{"diagnosticType", "MGD"}, {"diagCode", "ABC"}, {"diagnosistemp", "text"}});
        QCOMPARE(created.code(), 201);
        const qint64 id = created.id();
        QCOMPARE(created.data().value("diagCode").toString(), QString("ABC"));
        // Here createdBy is the numeric id of the user, while a patient's createdBy is the account
        // name.
        QVERIFY(created.data().value("createdBy").toInteger() >= 1);

        // The diagnostic type differs and just the code is the same, so the code alone decides
        // what a duplicate is.
        const HttpResult duplicate =
            admin().post("api/v1/templates", {{"diagnosticType", "Other"}, {"diagCode", "ABC"}, {"diagnosistemp", "t"}});
        QCOMPARE(duplicate.status, 409);
        QVERIFY(duplicate.messageEn().contains("Diagnostic code already exists", Qt::CaseInsensitive));
        QVERIFY(duplicate.messageCn().contains("诊断代码已存在"));
        const qint64 second =
            admin().post("api/v1/templates", {{"diagnosticType", "MGD"}, {"diagCode", "ABC_2"}, {"diagnosistemp", "t"}}).id();
        // An update may not take over a code that another template of the same user holds. The
        // next call sends the template's own code unchanged and is accepted.
        QCOMPARE(admin().put(QString("api/v1/templates/%1").arg(second),
                             {{"diagnosticType", "MGD"}, {"diagCode", "ABC"}, {"diagnosistemp", "t"}})
                     .code(),
                 409);
        QCOMPARE(admin().put(QString("api/v1/templates/%1").arg(id),
                             {{"diagnosticType", "MGD"}, {"diagCode", "ABC"}, {"diagnosistemp", "changed"}})
                     .data()
                     .value("diagnosistemp")
                     .toString(),
                 QString("changed"));

        const HttpResult page = admin().get("api/v1/templates?page=1&limit=10&orderBy=&sortOrder=&keyword=");
        QString why;
        QVERIFY2(isConsistentPage(page, 1, 10, &why), qPrintable(why));
        // An exact count, valid because the admin has no templates besides ABC and ABC_2 at this
        // point. The refused duplicate must not have left a row.
        QCOMPARE(page.pagination().value("total").toInt(), 2);
        // The keyword matches both codes. ABC is a prefix of ABC_2 and sorts before it, so
        // descending order puts ABC_2 first.
        const HttpResult sorted = admin().get("api/v1/templates?page=1&limit=10&orderBy=diagCode&sortOrder=desc&keyword=ABC");
        QCOMPARE(sorted.items().at(0).toObject().value("diagCode").toString(), QString("ABC_2"));

        // Templates belong to their user.
        auto other = doctor("template.doc");
        QCOMPARE(other->get("api/v1/templates?page=1&limit=10").pagination().value("total").toInt(), 0);
        // Another user's template is answered as if it did not exist, with 404.
        QCOMPARE(other->put(QString("api/v1/templates/%1").arg(id),
                            {{"diagnosticType", "x"}, {"diagCode", "x"}, {"diagnosistemp", "x"}})
                     .code(),
                 404);
        // The admin still holds ABC at this point, so this create passes just because codes are
        // unique per user.
        QCOMPARE(other->post("api/v1/templates", {{"diagnosticType", "MGD"}, {"diagCode", "ABC"}, {"diagnosistemp", "t"}})
                     .code(),
                 201);

        QCOMPARE(admin().remove(QString("api/v1/templates/%1").arg(id)).code(), 200);
        QCOMPARE(admin().remove(QString("api/v1/templates/%1").arg(id)).code(), 404);
        // Deleting a template frees its code for the same user.
        QCOMPARE(admin().post("api/v1/templates", {{"diagnosticType", "MGD"}, {"diagCode", "ABC"}, {"diagnosistemp", "t"}})
                     .code(),
                 201);
    }

    // A template's code may be blank (never a duplicate) or long; a repeated
    // code that is not blank is still refused.
    void templateCodesBlankOrLong_data()
    {
        QTest::addColumn<QJsonObject>("first");
        QTest::addColumn<QJsonObject>("second");
        QTest::addColumn<int>("secondCode");
        const QJsonObject blank{{"diagnosticType", "MGD"}, {"diagCode", ""}, {"diagnosistemp", "t"}};
        const QJsonObject spaces{{"diagnosticType", "MGD"}, {"diagCode", "   "}, {"diagnosistemp", "t"}};
        const QJsonObject missing{{"diagnosticType", "MGD"}, {"diagnosistemp", "t"}};
        const QJsonObject longCode{{"diagnosticType", "MGD"}, {"diagCode", QString(5000, 'L')}, {"diagnosistemp", "t"}};
        const QJsonObject code{{"diagnosticType", "MGD"}, {"diagCode", "R-1"}, {"diagnosistemp", "t"}};
        // Spaces alone and a missing key count as blank, just like an empty string. The three
        // blank rows cover each of these forms.
        QTest::newRow("two blank codes") << blank << blank << 201;
        QTest::newRow("blank and spaces") << blank << spaces << 201;
        QTest::newRow("no code at all") << missing << blank << 201;
        QTest::newRow("a long code, twice") << longCode << longCode << 409;
        QTest::newRow("a code, twice") << code << code << 409;
    }

    void templateCodesBlankOrLong()
    {
        QFETCH(QJsonObject, first);
        QFETCH(QJsonObject, second);
        // Each row gets a doctor of its own, named with 8 hex digits of a fresh UUID. The rows
        // reuse the same bodies, so with a shared owner one row's codes and totals would spill
        // into the next.
        auto owner = doctor(QStringLiteral("codes.%1").arg(QUuid::createUuid().toString(QUuid::Id128).left(8)));
        const HttpResult made = owner->post("api/v1/templates", first);
        QCOMPARE(made.code(), 201);
        // The code is stored trimmed. Where the body has no diagCode, the expected value reads as
        // an empty string too.
        QCOMPARE(made.data().value("diagCode").toString(), first.value("diagCode").toString().trimmed());
        const HttpResult again = owner->post("api/v1/templates", second);
        // QTEST compares with the secondCode column of the current row.
        QTEST(again.code(), "secondCode");
        if (again.code() == 201) {
            // An update keeping the blank code is no duplicate either.
            QCOMPARE(owner->put(QString("api/v1/templates/%1").arg(again.id()), second).code(), 200);
            // Two templates, both with a blank code, stand side by side for this owner.
            QCOMPARE(owner->get("api/v1/templates?page=1&limit=10").pagination().value("total").toInt(), 2);
        }
    }

    void favoriteRoundTrip()
    {
        const qint64 patient = newPatient(admin(), "F-1");
        const qint64 exam = newExam(admin(), patient);
        const HttpResult created = admin().post(
            "api/v1/favorites", {{"resourceType", "exam"}, {"resourceId", exam}, {"title", "T"}, {"description", "D"}},
            {{"X-Tessara-Operation-Id", "fav-op-1"}});
        QCOMPARE(created.code(), 201);
        const qint64 id = created.id();
        QCOMPARE(created.data().value("resourceId").toInteger(), exam);
        // The request names just the exam; the server fills in the patient it belongs to.
        QCOMPARE(created.data().value("patientId").toInteger(), patient);
        QCOMPARE(created.data().value("resourceType").toString(), QString("exam"));
        QVERIFY(created.data().value("userId").toInteger() >= 1);

        // No operation id is sent here, so this is a new call and meets the existing favourite
        // with 409. The two calls after it each break one other thing: the type is not accepted,
        // or the exam does not exist.
        QCOMPARE(admin().post("api/v1/favorites", {{"resourceType", "exam"}, {"resourceId", exam}}).code(), 409);
        QCOMPARE(admin().post("api/v1/favorites", {{"resourceType", "patient"}, {"resourceId", exam}}).code(), 400);
        QCOMPARE(admin().post("api/v1/favorites", {{"resourceType", "exam"}, {"resourceId", 999999}}).code(), 404);
        QCOMPARE(admin().get(QString("api/v1/favorites/check/exam/%1").arg(exam)).data().value("isFavorited").toBool(), true);

        const HttpResult updated = admin().put(QString("api/v1/favorites/%1").arg(id), {{"description", "new text"}});
        QCOMPARE(updated.code(), 200);
        QCOMPARE(updated.data().value("description").toString(), QString("new text"));
        // The title was not sent with the update and must keep its value.
        QCOMPARE(updated.data().value("title").toString(), QString("T"));

        const HttpResult page = admin().get("api/v1/favorites?page=1&limit=10&resourceType=exam");
        QString why;
        QVERIFY2(isConsistentPage(page, 1, 10, &why), qPrintable(why));
        // Holds as long as no earlier slot has left the admin a favourite;
        // longTextsWithoutEditorLimit adds some, but runs later.
        QCOMPARE(page.items().size(), 1);

        auto other = doctor("favorite.doc");
        QCOMPARE(other->get("api/v1/favorites?page=1&limit=10&resourceType=exam").pagination().value("total").toInt(), 0);
        QCOMPARE(other->put(QString("api/v1/favorites/%1").arg(id), {{"description", "mine"}}).code(), 404);

        // Removes by the exam's id, not by the favourite's, so a caller need not know the
        // favourite's own id.
        const HttpResult removed = admin().remove(QString("api/v1/favorites/resource/exam/%1").arg(exam));
        QCOMPARE(removed.code(), 200);
        QCOMPARE(removed.data().value("removed").toBool(), true);
        QCOMPARE(admin().get(QString("api/v1/favorites/check/exam/%1").arg(exam)).data().value("isFavorited").toBool(), false);
        // Removing again converges instead of failing.
        const HttpResult again = admin().remove(QString("api/v1/favorites/resource/exam/%1").arg(exam));
        QCOMPARE(again.code(), 200);
        QCOMPARE(again.data().value("removed").toBool(), false);
        // Removing by resource must also end the favourite's own id. The update by id therefore
        // finds nothing.
        QCOMPARE(admin().put(QString("api/v1/favorites/%1").arg(id), {{"description", "x"}}).code(), 404);
    }

    // A favourite's description and an exam's conclusion have no editor
    // limit on the client: any length within the body limit is stored as
    // sent, on create and on update.
    void longTextsWithoutEditorLimit_data()
    {
        QTest::addColumn<QString>("record");
        QTest::addColumn<int>("length");
        QTest::newRow("favourite description, 4,001") << "favorite" << 4001;
        QTest::newRow("favourite description, 300,000") << "favorite" << 300000;
        QTest::newRow("exam diagnosis, 20,001") << "exam" << 20001;
        QTest::newRow("exam diagnosis, 300,000") << "exam" << 300000;
    }

    void longTextsWithoutEditorLimit()
    {
        QFETCH(QString, record);
        QFETCH(int, length);
        // The repeated character takes three bytes in UTF-8, so a length of 300,000 means 299,999
        // * 3 + 1 = 899,998 bytes of text. The closing full stop is there once, at the very end,
        // so a cut text cannot compare equal.
        const QString text = QString(length - 1, QChar(0x6587)) + QLatin1Char('.');
        // The record kind and length are part of the external id, which keeps it unique across the
        // rows.
        const qint64 patient = newPatient(admin(), QStringLiteral("LONG-%1-%2").arg(record).arg(length));
        if (record == QLatin1String("exam")) {
            const HttpResult created = admin().post(QString("api/v1/patients/%1/exams").arg(patient),
                                                    {{"device", "Meibo-1"}, {"diagnosis", text}, {"examDate", ""}});
            QCOMPARE(created.code(), 201);
            QCOMPARE(admin().get(QString("api/v1/exams/%1").arg(created.id())).data().value("diagnosis").toString(), text);
            // One character longer than the created text, so an update that left the old value in
            // place is noticed.
            const QString changed = text + QLatin1Char('!');
            const HttpResult updated = admin().put(QString("api/v1/exams/%1").arg(created.id()),
                                                   {{"device", "Meibo-1"}, {"diagnosis", changed}, {"examDate", ""}});
            QCOMPARE(updated.code(), 200);
            QCOMPARE(updated.data().value("diagnosis").toString(), changed);
        } else {
            // A new exam for each row, because the same user cannot favour one exam twice.
            const qint64 exam = newExam(admin(), patient);
            const HttpResult created = admin().post(
                "api/v1/favorites", {{"resourceType", "exam"}, {"resourceId", exam}, {"title", "T"}, {"description", text}});
            QCOMPARE(created.code(), 201);
            QCOMPARE(created.data().value("description").toString(), text);
            const QString changed = text + QLatin1Char('!');
            const HttpResult updated = admin().put(QString("api/v1/favorites/%1").arg(created.id()), {{"description", changed}});
            QCOMPARE(updated.code(), 200);
            QCOMPARE(updated.data().value("description").toString(), changed);
        }
    }

    void hospitalInfoRoundTrip()
    {
        const HttpResult initial = admin().get("api/v1/system/hospital-info");
        QCOMPARE(initial.code(), 200);
        // Every key must be present as a string even before anything was saved, so a reader needs
        // no case for a missing one.
        for (const char* key : {"report_title", "hospital_name", "hospital_addr1", "hospital_addr2", "hospital_phone",
                                "hospital_email", "hospital_website", "hospital_logo"})
            QVERIFY2(initial.data().value(key).isString(), key);
        QCOMPARE(initial.data().value("version").toString(), QString());  // never saved yet

        const QJsonObject settings{{"report_title", "Report"},   {"hospital_addr1", "Street 1"},
                                   {"hospital_addr2", "City"},   {"hospital_email", "a@b.c"},
                                   {"hospital_phone", "123"},    {"hospital_website", "https://clinic.example"},
                                   {"hospital_name", "Clinic"},  {"hospital_logo", "/storage/files/2024/01/logo.png"}};
        const HttpResult saved = admin().put("api/v1/system/hospital-info", settings);
        QCOMPARE(saved.code(), 200);
        const QString version = saved.data().value("version").toString();
        QVERIFY(!version.isEmpty());
        const HttpResult read = admin().get("api/v1/system/hospital-info");
        QCOMPARE(read.data().value("hospital_name").toString(), QString("Clinic"));
        QCOMPARE(read.data().value("version").toString(), version);
        // The same settings saved again still get a new version: it marks the save, not a change
        // of content.
        QVERIFY(admin().put("api/v1/system/hospital-info", settings).data().value("version").toString() != version);

        // The settings are replaced as a whole, so one missing key refuses the save. Below, the
        // number 123 in place of the string "123" is refused as well and not converted.
        QJsonObject missing = settings;
        missing.remove("hospital_logo");
        QCOMPARE(admin().put("api/v1/system/hospital-info", missing).code(), 400);
        QJsonObject wrongType = settings;
        wrongType.insert("hospital_phone", 123);
        QCOMPARE(admin().put("api/v1/system/hospital-info", wrongType).code(), 400);
    }

    void doctorsSeeTheirOwnAndSharedPatients()
    {
        auto first = doctor("visible.one");
        auto second = doctor("visible.two");
        const qint64 own = newPatient(*first, "V-OWN");
        // The lambda is called on the spot to add "isShared" to the common body, so the patient is
        // shared from its creation.
        const qint64 shared = first->post("api/v1/patients", [] {
                                        QJsonObject body = patientBody("V-SHARED");
                                        body.insert("isShared", true);
                                        return body;
                                    }())
                                  .id();
        QVERIFY(own > 0 && shared > 0);
        QCOMPARE(second->get(QString("api/v1/patients/%1").arg(own)).code(), 404);
        QCOMPARE(second->get(QString("api/v1/patients/%1").arg(shared)).code(), 200);
        QCOMPARE(second->get(QString("api/v1/patients/%1/exams").arg(own)).code(), 404);
        QCOMPARE(second->remove(QString("api/v1/patients/%1").arg(own)).code(), 404);
        // Shows two things: the admin sees a doctor's unshared patient, and the other doctor's
        // refused delete did not remove it.
        QCOMPARE(admin().get(QString("api/v1/patients/%1").arg(own)).code(), 200);
        QSet<qint64> listed;
        // The id list must follow the same visibility as the single reads, or it would reveal
        // patients that the reads hide.
        for (const QJsonValue& item : second->get("api/v1/patients/ids").items())
            listed.insert(item.toObject().value("id").toInteger());
        QVERIFY(listed.contains(shared));
        QVERIFY(!listed.contains(own));
    }

    void operationIdMakesCreatesIdempotent()
    {
        // The spaces around the id are deliberate: a padded id must be accepted. The malformed one
        // at the end of this test is refused with 400.
        const ServerClient::Headers op{{"X-Tessara-Operation-Id", "  3f2b6c1e-0000-4000-8000-000000000001  "}};
        const HttpResult first = admin().post("api/v1/patients", patientBody("OP-1"), op);
        // Without the operation id this would be a 409, as OP-1 already exists. Getting 201 with
        // the first id shows that the earlier result was given again.
        const HttpResult repeat = admin().post("api/v1/patients", patientBody("OP-1"), op);
        QCOMPARE(first.code(), 201);
        QCOMPARE(repeat.code(), 201);
        QCOMPARE(repeat.id(), first.id());
        // Another call kind with the same operation id is a call of its own.
        const HttpResult exam = admin().post(QString("api/v1/patients/%1/exams").arg(first.id()),
                                             {{"device", "d"}, {"diagnosis", ""}, {"examDate", ""}}, op);
        QCOMPARE(exam.code(), 201);
        QCOMPARE(admin().post(QString("api/v1/patients/%1/exams").arg(first.id()),
                              {{"device", "d"}, {"diagnosis", ""}, {"examDate", ""}}, op)
                     .id(),
                 exam.id());
        // One exam after two identical calls: the repeat created nothing.
        QCOMPARE(admin().get(QString("api/v1/patients/%1/exams").arg(first.id())).pagination().value("total").toInt(), 1);
        // A refused call is not remembered: after the repair, the retry works.
        const ServerClient::Headers op2{{"X-Tessara-Operation-Id", "op-conflict"}};
        QCOMPARE(admin().post("api/v1/patients", patientBody("OP-1"), op2).code(), 409);
        QCOMPARE(admin().post("api/v1/patients", patientBody("OP-1_2"), op2).code(), 201);
        QCOMPARE(admin().post("api/v1/patients", patientBody("OP-X"), {{"X-Tessara-Operation-Id", "bad id; drop"}}).code(),
                 400);
    }

    void recordsSurviveRestart()
    {
        const qint64 patient = newPatient(admin(), "RESTART-1");
        const qint64 exam = newExam(admin(), patient);
        QVERIFY(exam > 0);
        // Read after the writes and before the stop, so the later comparison shows that a restart
        // alone does not change the data version.
        const QString dataVersion = admin().get("api/v1/system/data-version").data().value("dataVersion").toString();
        m_server.stop();
        QVERIFY2(m_server.start(), qPrintable(m_server.errorString()));
        // The client is built again from the base URL of the restarted server and signs in anew.
        // From here on admin() returns this client.
        m_admin = std::make_unique<ServerClient>(m_server.baseUrl());
        QCOMPARE(m_admin->signIn(m_server.adminAccount(), m_server.adminPassword()).code(), 200);
        QCOMPARE(admin().get(QString("api/v1/patients/%1").arg(patient)).data().value("externalId").toString(),
                 QString("RESTART-1"));
        QCOMPARE(admin().get(QString("api/v1/exams/%1").arg(exam)).code(), 200);
        QCOMPARE(admin().get("api/v1/system/data-version").data().value("dataVersion").toString(), dataVersion);
    }

    void seededClinicIsServedLikeOneMadeThroughTheApi()
    {
        // Tests and benchmarks have the server seed a clinic of its own.
        QuorServerProcess seeded;
        QVERIFY2(seeded.start(), qPrintable(seeded.errorString()));
        // The server is stopped before either seeding run and started again after both, so the
        // seeding process never shares the database with a running server.
        seeded.stop();
        // Runs the server program once with a shape and returns its exit code and output. A
        // program that does not start, crashes or takes over 60 seconds gives -1, which no check
        // here expects. The channels are merged so that the message is found on whichever one it
        // is written to.
        const auto seed = [&seeded](const QString& shape) {
            QProcess process;
            process.setProcessChannelMode(QProcess::MergedChannels);
            process.start(QuorServerProcess::programPath(),
                          {"-config", seeded.configPath(), "--seed-clinic", shape});
            const bool ended = process.waitForFinished(60000) && process.exitStatus() == QProcess::NormalExit;
            return qMakePair(ended ? process.exitCode() : -1, QString::fromUtf8(process.readAll()));
        };
        // The shape is patients, exams per patient and images per exam: 3 patients * 2 = 6 exams,
        // and 6 * 2 = 12 images. The counts checked further down follow from the same numbers.
        const auto first = seed("3,2,2");
        QCOMPARE(first.first, 0);
        QVERIFY2(first.second.contains("QuorServer seeded 3 patients, 6 exams, 12 images"), qPrintable(first.second));
        // A database with patients is not seeded again.
        QCOMPARE(seed("3,2,2").first, 1);

        QVERIFY2(seeded.start(), qPrintable(seeded.errorString()));
        ServerClient client(seeded.baseUrl());
        QCOMPARE(client.signIn(seeded.adminAccount(), seeded.adminPassword()).code(), 200);
        QString why;
        const HttpResult patients = client.get("api/v1/patients?page=1&limit=100");
        QVERIFY2(isConsistentPage(patients, 1, 100, &why), qPrintable(why));
        QCOMPARE(patients.pagination().value("total").toInt(), 3);
        const HttpResult ids = client.get("api/v1/exams/ids");
        QCOMPARE(ids.data().value("ids").toArray().size(), 6);
        const qint64 patient = patients.items().first().toObject().value("id").toInteger();
        const HttpResult exams = client.get(QString("api/v1/patients/%1/exams?page=1&limit=100").arg(patient));
        QVERIFY2(isConsistentPage(exams, 1, 100, &why), qPrintable(why));
        QCOMPARE(exams.items().size(), 2);
        const qint64 exam = exams.items().first().toObject().value("id").toInteger();
        const HttpResult detail = client.get(QString("api/v1/exams/%1").arg(exam));
        QCOMPARE(detail.code(), 200);
        QCOMPARE(detail.data().value("patientId").toInteger(), patient);
        QCOMPARE(detail.data().value("images").toArray().size(), 2);
        const HttpResult media = client.get(QString("api/v1/media?examId=%1").arg(exam));
        QCOMPARE(media.items().size(), 2);
        const QString storagePath = media.items().first().toObject().value("storagePath").toString();
        const QString marker = "storage/files/";
        QVERIFY2(storagePath.contains(marker), qPrintable(storagePath));
        // Keeps what follows the marker and puts "storage/" before it, so "storage/files/a/b.jpg"
        // would be fetched as "storage/a/b.jpg".
        const HttpResult file = client.get("storage/" + storagePath.mid(storagePath.indexOf(marker) + marker.size()));
        // This answer is the raw file, so the HTTP status is checked here and not code().
        QCOMPARE(file.status, 200);
        // These two bytes open every JPEG file.
        QVERIFY(file.body.startsWith("\xFF\xD8"));

        // Every answer carries the server's own time for it.
        for (const HttpResult& answer : {patients, ids, exams, detail, media, file}) {
            QVERIFY2(answer.serverTiming.startsWith("app;dur="), answer.serverTiming.constData());
            bool ok = false;
            const double ms = answer.serverTiming.mid(8).toDouble(&ok);
            QVERIFY2(ok && ms >= 0 && ms < 60000, answer.serverTiming.constData());
        }
        seeded.stop();
    }
};

// The class carries Q_OBJECT inside a .cpp file, so the moc output has to be included after it.
TESSARA_TEST_MAIN(TestQuorServerRecords)
#include "test_quor_server_records.moc"
