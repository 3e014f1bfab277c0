#include "app/WindowActivation.h"
#include "app/utils/SharedMemoryManager.h"
#include "support/TestMain.h"

#include <QDialog>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLocalServer>
#include <QLocalSocket>
#include <QSignalSpy>
#include <QUuid>
#include <QWidget>

#include <memory>

#include <cstring>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

namespace {
std::unique_ptr<QWidget> makeWindow(int role, Qt::WindowFlags flags = {})
{
    auto widget = std::make_unique<QWidget>(nullptr, flags);
    if (role)
        widget->setProperty(kApplicationWindowRoleProperty, role);
    widget->resize(200, 100);
    return widget;
}

void sendRaw(const QString& name, const QByteArray& bytes)
{
    QLocalSocket socket;
    socket.connectToServer(name);
    QVERIFY(socket.waitForConnected(1000));
    socket.write(bytes);
    QVERIFY(socket.waitForBytesWritten(1000));
    socket.disconnectFromServer();
}
}  // namespace

class TestSingleInstance : public QObject
{
    Q_OBJECT
    QString m_name;

private slots:
    void init()
    {
        m_name = QStringLiteral("Tessara_Instance_test_") + QUuid::createUuid().toString(QUuid::Id128);
        utils::SharedMemoryManager::instance().setServerName(m_name);
    }
    void cleanup() { utils::SharedMemoryManager::instance().release(); }

    void sharedNameHeldByAnotherAccount()
    {
        // Another account runs the program (or crashed while running it):
        // the shared name in the temporary folder is taken by something this
        // account can neither reach nor remove.
        const QString shared = QDir(QDir::tempPath()).filePath(QStringLiteral("Tessara_Instance"));
        QVERIFY(QDir().mkpath(shared + QStringLiteral("/held")));
        auto& manager = utils::SharedMemoryManager::instance();
        manager.setServerName(utils::SharedMemoryManager::defaultServerName());
        QVERIFY(manager.tryBecomePrimary());
        QVERIFY(manager.isListening());
        QVERIFY(QFileInfo(shared).isDir());
        // A second start by this account still activates this one.
        QSignalSpy activation(&manager, &utils::SharedMemoryManager::activationRequested);
        manager.sendToPrimary("activate");
        QTRY_COMPARE(activation.count(), 1);
        manager.release();
        QVERIFY(QDir(shared).removeRecursively());
    }

    void firstInstanceListensSecondForwards()
    {
        auto& manager = utils::SharedMemoryManager::instance();
        QVERIFY(manager.tryBecomePrimary());
        QVERIFY(manager.isListening());
        QSignalSpy activation(&manager, &utils::SharedMemoryManager::activationRequested);

        // A second instance finds the first one and is refused the name.
        QLocalSocket probe;
        probe.connectToServer(m_name);
        QVERIFY(probe.waitForConnected(1000));
        probe.disconnectFromServer();

        manager.sendToPrimary("activate");
        QTRY_COMPARE(activation.count(), 1);
    }

    void onlyTheExactWordActivates_data()
    {
        QTest::addColumn<QByteArray>("message");
        QTest::addColumn<int>("activations");
        QTest::newRow("activate") << QByteArray("activate") << 1;
        QTest::newRow("line break") << QByteArray("activate\n") << 0;
        QTest::newRow("capitals") << QByteArray("ACTIVATE") << 0;
        QTest::newRow("other") << QByteArray("tessara://open") << 0;
    }
    void onlyTheExactWordActivates()
    {
        QFETCH(QByteArray, message);
        QFETCH(int, activations);
        auto& manager = utils::SharedMemoryManager::instance();
        QVERIFY(manager.tryBecomePrimary());
        QSignalSpy activation(&manager, &utils::SharedMemoryManager::activationRequested);
        sendRaw(m_name, message);
        // A marker message afterwards proves the first one was handled.
        sendRaw(m_name, "activate");
        QTRY_COMPARE(activation.count(), activations + 1);
    }

    void staleSocketIsRemovedAndListenRetried()
    {
        // A primary that died leaves its socket file behind: nobody answers
        // on it, and a plain listen fails until it is removed.
        const QString path = QDir::tempPath() + "/" + m_name;
        const int fd = ::socket(AF_UNIX, SOCK_STREAM, 0);
        QVERIFY(fd >= 0);
        sockaddr_un address{};
        address.sun_family = AF_UNIX;
        const QByteArray encoded = QFile::encodeName(path);
        QVERIFY(size_t(encoded.size()) < sizeof(address.sun_path));
        std::memcpy(address.sun_path, encoded.constData(), size_t(encoded.size()));
        QCOMPARE(::bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof(address)), 0);
        ::close(fd);
        QVERIFY(QFile::exists(path));

        auto& manager = utils::SharedMemoryManager::instance();
        QVERIFY(manager.tryBecomePrimary());
        QSignalSpy activation(&manager, &utils::SharedMemoryManager::activationRequested);
        manager.sendToPrimary("activate");
        QTRY_COMPARE(activation.count(), 1);
    }

    void releaseStopsListening()
    {
        auto& manager = utils::SharedMemoryManager::instance();
        QVERIFY(manager.tryBecomePrimary());
        manager.release();
        QVERIFY(!manager.isListening());
        QLocalSocket socket;
        socket.connectToServer(m_name);
        QVERIFY(!socket.waitForConnected(200));
        // Nothing listens: sending is silent and quick.
        manager.sendToPrimary("activate");
        QVERIFY(manager.tryBecomePrimary());
    }

    void targetChoice()
    {
        auto login = makeWindow(1);
        auto main = makeWindow(2);
        auto screen = makeWindow(3);
        auto plain = makeWindow(0);
        const QList<QWidget*> all{screen.get(), plain.get(), login.get(), main.get()};

        QCOMPARE(pickActivationTarget(nullptr, all), nullptr);  // nothing visible
        screen->show();
        QCOMPARE(pickActivationTarget(nullptr, all), nullptr);  // the patient screen never
        login->show();
        QCOMPARE(pickActivationTarget(nullptr, all), login.get());
        main->show();
        QCOMPARE(pickActivationTarget(nullptr, all), main.get());

        QDialog dialog;
        dialog.setWindowModality(Qt::ApplicationModal);
        dialog.show();
        QList<QWidget*> withDialog = all;
        withDialog.append(&dialog);
        QCOMPARE(pickActivationTarget(nullptr, withDialog), &dialog);
        QCOMPARE(pickActivationTarget(&dialog, all), &dialog);
        dialog.hide();
        QCOMPARE(pickActivationTarget(&dialog, withDialog), main.get());

        QVERIFY(!bringWindowToFront(screen.get()));
        QVERIFY(!bringWindowToFront(nullptr));
        main->showMinimized();
        QVERIFY(bringWindowToFront(main.get()));
        QVERIFY(!main->isMinimized());
    }

    void candidates_data()
    {
        QTest::addColumn<int>("flags");
        QTest::addColumn<bool>("candidate");
        QTest::newRow("window") << int(Qt::Window) << true;
        QTest::newRow("tool") << int(Qt::Tool) << false;
        QTest::newRow("popup") << int(Qt::Popup) << false;
        QTest::newRow("tooltip") << int(Qt::ToolTip) << false;
        QTest::newRow("no focus") << int(Qt::Window | Qt::WindowDoesNotAcceptFocus) << false;
    }
    void candidates()
    {
        QFETCH(int, flags);
        QFETCH(bool, candidate);
        auto widget = makeWindow(2, Qt::WindowFlags(flags));
        QVERIFY(!isActivationCandidate(widget.get()));  // hidden
        widget->show();
        QCOMPARE(isActivationCandidate(widget.get()), candidate);
        QCOMPARE(windowRoleOf(widget.get()), 2);
    }
};

TESSARA_TEST_MAIN(TestSingleInstance)
#include "test_single_instance.moc"
