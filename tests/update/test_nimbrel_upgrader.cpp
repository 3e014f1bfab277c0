// The camera firmware uploader against the camera simulator's firmware page
// (its checks of the query and the part, scripted answers) and a plain
// loopback listener.
#include "modules/update/NimbrelUpgrader.h"

#include "support/CameraSimProcess.h"
#include "support/TestMain.h"

#include <QFile>
#include <QJsonArray>
#include <QJsonObject>
#include <QSignalSpy>
#include <QTcpServer>
#include <QTemporaryDir>
#include <QTest>

#include <memory>

using tessara::test::CameraSimProcess;

namespace {

// The path without its query, as the simulator needs it for scripted answers. requestLayout()
// checks that the uploader posts to the same path.
const QString kRoute = QStringLiteral("/cgi-bin/camnet/checkupgradepktinfo.cgi");

// Returns the full path, or an empty string when the file could not be opened or written
// completely.
QString writeFile(const QTemporaryDir& dir, const QString& name, const QByteArray& content)
{
    const QString path = dir.filePath(name);
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(content) != content.size())
        return {};
    return path;
}

// Repeatable content of any length: 7, 138, then 269 % 251 = 18, and so on. Size 0 gives an empty
// array, which makes the empty file in localFailures().
QByteArray package(int size)
{
    QByteArray bytes(size, Qt::Uninitialized);
    for (int i = 0; i < size; ++i)
        bytes[i] = char((i * 131 + 7) % 251);
    return bytes;
}

}  // namespace

class TestNimbrelUpgrader : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void init();
    void cleanupTestCase();

    void localFailures_data();
    void localFailures();
    void requestLayout();
    void acceptedPackage();
    void answers_data();
    void answers();
    void refusedConnection();

private:
    // Pushes and waits for the outcome: true with the document on success.
    bool push(NimbrelUpgrader& upgrader, const QString& path, QJsonDocument* document, int* code, QString* message,
              const QString& softVersion = QStringLiteral("1.0.0.6.20240201"));
    // Built on each call from the simulator's current port, so it is valid only while the camera
    // runs.
    QString cameraAddress() const { return QStringLiteral("127.0.0.1:%1").arg(camera().cgiPort()); }

    // A pointer, because the simulator is created in initTestCase() with its options. camera()
    // dereferences it unchecked and must not be called earlier.
    std::unique_ptr<CameraSimProcess> m_cameraProcess;
    CameraSimProcess& camera() const { return *m_cameraProcess; }
    // Shared by all tests and deleted with the test object. Each test uses its own file names.
    QTemporaryDir m_dir;
};

void TestNimbrelUpgrader::initTestCase()
{
    QVERIFY(m_dir.isValid());
    CameraSimProcess::Options options;
    // An accepted package sends the camera into a reboot; a short one keeps it from being silent
    // for long.
    options.rebootMs = 50;
    m_cameraProcess = std::make_unique<CameraSimProcess>(options);
    QVERIFY2(camera().start(), qPrintable(camera().errorString()));
}

// Scripts left over from one test would answer the next test's push, and a camera still rebooting
// would not answer at all. Both are ended before the request list is emptied.
void TestNimbrelUpgrader::init()
{
    camera().command(QJsonObject{{QStringLiteral("cmd"), QStringLiteral("clearScripts")}});
    camera().command(QJsonObject{{QStringLiteral("cmd"), QStringLiteral("endReboot")}});
    QVERIFY(camera().clearRequests());
}

void TestNimbrelUpgrader::cleanupTestCase()
{
    camera().stop();
}

// Runs one upload to its end. Success fills only document, and failure fills only code and
// message. A timeout returns false with all three untouched, so the caller's start values remain.
bool TestNimbrelUpgrader::push(NimbrelUpgrader& upgrader, const QString& path, QJsonDocument* document, int* code,
                               QString* message, const QString& softVersion)
{
    // Both spies exist before the call, because pushFailed can be emitted while
    // pushFirmwareUpgradeInfo() is still running.
    QSignalSpy succeeded(&upgrader, &NimbrelUpgrader::pushSuccess);
    QSignalSpy failed(&upgrader, &NimbrelUpgrader::pushFailed);
    upgrader.pushFirmwareUpgradeInfo(path, QStringLiteral("NMB"), softVersion);
    if (!QTest::qWaitFor([&] { return succeeded.count() + failed.count() > 0; }, 15000))
        return false;
    // Waits a little longer for a second signal. Each push must report exactly one outcome; more
    // than one gives the code -999, which the callers' code checks do not accept.
    QTest::qWait(50);
    if (succeeded.count() + failed.count() != 1) {
        *code = -999;
        return false;
    }
    if (!succeeded.isEmpty()) {
        *document = succeeded.first().first().value<QJsonDocument>();
        return true;
    }
    *code = failed.first().at(0).toInt();
    *message = failed.first().at(1).toString();
    return false;
}

// These failures are found before any connection is made. An address of one space counts as not
// set, and "%1" in a message stands for the file's path, known only at run time.
void TestNimbrelUpgrader::localFailures_data()
{
    QTest::addColumn<QString>("address");
    QTest::addColumn<QString>("fileName");  // empty: a missing file
    QTest::addColumn<int>("size");
    QTest::addColumn<QString>("message");
    QTest::newRow("empty file") << "127.0.0.1" << "empty.bin" << 0 << "固件文件为空";
    QTest::newRow("no address") << " " << "fw.bin" << 10 << "设备IP地址未设置";
    QTest::newRow("missing file") << "127.0.0.1" << "" << 0 << "固件文件不存在: %1";
    // The name goes between quotes in the part's Content-Disposition header, where a quote of its
    // own would end it early. It is refused, not escaped.
    QTest::newRow("quote in the name") << "127.0.0.1" << "fw\".bin" << 10 << "固件文件名无效: fw\".bin";
}

void TestNimbrelUpgrader::localFailures()
{
    QFETCH(QString, address);
    QFETCH(QString, fileName);
    QFETCH(int, size);
    QFETCH(QString, message);
    // Anything that connects is seen here.
    QTcpServer listener;
    // The system picks a free port, which is then put into the upgrader's address below, so a
    // connection attempt would arrive here.
    QVERIFY(listener.listen(QHostAddress::LocalHost));
    NimbrelUpgrader upgrader;
    // The blank address is passed on unchanged; adding a port would make it a different case from
    // an address that is not set.
    upgrader.setDeviceAddress(address.trimmed().isEmpty() ? address
                                                          : QStringLiteral("%1:%2").arg(address).arg(listener.serverPort()));
    const QString path = fileName.isEmpty() ? m_dir.filePath(QStringLiteral("absent.bin"))
                                            : writeFile(m_dir, fileName, package(size));
    QVERIFY(!path.isEmpty());
    QSignalSpy failed(&upgrader, &NimbrelUpgrader::pushFailed);
    upgrader.pushFirmwareUpgradeInfo(path, QStringLiteral("NMB"), QStringLiteral("1.0.0.6.20240201"));
    // At once, during the call.
    QCOMPARE(failed.count(), 1);
    QCOMPARE(failed.first().at(0).toInt(), -1);
    QCOMPARE(failed.first().at(1).toString(), message.contains(QLatin1String("%1")) ? message.arg(path) : message);
    // The listener notices connections only while the event loop runs, so without this wait the
    // next check would prove nothing.
    QTest::qWait(100);
    QVERIFY(!listener.hasPendingConnections());
    // Still one: nothing that was left running reports the same failure again.
    QCOMPARE(failed.count(), 1);
}

// Checks the bytes of a request first without a connection, then what the camera reads out of a
// real one.
void TestNimbrelUpgrader::requestLayout()
{
    NimbrelUpgrader upgrader;
    upgrader.setDeviceAddress(QStringLiteral("10.0.0.9"));
    // An address without a port means port 80. buildRequest() only composes bytes, so nothing is
    // sent to this address.
    QCOMPARE(upgrader.port(), 80);
    const QByteArray content = package(300);
    QByteArray request = upgrader.buildRequest(content, QStringLiteral("固件 1.bin"), QStringLiteral("----B"));
    // The first blank line ends the head. Its four bytes are skipped to reach the body.
    const qsizetype headEnd = request.indexOf("\r\n\r\n");
    QVERIFY(headEnd > 0);
    const QByteArray head = request.left(headEnd);
    const QByteArray body = request.mid(headEnd + 4);
    // Model and version are empty because no push has set them yet. pktlen is the 300 bytes of the
    // firmware alone, whereas Content-Length covers the whole body with its part headers and
    // boundaries.
    QVERIFY(head.startsWith("POST /cgi-bin/camnet/checkupgradepktinfo.cgi?-model=&-softversion=&-pktlen=300 HTTP/1.1\r\n"));
    QVERIFY(head.contains("\r\nHost: 10.0.0.9\r\n"));
    // The head was cut before its last line break, so the header ends with one only if another
    // header follows. Both positions are accepted.
    QVERIFY(head.contains("\r\nContent-Length: " + QByteArray::number(body.size()) + "\r\n") ||
            head.endsWith("\r\nContent-Length: " + QByteArray::number(body.size())));
    // A boundary line is the boundary with two dashes in front, so "----B" appears as "------B";
    // the closing line adds two more at the end. The file name travels as plain UTF-8.
    QVERIFY(body.startsWith("------B\r\nContent-Disposition: form-data; name=\"file\"; filename=\"" +
                            QStringLiteral("固件 1.bin").toUtf8() + "\"\r\n"));
    QVERIFY(body.endsWith("\r\n------B--\r\n"));
    QVERIFY(body.contains(content));

    // Through the camera: the query values are percent-encoded, so a value
    // cannot add parameters; the camera reads them back as they were.
    const QString path = writeFile(m_dir, QStringLiteral("fw-layout.bin"), content);
    upgrader.setDeviceAddress(cameraAddress());
    QJsonDocument document;
    int code = 0;
    QString message;
    // The camera must not take this version. Either a failed push or an answer with a result other
    // than 0 will do.
    QVERIFY(!push(upgrader, path, &document, &code, &message, QStringLiteral("1.0.0.6.20240201&-pktlen=1")) ||
            document.object().value(QStringLiteral("result")).toInt() != 0);
    const QJsonObject last = camera().state().value(QStringLiteral("lastUpgrade")).toObject();
    // The value comes back whole, and pktlen below is still 300, not the 1 that the value tried to
    // bring in.
    QCOMPARE(last.value(QStringLiteral("softVersion")).toString(), QStringLiteral("1.0.0.6.20240201&-pktlen=1"));
    QCOMPARE(last.value(QStringLiteral("pktlen")).toInt(), 300);
    QCOMPARE(last.value(QStringLiteral("fileSize")).toInt(), 300);
    QCOMPARE(last.value(QStringLiteral("accepted")).toBool(), false);
    // The raw target shows the encoding itself: & became %26 and = became %3D, so the camera sees
    // a single pktlen parameter.
    const QString target = camera().requests().last().toObject().value(QStringLiteral("target")).toString();
    QVERIFY2(target.contains(QLatin1String("-softversion=1.0.0.6.20240201%26-pktlen%3D1&-pktlen=300")),
             qPrintable(target));
}

void TestNimbrelUpgrader::acceptedPackage()
{
    // Larger than a chunk: the writes are paced.
    const QByteArray content = package(3 * NimbrelUpgrader::kChunkBytes + 123);
    const QString path = writeFile(m_dir, QStringLiteral("NMB100_1.0.0.6.bin"), content);
    NimbrelUpgrader upgrader;
    upgrader.setDeviceAddress(cameraAddress());
    QSignalSpy progress(&upgrader, &NimbrelUpgrader::uploadProgress);
    QJsonDocument document;
    int code = 0;
    QString message;
    QVERIFY2(push(upgrader, path, &document, &code, &message), qPrintable(message));
    QVERIFY(document.isObject());
    // The default of -9 keeps a missing result from passing as 0.
    QCOMPARE(document.object().value(QStringLiteral("result")).toInt(-9), 0);
    const QJsonObject last = camera().state().value(QStringLiteral("lastUpgrade")).toObject();
    // On failure the simulator's own reason is printed with the test.
    QVERIFY2(last.value(QStringLiteral("accepted")).toBool(), qPrintable(last.value(QStringLiteral("problem")).toString()));
    QCOMPARE(last.value(QStringLiteral("model")).toString(), QStringLiteral("NMB"));
    QCOMPARE(last.value(QStringLiteral("fileName")).toString(), QStringLiteral("NMB100_1.0.0.6.bin"));
    QCOMPARE(qint64(last.value(QStringLiteral("pktlen")).toDouble()), qint64(content.size()));
    QCOMPARE(qint64(last.value(QStringLiteral("fileSize")).toDouble()), qint64(content.size()));
    // In each report the first number must not exceed the second.
    for (const QList<QVariant>& report : std::as_const(progress))
        QVERIFY(report.at(0).toLongLong() <= report.at(1).toLongLong());
}

// Success means a complete answer with status 200 and a JSON object as its body. The value of
// result does not matter here: -1 still arrives through pushSuccess, and the receiver has to judge
// it.
void TestNimbrelUpgrader::answers_data()
{
    QTest::addColumn<QJsonObject>("reply");
    QTest::addColumn<bool>("success");
    QTest::addColumn<int>("result");
    const auto body = [](const char* text) { return QString::fromLatin1(text); };
    QTest::newRow("200 and result 0") << QJsonObject{{"body", body(R"({"result":0})")}} << true << 0;
    QTest::newRow("200 and result -1") << QJsonObject{{"body", body(R"({"result":-1})")}} << true << -1;
    // The body alone would pass; the status makes it a failure.
    QTest::newRow("500") << QJsonObject{{"status", 500}, {"body", body(R"({"result":0})")}} << false << 0;
    // The answer arrives in parts with pauses between them, so it must not be judged on the first
    // part.
    QTest::newRow("written in pieces") << QJsonObject{{"body", body(R"({"result":0,"message":"ok"})")},
                                                      {"splitAt", QJsonArray{5, 14, 40, 90}},
                                                      {"chunkDelayMs", 30}}
                                       << true << 0;
    // Without a Content-Length the end of the connection marks the end of the body, so the answer
    // has to be evaluated when the camera closes.
    QTest::newRow("answer then close at once")
        << QJsonObject{{"raw", body("HTTP/1.1 200 OK\r\nContent-Type: application/json\r\n\r\n{\"result\":0}")},
                       {"closeAfterBytes", 1000}}
        << true << 0;
    QTest::newRow("bare status line") << QJsonObject{{"raw", body("HTTP/1.1 200 OK\r\n\r\n")}} << false << 0;
    // The head is never finished here, so the 200 in the first line is not enough.
    QTest::newRow("status line only, no blank line") << QJsonObject{{"raw", body("HTTP/1.1 200 OK\r\n")}} << false << 0;
    // A search for the success line anywhere in the answer would take this 404 for a success.
    QTest::newRow("200 only inside the body")
        << QJsonObject{{"status", 404}, {"body", body("HTTP/1.1 200 OK")}} << false << 0;
    // Valid JSON, but an array, which cannot hold a result.
    QTest::newRow("body not an object") << QJsonObject{{"body", body("[0]")}} << false << 0;
    // The body is 12 bytes of the 40 announced. It parses as JSON on its own, yet the answer is
    // incomplete and has to fail.
    QTest::newRow("body cut short") << QJsonObject{{"raw", body("HTTP/1.1 200 OK\r\nContent-Length: 40\r\n\r\n{\"result\":0}")}}
                                    << false << 0;
}

void TestNimbrelUpgrader::answers()
{
    QFETCH(QJsonObject, reply);
    QFETCH(bool, success);
    QFETCH(int, result);
    // The script has to be in place before the push. init() removes scripts before each row, so
    // none carries over.
    QVERIFY(camera().script(kRoute, reply, 1));
    const QString path = writeFile(m_dir, QStringLiteral("fw-answer.bin"), package(5000));
    NimbrelUpgrader upgrader;
    upgrader.setDeviceAddress(cameraAddress());
    QJsonDocument document;
    int code = 0;
    QString message;
    QCOMPARE(push(upgrader, path, &document, &code, &message), success);
    if (success) {
        QCOMPARE(document.object().value(QStringLiteral("result")).toInt(-99), result);
    } else {
        // Every unusable answer gives the same code and text, whatever was wrong with it. The code
        // is also that of the local failures, so only the message tells the two apart.
        QCOMPARE(code, -1);
        QCOMPARE(message, QStringLiteral("服务器返回错误响应"));
    }
}

void TestNimbrelUpgrader::refusedConnection()
{
    // The inner block closes the probe at its end. That leaves a port number that was free a
    // moment ago and has no listener, so the connection is refused at once instead of timing out.
    quint16 port = 0;
    {
        QTcpServer probe;
        QVERIFY(probe.listen(QHostAddress::LocalHost));
        port = probe.serverPort();
    }
    const QString path = writeFile(m_dir, QStringLiteral("fw-refused.bin"), package(10));
    NimbrelUpgrader upgrader;
    upgrader.setDeviceAddress(QStringLiteral("127.0.0.1:%1").arg(port));
    QJsonDocument document;
    int code = 0;
    QString message;
    QVERIFY(!push(upgrader, path, &document, &code, &message));
    // Socket errors keep their Qt code and are not turned into -1. ConnectionRefusedError is 0,
    // the same as the start value of code, so it is the message check below that shows a failure
    // was really reported.
    QCOMPARE(code, int(QAbstractSocket::ConnectionRefusedError));
    QVERIFY(!message.isEmpty());
}

TESSARA_TEST_MAIN(TestNimbrelUpgrader)
#include "test_nimbrel_upgrader.moc"
