/*
 * Checks how JSON answers of the server and failure codes are turned into a success flag, a code,
 * a message or an error code. The checks are data-driven pairs: a slot ending in _data fills a
 * table, and the slot of the same name then runs once per row and fetches the columns by name and
 * type. No state is shared between rows, so a new case needs only a new row. The last pair works
 * on numeric codes alone and pins which sentence the user gets when no answer came.
 */
#include "network/RestResponse.h"

#include "support/TestMain.h"

#include <QJsonDocument>
#include <QJsonObject>
#include <QNetworkReply>
#include <QTest>

class TestRestResponse : public QObject
{
    Q_OBJECT
private slots:
    void apiSuccess_data();
    void apiSuccess();
    void responseCode_data();
    void responseCode();
    void message_data();
    void message();
    void errorCode_data();
    void errorCode();
    void serverOnlyFailure_data();
    void serverOnlyFailure();
};

void TestRestResponse::apiSuccess_data()
{
    QTest::addColumn<QByteArray>("json");
    QTest::addColumn<bool>("expected");
    QTest::newRow("200") << QByteArray(R"({"code":200})") << true;
    QTest::newRow("201") << QByteArray(R"({"code":201,"data":{}})") << true;
    // Type matters as well as value: a code sent as text is no success, even when its digits are
    // right.
    QTest::newRow("200 as text") << QByteArray(R"({"code":"200"})") << false;
    QTest::newRow("no code") << QByteArray(R"({"data":{}})") << false;
    // Being in the 2xx range is not enough; of the codes tried here only 200 and 201 succeed.
    QTest::newRow("204") << QByteArray(R"({"code":204})") << false;
    // A fraction must not be cut down to a whole number first, or 200.5 would become 200 and pass.
    QTest::newRow("200.5") << QByteArray(R"({"code":200.5})") << false;
    QTest::newRow("40103") << QByteArray(R"({"code":40103})") << false;
}

void TestRestResponse::apiSuccess()
{
    QFETCH(QByteArray, json);
    QFETCH(bool, expected);
    QCOMPARE(isApiSuccess(QJsonDocument::fromJson(json).object()), expected);
}

void TestRestResponse::responseCode_data()
{
    QTest::addColumn<QByteArray>("body");
    QTest::addColumn<int>("expected");
    QTest::newRow("positive code") << QByteArray(R"({"code":40901})") << 40901;
    // Zero and negative numbers count as no code, so the caller's fallback is returned in their
    // place.
    QTest::newRow("zero") << QByteArray(R"({"code":0})") << 404;
    QTest::newRow("negative") << QByteArray(R"({"code":-3})") << 404;
    QTest::newRow("text code") << QByteArray(R"({"code":"500"})") << 404;
    QTest::newRow("no code") << QByteArray(R"({"message":"x"})") << 404;
    QTest::newRow("html page") << QByteArray("<html><body>Not Found</body></html>") << 404;
    QTest::newRow("empty body") << QByteArray() << 404;
    // This is valid JSON but not an object, and it ends in the fallback just like a body that does
    // not parse.
    QTest::newRow("array") << QByteArray("[1,2]") << 404;
}

void TestRestResponse::responseCode()
{
    QFETCH(QByteArray, body);
    QFETCH(int, expected);
    // 404 appears in no row's body, so a result of 404 can only be the fallback passed here.
    QCOMPARE(readResponseCode(body, 404), expected);
}

void TestRestResponse::message_data()
{
    QTest::addColumn<QByteArray>("body");
    QTest::addColumn<QString>("expected");
    QTest::newRow("detail first")
        << QByteArray(R"({"detail":"d","messageEn":"en","messageCn":"cn","message":"m","error":"e"})")
        << QStringLiteral("d");
    // A detail of blanks counts as absent. The text that is chosen comes back trimmed: " en "
    // becomes "en".
    QTest::newRow("blank detail skipped") << QByteArray(R"({"detail":"   ","messageEn":" en "})")
                                          << QStringLiteral("en");
    QTest::newRow("messageCn before message") << QByteArray(R"({"messageCn":"中文","message":"m"})")
                                              << QStringLiteral("中文");
    // The body names error first, yet "m" is expected: the choice follows a fixed preference, not
    // the position in the body.
    QTest::newRow("message before error") << QByteArray(R"({"error":"e","message":"m"})") << QStringLiteral("m");
    QTest::newRow("error last") << QByteArray(R"({"error":"e"})") << QStringLiteral("e");
    // A number is passed over rather than turned into the text "42", so the search goes on to
    // error.
    QTest::newRow("numeric message skipped") << QByteArray(R"({"message":42,"error":"e"})")
                                             << QStringLiteral("e");
    // The fallback comes back exactly as given. Its outer blanks show that the trimming applies to
    // the server's texts only.
    QTest::newRow("none gives fallback") << QByteArray(R"({"code":500})") << QStringLiteral(" fallback ");
    QTest::newRow("not json gives fallback") << QByteArray("oops") << QStringLiteral(" fallback ");
}

void TestRestResponse::message()
{
    QFETCH(QByteArray, body);
    QFETCH(QString, expected);
    const QString fallback = QStringLiteral(" fallback ");
    QCOMPARE(readResponseMessageFromBody(body, fallback), expected);
    // The object reader gives the same answer on a parsed object.
    const QJsonDocument document = QJsonDocument::fromJson(body);
    // The body "oops" yields no object and is compared through the body reader only; the other
    // rows go through both readers.
    if (document.isObject())
        QCOMPARE(readResponseMessage(document.object(), fallback), expected);
}

void TestRestResponse::errorCode_data()
{
    QTest::addColumn<QByteArray>("body");
    QTest::addColumn<QString>("expected");
    QTest::newRow("trimmed") << QByteArray(R"({"errorCode":"  DATA_VERSION_CONFLICT "})")
                             << QStringLiteral("DATA_VERSION_CONFLICT");
    // A value that is not text gives an empty string, not "7". The comparison does not tell a null
    // QString from an empty one.
    QTest::newRow("number") << QByteArray(R"({"errorCode":7})") << QString();
    QTest::newRow("absent") << QByteArray(R"({"code":500})") << QString();
    QTest::newRow("not json") << QByteArray("<html/>") << QString();
}

void TestRestResponse::errorCode()
{
    QFETCH(QByteArray, body);
    QFETCH(QString, expected);
    QCOMPARE(readResponseErrorCodeFromBody(body), expected);
}

// A failure with no answer from the server (RestClient's code is the
// transport's error) becomes the program's sentence: for a read, that the
// server cannot be reached; for a change, that nothing was saved only where
// the request cannot have reached the server, and that it may have been made
// once the request may have reached it. The rest of the network layer's
// codes (8 to 99) get the same sentences, as the client cannot know whether
// the request left, and still count as no transport failure elsewhere. An
// answer of the server, and a failure found before anything was sent, keep
// their message.
void TestRestResponse::serverOnlyFailure_data()
{
    // The sentences are spelled out in full, so a change of wording in the program has to be made
    // here as well.
    const QString unreachable = QStringLiteral(
        "The server is not reachable. Nothing was saved; try again once the server connection is restored.");
    const QString lost = QStringLiteral("The connection to the server broke off before its answer came, so the change "
                                        "may have been saved all the same. Check before trying again.");
    const QString read = QStringLiteral("The server cannot be reached. Try again once the server connection is "
                                        "restored.");
    // Stands for the message the caller already has; getting it back shows that the text was left
    // alone.
    const QString raw = QStringLiteral("RAW");
    QTest::addColumn<int>("code");
    QTest::addColumn<int>("kind");        // TransportFailure
    QTest::addColumn<int>("serverOnly");  // TransportFailure of an operation only the server can do
    QTest::addColumn<QString>("read");
    QTest::addColumn<QString>("change");
    const int notSent = int(TransportFailure::NotSent);
    const int answerLost = int(TransportFailure::AnswerLost);
    const int none = int(TransportFailure::None);
    // In the notSent rows the connection was never set up, so a change can be reported as not
    // saved.
    QTest::newRow("connection refused") << int(QNetworkReply::ConnectionRefusedError) << notSent << notSent << read
                                        << unreachable;
    QTest::newRow("host not found") << int(QNetworkReply::HostNotFoundError) << notSent << notSent << read
                                    << unreachable;
    QTest::newRow("secure handshake") << int(QNetworkReply::SslHandshakeFailedError) << notSent << notSent << read
                                      << unreachable;
    // From here on the request may already have been processed when the connection failed, so a
    // change must not be reported as not saved.
    QTest::newRow("remote closed") << int(QNetworkReply::RemoteHostClosedError) << answerLost << answerLost << read
                                   << lost;
    QTest::newRow("time-out") << int(QNetworkReply::TimeoutError) << answerLost << answerLost << read << lost;
    QTest::newRow("idle abort") << int(QNetworkReply::OperationCanceledError) << answerLost << answerLost << read
                                << lost;
    QTest::newRow("network lost") << int(QNetworkReply::TemporaryNetworkFailureError) << answerLost << answerLost
                                  << read << lost;
    // Code 8, the lower end of the range where the two classifications differ: no transport
    // failure in general, but a lost answer for an operation only the server can do.
    QTest::newRow("network session") << int(QNetworkReply::NetworkSessionFailedError) << none << answerLost << read
                                     << lost;
    // Code 99, the upper end of that range. The proxy error in the next row is 101 and already
    // keeps its raw message.
    QTest::newRow("unknown network") << int(QNetworkReply::UnknownNetworkError) << none << answerLost << read << lost;
    QTest::newRow("proxy refused") << int(QNetworkReply::ProxyConnectionRefusedError) << none << none << raw << raw;
    QTest::newRow("HTTP 400") << 400 << none << none << raw << raw;
    QTest::newRow("HTTP 500") << 500 << none << none << raw << raw;
    QTest::newRow("none") << 0 << none << none << raw << raw;
    // A negative code must not be taken for a transport error: nothing was sent, and the caller's
    // message says why.
    QTest::newRow("no base URL") << -2 << none << none << raw << raw;
}

void TestRestResponse::serverOnlyFailure()
{
    QFETCH(int, code);
    QFETCH(int, kind);
    QFETCH(int, serverOnly);
    QFETCH(QString, read);
    QFETCH(QString, change);
    QCOMPARE(int(transportFailureOf(code)), kind);
    // The yes-or-no form has to agree with the classification, also for codes 8 and 99, where it
    // stays false although the server-only kind is AnswerLost.
    QCOMPARE(isTransportFailure(code), kind != int(TransportFailure::None));
    QCOMPARE(int(serverOnlyFailureOf(code)), serverOnly);
    QCOMPARE(serverOnlyFailureText(code, QStringLiteral("RAW"), ServerCall::Read), read);
    QCOMPARE(serverOnlyFailureText(code, QStringLiteral("RAW"), ServerCall::Change), change);
    // Without the last argument the call is treated as a change, so a caller that leaves it out
    // gets the sentence about saving.
    QCOMPARE(serverOnlyFailureText(code, QStringLiteral("RAW")), change);
}

TESSARA_TEST_MAIN(TestRestResponse)
#include "test_rest_response.moc"
