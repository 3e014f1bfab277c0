/*
 * Checks, on the loopback interface alone, that a reachability probe reports one true or false
 * answer, and none once it is cancelled or its checker destroyed. Each test attaches a QSignalSpy
 * to the checker before it starts a probe, then lets the event loop run until the answer arrives
 * or a quiet period has passed. The targets are built on the spot: a listening server, a port that
 * was just released, or a listener whose queue is full. The proxy test changes settings of the
 * whole process.
 */
#include "network/NetworkChecker.h"

#include "support/TestMain.h"

#include <QElapsedTimer>
#include <QNetworkProxy>
#include <QNetworkProxyFactory>
#include <QSignalSpy>
#include <QTcpServer>
#include <QTcpSocket>

#include <memory>
#include <vector>

class TestNetworkChecker : public QObject
{
    Q_OBJECT
private slots:
    void listeningPortIsReachable();
    void closedPortIsNotReachable();
    void secondProbeCancelsFirst();
    void cancelAndDestroyAreSilent();
    void silentHostTimesOut();
    void probeDropsProxy();

private:
    static quint16 closedPort();
};

quint16 TestNetworkChecker::closedPort()
{
    QTcpServer server;
    // Port 0 lets the system choose a free port, whose number is read before the destructor closes
    // the server.
    server.listen(QHostAddress::LocalHost, 0);
    return server.serverPort();  // closed again when the server goes
}

void TestNetworkChecker::listeningPortIsReachable()
{
    QTcpServer server;
    QVERIFY(server.listen(QHostAddress::LocalHost, 0));
    NetworkChecker checker;
    QSignalSpy result(&checker, &NetworkChecker::onHostReachable);
    QElapsedTimer clock;
    clock.start();
    checker.checkHostReachable(QStringLiteral("127.0.0.1"), server.serverPort());
    QTRY_COMPARE(result.count(), 1);
    QCOMPARE(result.first().at(0).toBool(), true);
    // An answer sooner than the probe's time limit came from the connection, not from the timer.
    QVERIFY(clock.elapsed() < NetworkChecker::ProbeTimeoutMs);
    // The probe's connection reached the server and is closed again at once.
    QTRY_VERIFY(server.hasPendingConnections());
    std::unique_ptr<QTcpSocket> accepted(server.nextPendingConnection());
    // The peer may already have hung up, and waitForDisconnected() fails on an unconnected socket,
    // so only a live one is waited for.
    if (accepted->state() == QAbstractSocket::ConnectedState)
        QVERIFY(accepted->waitForDisconnected(1000));
    QCOMPARE(accepted->bytesAvailable(), qint64(0));
}

void TestNetworkChecker::closedPortIsNotReachable()
{
    NetworkChecker checker;
    QSignalSpy result(&checker, &NetworkChecker::onHostReachable);
    // QTest fails the test if this exact warning does not arrive, so text and code are both part
    // of the check.
    QTest::ignoreMessage(QtWarningMsg,
                         "NetworkChecker::onErrorOccurred - \"Connection refused - 目标主机拒绝连接，可能端口未开放或服务未运行\" "
                         "Error code: 0");
    checker.checkHostReachable(QStringLiteral("127.0.0.1"), closedPort());
    QTRY_COMPARE(result.count(), 1);
    QCOMPARE(result.first().at(0).toBool(), false);
    // Leaves time for a second, unwanted signal about the same failure.
    QTest::qWait(50);
    QCOMPARE(result.count(), 1);
}

void TestNetworkChecker::secondProbeCancelsFirst()
{
    QTcpServer server;
    QVERIFY(server.listen(QHostAddress::LocalHost, 0));
    NetworkChecker checker;
    QSignalSpy result(&checker, &NetworkChecker::onHostReachable);
    // The first would fail (refused); only the second one's answer arrives.
    checker.checkHostReachable(QStringLiteral("127.0.0.1"), closedPort());
    // No event loop runs between the two calls, so the first probe has had no chance to report.
    checker.checkHostReachable(QStringLiteral("127.0.0.1"), server.serverPort());
    QTRY_COMPARE(result.count(), 1);
    QCOMPARE(result.first().at(0).toBool(), true);
    QTest::qWait(100);
    QCOMPARE(result.count(), 1);
}

void TestNetworkChecker::cancelAndDestroyAreSilent()
{
    QTcpServer server;
    QVERIFY(server.listen(QHostAddress::LocalHost, 0));
    // A raw pointer, because the checker has to die in the middle of the test while the spy lives
    // on.
    auto* checker = new NetworkChecker;
    QSignalSpy result(checker, &NetworkChecker::onHostReachable);
    checker->checkHostReachable(QStringLiteral("127.0.0.1"), server.serverPort());
    checker->cancelInFlight();
    checker->cancelInFlight();  // nothing in flight: no effect
    QTest::qWait(100);
    QCOMPARE(result.count(), 0);

    checker->checkHostReachable(QStringLiteral("127.0.0.1"), closedPort());
    delete checker;
    QTest::qWait(100);
    QCOMPARE(result.count(), 0);
}

void TestNetworkChecker::silentHostTimesOut()
{
    // A listener that never accepts, with its one-place backlog already full:
    // the kernel drops further connection attempts without an answer.
    QTcpServer server;
    server.setListenBacklogSize(0);
    QVERIFY(server.listen(QHostAddress::LocalHost, 0));
    server.pauseAccepting();
    std::vector<std::unique_ptr<QTcpSocket>> fillers;
    for (int i = 0; i < 4; ++i) {
        fillers.push_back(std::make_unique<QTcpSocket>());
        fillers.back()->connectToHost(QHostAddress::LocalHost, server.serverPort());
    }
    QTest::qWait(200);
    bool backlogFull = false;
    // One filler still unconnected shows that the kernel has stopped answering; with all four
    // connected the timeout could not be tested.
    for (const auto& filler : fillers)
        backlogFull = backlogFull || filler->state() != QAbstractSocket::ConnectedState;
    QVERIFY2(backlogFull, "This kernel answers every connection attempt; no silent host can be made on loopback");

    NetworkChecker checker;
    checker.setProbeTimeout(300);
    QSignalSpy result(&checker, &NetworkChecker::onHostReachable);
    QElapsedTimer clock;
    clock.start();
    checker.checkHostReachable(QStringLiteral("127.0.0.1"), server.serverPort());
    QTRY_COMPARE_WITH_TIMEOUT(result.count(), 1, 3000);
    QCOMPARE(result.first().at(0).toBool(), false);
    // Allows the timer to fire up to 10 ms ahead of the 300 ms limit; an earlier false would come
    // from an error rather than the timeout.
    QVERIFY2(clock.elapsed() >= 290, qPrintable(QString::number(clock.elapsed())));
}

void TestNetworkChecker::probeDropsProxy()
{
    const quint16 port = closedPort();
    QNetworkProxy::setApplicationProxy(QNetworkProxy(QNetworkProxy::HttpProxy, QStringLiteral("127.0.0.1"), 3128));
    QNetworkProxyFactory::setUseSystemConfiguration(true);
    NetworkChecker checker;
    QSignalSpy result(&checker, &NetworkChecker::onHostReachable);
    checker.checkHostReachable(QStringLiteral("127.0.0.1"), port);
    // Checked before the event loop runs again: the proxy is dropped inside the call itself.
    QCOMPARE(QNetworkProxy::applicationProxy().type(), QNetworkProxy::NoProxy);
    QVERIFY(!QNetworkProxyFactory::usesSystemConfiguration());
    QTRY_COMPARE(result.count(), 1);
    // Nothing restores the earlier settings.
    QCOMPARE(QNetworkProxy::applicationProxy().type(), QNetworkProxy::NoProxy);
}

TESSARA_TEST_MAIN(TestNetworkChecker)
#include "test_network_checker.moc"
