// The tests' log capture sees messages from every thread: a worker's message
// logged while another thread logs must not be lost.
#include "support/LogCapture.h"

#include <QThread>
#include <QtTest>

#include <memory>
#include <vector>

class TestLogCapture : public QObject
{
    Q_OBJECT
private slots:
    void messagesFromManyThreadsAreAllKept()
    {
        constexpr int kThreads = 8;
        constexpr int kEach = 2000;
        // The capture hands each message on to the handler before it: make
        // that one silent, so the lines do not reach the terminal.
        const QtMessageHandler original = qInstallMessageHandler([](QtMsgType, const QMessageLogContext&, const QString&) {});
        auto log = std::make_unique<tessara::test::LogCapture>();
        std::vector<std::unique_ptr<QThread>> threads;
        for (int t = 0; t < kThreads; ++t) {
            threads.emplace_back(QThread::create([t] {
                for (int i = 0; i < kEach; ++i)
                    qDebug("worker %d line %d", t, i);
            }));
        }
        for (auto& thread : threads)
            thread->start();
        for (auto& thread : threads)
            QVERIFY(thread->wait(30000));
        const qsizetype all = log->containing(QtDebugMsg, QStringLiteral("worker ")).size();
        const int third = log->count(QStringLiteral("worker 3 line "));
        log.reset();
        qInstallMessageHandler(original);
        QCOMPARE(all, qsizetype(kThreads * kEach));
        QCOMPARE(third, kEach);
    }
};

QTEST_GUILESS_MAIN(TestLogCapture)
#include "test_log_capture.moc"
