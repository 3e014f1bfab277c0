// The phone's connection breaking while the PC writes to it. A failing write
// aborts the socket, and its disconnection forgets the client and its framed
// session at once, inside the write: nothing of that connection may be used
// afterwards. Built with the address sanitizer (the proxy's sources compiled
// into the test), so a use of freed session state fails it.

#include "usbproxy/HttpHandler.h"
#include "usbproxy/ProxyServer.h"

#include "LegacyPhone.h"
#include "support/ScriptedHttpServer.h"
#include "support/TestMain.h"

#include <QJsonArray>
#include <QSignalSpy>
#include <QTcpSocket>

#include <csignal>
#include <sys/socket.h>
#include <unistd.h>

using tessara::test::framedMessage;
using tessara::test::LegacyPhone;
using tessara::test::PhoneFrame;
using tessara::test::RecordedRequest;
using tessara::test::requestFrame;
using tessara::test::ScriptedHttpServer;
using tessara::test::ScriptedReply;

namespace {

const QString kNonce = QStringLiteral("phone-nonce-reset");

bool establish(LegacyPhone& phone)
{
    phone.send(framedMessage("hello", 0,
                             {{"nonce", kNonce}, {"version", 1}, {"features", QJsonArray{"framed-upload-1"}}}));
    if (phone.next().type() != QLatin1String("hello_ack"))
        return false;
    phone.send(framedMessage("hello_confirm", 0, {{"nonce", kNonce}}));
    return phone.next().type() == QLatin1String("ack");
}

// The PC's end of the phone connection can no longer be written: the next
// write fails as on a connection the phone has reset. The phone's end is
// held open meanwhile (a second descriptor), so that the PC hears nothing
// of it before it writes.
class BrokenConnection
{
public:
    bool breakPcSide(ProxyServer& proxy, LegacyPhone& phone)
    {
        const QList<QTcpSocket*> sockets = proxy.findChildren<QTcpSocket*>();
        if (sockets.size() != 1)
            return false;
        m_phoneEnd = ::dup(int(phone.socket().socketDescriptor()));
        return m_phoneEnd >= 0 && ::shutdown(int(sockets.first()->socketDescriptor()), SHUT_WR) == 0;
    }
    ~BrokenConnection()
    {
        if (m_phoneEnd >= 0)
            ::close(m_phoneEnd);
    }

private:
    int m_phoneEnd = -1;
};

struct Rig
{
    ScriptedHttpServer server;
    HttpHandler handler;
    ProxyServer proxy;
    LegacyPhone phone;

    // The local server answers with `first`, then holds the rest of the
    // body (its end is the connection's close) until sendNextPart.
    bool up(const QByteArray& first, bool framed)
    {
        server.setHandler([first](const RecordedRequest&) {
            ScriptedReply reply;
            reply.mode = ScriptedReply::InParts;
            reply.omitContentLength = true;
            reply.parts = {first, QByteArray()};
            return reply;
        });
        if (!server.listen())
            return false;
        handler.setServerUrl(server.origin());
        proxy.setHttpHandler(&handler);
        return proxy.start(0) && phone.connectTo(proxy.port()) && phone.waitForHeartbeat()
               && (!framed || establish(phone));
    }
};

}  // namespace

class TestProxyReset : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase()
    {
        // A write to a broken connection must fail, not end the process.
        std::signal(SIGPIPE, SIG_IGN);
    }

    void framedEndOnBrokenConnection()
    {
        Rig rig;
        const QByteArray first(4096, 'd');
        QVERIFY(rig.up(first, true));
        QSignalSpy gone(&rig.proxy, &ProxyServer::clientDisconnected);
        rig.phone.send(requestFrame(40, "GET", "/film", {}, {}, QJsonObject{{"framedResponse", true}}));
        QCOMPARE(rig.phone.next(15000).type(), QStringLiteral("begin"));
        rig.phone.send(framedMessage("credit", 40,
                                     {{"direction", "response"}, {"nonce", kNonce}, {"limitOffset", "262144"}}));
        const PhoneFrame data = rig.phone.next(15000);
        QCOMPARE(data.type(), QStringLiteral("data"));
        QCOMPARE(data.body, first);

        // The last data has gone out; the end is written to a connection
        // that breaks under it.
        BrokenConnection broken;
        QVERIFY(broken.breakPcSide(rig.proxy, rig.phone));
        QVERIFY(rig.server.sendNextPart());
        QTRY_COMPARE(gone.count(), 1);
        QTRY_COMPARE(rig.handler.pendingCount(), 0);
        // The proxy goes on serving the next phone.
        LegacyPhone next;
        QVERIFY(next.connectTo(rig.proxy.port()));
        QVERIFY(next.waitForHeartbeat());
        QVERIFY(establish(next));
    }

    void legacyResponseOnBrokenConnection()
    {
        Rig rig;
        QVERIFY(rig.up(QByteArray("partial"), false));
        QSignalSpy gone(&rig.proxy, &ProxyServer::clientDisconnected);
        QSignalSpy sent(&rig.proxy, &ProxyServer::responseSent);
        QSignalSpy reached(&rig.server, &ScriptedHttpServer::requestReceived);
        rig.phone.send(requestFrame(41, "GET", "/record"));
        QTRY_COMPARE(reached.count(), 1);
        // Whatever of the answer the PC passes on before the end is sent.
        QTest::qWait(300);
        const qsizetype before = sent.count();

        BrokenConnection broken;
        QVERIFY(broken.breakPcSide(rig.proxy, rig.phone));
        QVERIFY(rig.server.sendNextPart());
        QTRY_COMPARE(gone.count(), 1);
        QTRY_COMPARE(rig.handler.pendingCount(), 0);
        QTest::qWait(100);
        // The end never reached the phone: it is no response sent.
        QCOMPARE(sent.count(), before);
    }
};

TESSARA_TEST_MAIN(TestProxyReset)
#include "test_proxy_reset.moc"
