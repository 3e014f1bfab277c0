// The local server on its real loopback port 1234 with the real waits: the
// stand-in answers there, and a server program that never answers holds the
// start for the full 15000 ms. CTest runs it in a network namespace of its
// own, so the port is this test's whatever listens on the machine's 1234.
#include "LocalServerSandbox.h"

#include "app/InstallRole.h"
#include "network/LocalServerManager.h"
#include "support/TestMain.h"

#include <QElapsedTimer>
#include <QHostAddress>
#include <QTcpServer>

using tessara::test::LocalServerSandbox;

class TestLocalServerDefaultPort : public QObject
{
    Q_OBJECT
private slots:
    void init()
    {
        QTcpServer probe;
        QVERIFY2(probe.listen(QHostAddress::LocalHost, 1234),
                 "127.0.0.1:1234 is held: the test runs outside a loopback of its own");
    }

    void standInAnswersOnTheDefaultPort()
    {
        LocalServerSandbox sandbox(1234);
        setLocalServerOptions(LocalServerOptions());  // the real port and waits
        QVERIFY(sandbox.installStandIn());

        QVERIFY(startLocalServer(sandbox.storageRoot(), true));
        QVERIFY(probeLocalServerHealth("http://127.0.0.1:1234/api/v1/system/health", QString(), 1000, true));
        QVERIFY(isServerInstallRole());
        QVERIFY(stopLocalServerProcesses());
    }

    void silentServerHoldsTheStartForTheFullWait()
    {
        LocalServerSandbox sandbox(1234);
        setLocalServerOptions(LocalServerOptions());
        QVERIFY(sandbox.installFixture());

        QElapsedTimer clock;
        clock.start();
        QTest::ignoreMessage(QtInfoMsg, "QuorServer did not become HTTP ready within 15000 ms");
        QVERIFY(!startLocalServer(sandbox.storageRoot(), true));
        QVERIFY2(clock.elapsed() >= 15000 && clock.elapsed() < 15000 + 1000 + 150 + 1000,
                 qPrintable(QString::number(clock.elapsed())));
        QVERIFY(!isServerInstallRole());
    }
};

TESSARA_TEST_MAIN(TestLocalServerDefaultPort)
#include "test_local_server_default_port.moc"
