/*
 * Runs EducationSignedGet against a local HTTPS cloud server process and checks which code and
 * body reach its callback. The server is started once and shared by the test methods, so a
 * redirect set through its control call stays in force until a test clears it. Most requests go
 * through a helper that turns the asynchronous callback into a returned value, using addresses
 * signed with the server's own secret.
 */
#include "modules/education/EducationSignedGet.h"

#include "cloud_server/CloudCatalog.h"
#include "support/CloudServerProcess.h"
#include "support/ScriptedHttpServer.h"
#include "support/TestMain.h"

#include <QDateTime>
#include <QNetworkReply>
#include <QTest>

using namespace tessara::test;

namespace {

struct Answer
{
    bool called = false;
    // Stays in place when no callback arrives, so a timeout fails the code comparisons instead of
    // passing as a real result.
    int code = -999;
    QByteArray body;
};

// Spins the event loop until the callback fires or 10 seconds pass. The wait's result is dropped
// because the caller can see a timeout in the returned answer.
Answer fetch(EducationSignedGet& get, const QString& url)
{
    Answer answer;
    get.get(url, [&](int code, const QByteArray& body) {
        answer.called = true;
        answer.code = code;
        answer.body = body;
    });
    (void)QTest::qWaitFor([&] { return answer.called; }, 10000);
    return answer;
}

}  // namespace

class TestEducationSignedGet : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void unusableTextAnswersAtOnce_data();
    void unusableTextAnswersAtOnce();
    void signedAddressesAndRefusals();
    void redirectToTheOtherHttpsPortIsFollowed();
    void redirectToHttpIsNotFollowed();
    void destroyedObjectCallsBackNothing();

private:
    QString signedUrl(const QString& origin, const QString& name, qint64 lifetime = 600) const;

    CloudServerProcess m_cloud;
};

// Only the path and the expiry time go into the signing call, not the origin. A negative lifetime
// gives a correctly signed address that has already expired.
QString TestEducationSignedGet::signedUrl(const QString& origin, const QString& name, qint64 lifetime) const
{
    const QString path = cloudcatalog::filePath(name);
    return origin + path + QLatin1Char('?')
        + cloudcatalog::signedQuery(m_cloud.secret(), path, QDateTime::currentSecsSinceEpoch() + lifetime);
}

void TestEducationSignedGet::initTestCase()
{
    QVERIFY(CloudServerProcess::trustCertificate());
    m_cloud.addMaterial(QJsonObject{{"materialId", "m1"}}, QStringLiteral("cover.png"), QByteArray("cover bytes"),
                        QString(), QByteArray());
    QVERIFY2(m_cloud.start(), qPrintable(m_cloud.errorString()));
}

void TestEducationSignedGet::unusableTextAnswersAtOnce_data()
{
    QTest::addColumn<QString>("text");
    QTest::newRow("empty") << QString();
    QTest::newRow("blank") << QStringLiteral("   \t");
    QTest::newRow("space inside") << QStringLiteral("https://127.0.0.1/a b");
    QTest::newRow("bad escape") << QStringLiteral("https://127.0.0.1/%zz");
}

void TestEducationSignedGet::unusableTextAnswersAtOnce()
{
    QFETCH(QString, text);
    EducationSignedGet get;
    bool called = false;
    // Code and body start with values that differ from the expected ones, so the checks pass only
    // if the callback really delivered 0 and an empty body.
    int code = -1;
    QByteArray body("untouched");
    get.get(text, [&](int c, const QByteArray& b) {
        called = true;
        code = c;
        body = b;
    });
    // No event loop runs after get(), so the callback must have been called before it returned.
    QVERIFY(called);
    QCOMPARE(code, 0);
    QVERIFY(body.isEmpty());
}

void TestEducationSignedGet::signedAddressesAndRefusals()
{
    EducationSignedGet get;
    Answer answer = fetch(get, signedUrl(m_cloud.origin(), QStringLiteral("cover.png")));
    QCOMPARE(answer.code, 200);
    QCOMPARE(answer.body, QByteArray("cover bytes"));

    // Expiry lies 5 seconds in the past.
    answer = fetch(get, signedUrl(m_cloud.origin(), QStringLiteral("cover.png"), -5));
    QCOMPARE(answer.code, 403);
    QCOMPARE(answer.body, QByteArray("expired"));

    QString forged = signedUrl(m_cloud.origin(), QStringLiteral("cover.png"));
    // Change the signature's last character to one it is not.
    const QChar last = forged.back();
    forged.chop(1);
    forged += last == QLatin1Char('0') ? QLatin1Char('1') : QLatin1Char('0');
    answer = fetch(get, forged);
    QCOMPARE(answer.code, 403);

    // The signature is valid for this name, so the answer is 404 rather than 403.
    answer = fetch(get, signedUrl(m_cloud.origin(), QStringLiteral("missing.png")));
    QCOMPARE(answer.code, 404);
    QCOMPARE(answer.body, QByteArray("no such file"));

    // Without an HTTP response, the code carries the QNetworkReply error number instead of a
    // status.
    answer = fetch(get, QStringLiteral("https://127.0.0.1:%1/files/x").arg(closedLoopbackPort()));
    QCOMPARE(answer.code, int(QNetworkReply::ConnectionRefusedError));
    QVERIFY(answer.body.isEmpty());
}

void TestEducationSignedGet::redirectToTheOtherHttpsPortIsFollowed()
{
    QVERIFY(!m_cloud.control({{"redirectTo", m_cloud.secondOrigin()}, {"resetCounters", true}}).isEmpty());
    EducationSignedGet get;
    const Answer answer = fetch(get, signedUrl(m_cloud.origin(), QStringLiteral("cover.png")));
    // Cleared before the comparisons, because a failing QCOMPARE returns at once and would leave
    // the redirect on for later tests.
    QVERIFY(!m_cloud.control({{"redirectTo", ""}}).isEmpty());
    QCOMPARE(answer.code, 200);
    QCOMPARE(answer.body, QByteArray("cover bytes"));
    // The redirect and the file behind it.
    QCOMPARE(m_cloud.control().value("fileRequests").toInt(), 2);
}

void TestEducationSignedGet::redirectToHttpIsNotFollowed()
{
    ScriptedHttpServer plain;
    QVERIFY(plain.listen());
    // Would answer 200 with a body, so a followed redirect would show in the code, the body and
    // the recorded requests.
    plain.setHandler([](const RecordedRequest&) { return ScriptedReply::json(200, "{}"); });
    QVERIFY(!m_cloud.control({{"redirectTo", plain.origin()}}).isEmpty());
    EducationSignedGet get;
    const Answer answer = fetch(get, signedUrl(m_cloud.origin(), QStringLiteral("cover.png")));
    QVERIFY(!m_cloud.control({{"redirectTo", ""}}).isEmpty());
    QVERIFY(answer.called);
    QVERIFY(answer.code != 200);
    QVERIFY(answer.body.isEmpty());
    QVERIFY(plain.requests().isEmpty());
}

void TestEducationSignedGet::destroyedObjectCallsBackNothing()
{
    QVERIFY(!m_cloud.control({{"resetCounters", true}}).isEmpty());
    // Declared outside the inner block so that it outlives the object and a late callback would
    // still have a valid variable to set.
    bool called = false;
    {
        EducationSignedGet get;
        get.get(signedUrl(m_cloud.origin(), QStringLiteral("cover.png")), [&](int, const QByteArray&) { called = true; });
    }
    // The object is gone before the event loop runs again; this gives a late reply time to show
    // up.
    QTest::qWait(300);
    QVERIFY(!called);
}

TESSARA_TEST_MAIN(TestEducationSignedGet)
#include "test_education_signed_get.moc"
