/*
 * Takes one process-wide SharedMemoryManager through the starts of a first and a second instance:
 * claiming a name, listening on a local socket, passing on the word "activate", and starting
 * without the guard when no usable name exists. Both instances live in this one process, so a
 * message comes back as activationRequested only once the event loop runs, which is why those
 * counts use QTRY_COMPARE. The manager outlives the tests; init gives it a fresh name and cleanup
 * releases it. The last two tests use no socket and check which window an activation picks and
 * raises.
 */
#include "app/WindowActivation.h"
#include "app/AppConstants.h"
#include "app/utils/SharedMemoryManager.h"
#include "support/TestMain.h"
#include "support/TestProfile.h"

#include <QCryptographicHash>
#include <QDialog>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLocalServer>
#include <QLocalSocket>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QUuid>
#include <QWidget>

#include <memory>

#include <cstring>
#include <pwd.h>
#include <sys/stat.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

namespace {
// The widget has no parent, so it is a top-level window, and it starts hidden until the test shows
// it. Role 0 leaves the property unset, which gives a window without a role.
std::unique_ptr<QWidget> makeWindow(int role, Qt::WindowFlags flags = {})
{
    auto widget = std::make_unique<QWidget>(nullptr, flags);
    if (role)
        widget->setProperty(kApplicationWindowRoleProperty, role);
    widget->resize(200, 100);
    return widget;
}

// Plays a second instance without going through the manager, so any bytes can be sent. The
// connection succeeds before the manager's event loop has run, because a listening Unix socket
// queues it. A failed QVERIFY leaves only this helper; the calling test goes on, though it is
// already marked as failed.
void sendRaw(const QString& name, const QByteArray& bytes)
{
    QLocalSocket socket;
    socket.connectToServer(name);
    QVERIFY(socket.waitForConnected(1000));
    socket.write(bytes);
    // The bytes have to be handed over before the socket goes out of scope.
    QVERIFY(socket.waitForBytesWritten(1000));
    socket.disconnectFromServer();
}

// The session has no runtime folder (su, some kiosk set-ups) while the
// object lives.
class NoRuntimeFolder
{
public:
    NoRuntimeFolder()
        : m_saved(qgetenv("XDG_RUNTIME_DIR"))
    {
        // The old value is already in m_saved here, since the initialiser list runs before the
        // body.
        qunsetenv("XDG_RUNTIME_DIR");
    }
    ~NoRuntimeFolder() { qputenv("XDG_RUNTIME_DIR", m_saved); }

private:
    QByteArray m_saved;
};

// An environment variable with another value while the object lives.
class ScopedVariable
{
public:
    ScopedVariable(const char* name, const QString& value)
        : m_name(name)
        , m_saved(qgetenv(name))
        , m_wasSet(qEnvironmentVariableIsSet(name))
    {
        qputenv(name, QFile::encodeName(value));
    }
    // qgetenv returns an empty array both for an unset and for an empty variable, so m_wasSet
    // decides whether the old value is put back or the variable removed.
    ~ScopedVariable()
    {
        if (m_wasSet)
            qputenv(m_name, m_saved);
        else
            qunsetenv(m_name);
    }

private:
    // Only the pointer is kept, so the name must outlive the object; the callers pass string
    // literals.
    const char* m_name;
    QByteArray m_saved;
    bool m_wasSet;
};

// A folder path below the test's profile that is `length` bytes long.
QString pathOfLength(const QString& under, int length)
{
    // Counts characters, which equal bytes as long as the path is ASCII. With a 20-character
    // `under` and length 110, the first folder makes 42, ten times "/deeper" makes 112, and the
    // cut gives 110. Whatever is added lies below a-deep-account-folder, so removing that one
    // folder clears the whole chain.
    QString path = under + QStringLiteral("/a-deep-account-folder");
    while (path.size() < length)
        path += QStringLiteral("/deeper");
    return path.left(length);
}

// The mode bits of an entry itself (links are not followed); -1 when absent.
int modeOf(const QString& path)
{
    struct stat info{};
    if (::lstat(QFile::encodeName(path).constData(), &info) != 0)
        return -1;
    // The mask keeps the set-user, set-group and sticky bits too, so a comparison with 0700 also
    // fails when one of those is set.
    return int(info.st_mode & 07777);
}

// Listens on a socket path the way another account's program would.
bool listenAt(QLocalServer& server, const QString& path)
{
    // A socket file left at the path would make listen() fail, and the access option has to be set
    // before listen() to count.
    QLocalServer::removeServer(path);
    server.setSocketOptions(QLocalServer::WorldAccessOption);
    return server.listen(path);
}

// What another account can make in the shared temporary folder: the
// folder Qt names as the runtime folder when the session has none, and
// the name this account's instance took there.
QString sharedRuntimeFolder()
{
    // This has to equal the name Qt builds for itself, otherwise what the test puts there is in
    // nobody's way. getpwuid() returns null when the user has no entry, hence the fallback.
    const passwd* account = ::getpwuid(::geteuid());
    return QDir::tempPath() + QStringLiteral("/runtime-") +
           QString::fromLocal8Bit(account ? account->pw_name : "unknown");
}

QString sharedTemporaryName()
{
    const QByteArray home = QDir::homePath().toUtf8();
    // The SHA-256 digest is 32 bytes, or 64 hex digits, of which the first 16 are kept. The name
    // depends on the home path alone, so it is the same at every start with that home.
    return QDir::tempPath() + QLatin1Char('/') + AppConstants::kSingleInstanceServerName + QLatin1Char('_') +
           QString::fromLatin1(QCryptographicHash::hash(home, QCryptographicHash::Sha256).toHex().left(16));
}
}  // namespace

class TestSingleInstance : public QObject
{
    Q_OBJECT
    QString m_name;

private slots:
    // The name has no slash, so Qt puts its socket in the temporary folder;
    // staleSocketIsRemovedAndListenRetried relies on that. It is 22 + 32 = 54 characters long,
    // short enough for a socket address. Tests about the default name replace it with
    // setServerName.
    void init()
    {
        m_name = QStringLiteral("Tessara_Instance_test_") + QUuid::createUuid().toString(QUuid::Id128);
        utils::SharedMemoryManager::instance().setServerName(m_name);
    }
    // Runs after a failed check as well, so a listening server does not reach the next test. Tests
    // that have already released come through here a second time.
    void cleanup() { utils::SharedMemoryManager::instance().release(); }

    void sharedNameHeldByAnotherAccount()
    {
        // Another account runs the program (or crashed while running it):
        // the shared name in the temporary folder is taken by something this
        // account can neither reach nor remove.
        const QString shared = QDir(QDir::tempPath()).filePath(QStringLiteral("Tessara_Instance"));
        // The inner folder matters: a folder that is not empty can be removed neither as a file
        // nor by a plain rmdir, so the name stays taken even for root.
        QVERIFY(QDir().mkpath(shared + QStringLiteral("/held")));
        auto& manager = utils::SharedMemoryManager::instance();
        manager.setServerName(utils::SharedMemoryManager::defaultServerName());
        QVERIFY(manager.tryBecomePrimary());
        QVERIFY(manager.isListening());
        // The start must have gone round the obstacle, not cleared it away.
        QVERIFY(QFileInfo(shared).isDir());
        // A second start by this account still activates this one.
        QSignalSpy activation(&manager, &utils::SharedMemoryManager::activationRequested);
        manager.sendToPrimary("activate");
        QTRY_COMPARE(activation.count(), 1);
        manager.release();
        QVERIFY(QDir(shared).removeRecursively());
    }

    void nameStaysPrivateWithoutRuntimeFolder_data()
    {
        QTest::addColumn<QString>("planted");
        QTest::newRow("nothing planted") << QString();
        QTest::newRow("shared names held by a listener") << QStringLiteral("listener");
        QTest::newRow("shared names taken by files") << QStringLiteral("files");
        QTest::newRow("own folder open to others") << QStringLiteral("wide mode");
    }
    void nameStaysPrivateWithoutRuntimeFolder()
    {
        QFETCH(QString, planted);
        // Declared before the first question about a folder or name, so the variable is gone for
        // all of them, and it returns when the row ends, even on a failed check.
        const NoRuntimeFolder noRuntime;
        const QString folder = utils::SharedMemoryManager::privateFolder();
        QVERIFY(!folder.isEmpty());
        // Each row starts without the folder, so the mode left by an earlier row cannot decide
        // this one. Removing a folder that does not exist counts as success.
        QVERIFY(QDir(folder).removeRecursively());

        // Another account got there first: Qt's stand-in runtime folder is
        // not this account's, and the name in the temporary folder answers.
        QLocalServer planter;
        const QString runtimeStandIn = sharedRuntimeFolder();
        const QString sharedName = sharedTemporaryName();
        if (planted == QLatin1String("listener") || planted == QLatin1String("files")) {
            // A plain file now stands where Qt expects a folder, so no socket can be created below
            // it.
            QVERIFY(QDir(runtimeStandIn).removeRecursively());
            QFile runtimeFile(runtimeStandIn);
            QVERIFY(runtimeFile.open(QIODevice::WriteOnly));
            runtimeFile.close();
        }
        if (planted == QLatin1String("listener"))
            QVERIFY(listenAt(planter, sharedName));
        if (planted == QLatin1String("files")) {
            QFile nameFile(sharedName);
            QVERIFY(nameFile.open(QIODevice::WriteOnly));
            nameFile.close();
        }
        if (planted == QLatin1String("wide mode")) {
            QVERIFY(QDir().mkpath(folder));
            // Qt spends one hex digit on each class (owner, user, group, other), so 0x7777 comes
            // out as the octal mode 0777, as the next line confirms.
            QVERIFY(QFile::setPermissions(folder, QFileDevice::Permissions(0x7777)));
            QCOMPARE(modeOf(folder), 0777);
        }

        // The start goes on as the first instance, whatever was planted.
        const QString name = utils::SharedMemoryManager::defaultServerName();
        auto& manager = utils::SharedMemoryManager::instance();
        manager.setServerName(name);
        QVERIFY(manager.tryBecomePrimary());
        QVERIFY(manager.isListening());
        // The name is a full path, and its socket sits directly in the private folder.
        QCOMPARE(QFileInfo(name).absolutePath(), QDir(folder).absolutePath());
        // In the "wide mode" row the folder began as 0777, so the rights of group and others must
        // have been gone by now.
        QCOMPARE(modeOf(folder), 0700);
        QCOMPARE(QFileInfo(folder).ownerId(), uint(::geteuid()));
        QVERIFY(QFileInfo::exists(name));

        // A second start of the same account finds this one by the same name.
        QSignalSpy activation(&manager, &utils::SharedMemoryManager::activationRequested);
        // The name is asked for again instead of reusing `name`: a second process has to arrive at
        // the same path by itself, while the first one is listening.
        sendRaw(utils::SharedMemoryManager::defaultServerName(), "activate");
        QTRY_COMPARE(activation.count(), 1);
        manager.release();
        planter.close();
        // What lies here depends on the row: a file goes with the first call, a folder with the
        // second, and each call leaves the other kind alone.
        QFile::remove(runtimeStandIn);
        QVERIFY(QDir(runtimeStandIn).removeRecursively());
        QFile::remove(sharedName);
    }

    void privateFolderNotTheAccountsIsRefused_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::newRow("a link to another folder") << QStringLiteral("link");
        QTest::newRow("a file") << QStringLiteral("file");
        QTest::newRow("another account's folder") << QStringLiteral("other owner");
    }
    void privateFolderNotTheAccountsIsRefused()
    {
        QFETCH(QString, kind);
        const NoRuntimeFolder noRuntime;
        const QString folder = utils::SharedMemoryManager::privateFolder();
        QVERIFY(!folder.isEmpty());
        // The order matters for a link: it has to go first, because removeRecursively would follow
        // it and empty the folder it points to. On a real folder QFile::remove simply fails.
        QFile::remove(folder);
        QVERIFY(QDir(folder).removeRecursively());
        // Only the parent is made; the entry itself is left for the row to create in its own kind.
        QVERIFY(QDir().mkpath(QFileInfo(folder).absolutePath()));
        QTemporaryDir elsewhere;
        QVERIFY(elsewhere.isValid());
        if (kind == QLatin1String("link")) {
            QVERIFY(QFile::link(elsewhere.path(), folder));
        } else if (kind == QLatin1String("file")) {
            QFile file(folder);
            QVERIFY(file.open(QIODevice::WriteOnly));
        } else {
            QVERIFY(QDir().mkpath(folder));
            // The folder is open to everyone, so a refusal in this row comes from the owner and
            // not from missing access. Giving it away needs root; without it the chown check fails
            // the row.
            QVERIFY(QFile::setPermissions(folder, QFileDevice::Permissions(0x7777)));
            // The suite runs as root, which may give the folder away.
            QCOMPARE(::chown(QFile::encodeName(folder).constData(), 65534, 65534), 0);
        }

        // No name that others could reach: the start goes on without the
        // guard instead of using it or ending.
        QCOMPARE(utils::SharedMemoryManager::defaultServerName(), QString());
        auto& manager = utils::SharedMemoryManager::instance();
        manager.setServerName(utils::SharedMemoryManager::defaultServerName());
        // True here means that the start may go on, not that the name was won; only isListening()
        // tells the two apart.
        QVERIFY(manager.tryBecomePrimary());
        QVERIFY(!manager.isListening());
        // Nothing may have been created through the link.
        if (kind == QLatin1String("link"))
            QVERIFY(QDir(elsewhere.path()).isEmpty());
        // Another owner's folder is neither narrowed to 0700 nor written to, in contrast to the
        // account's own folder in the test above.
        if (kind == QLatin1String("other owner")) {
            QCOMPARE(modeOf(folder), 0777);
            QVERIFY(QDir(folder).isEmpty());
        }
        QFile::remove(folder);
        QVERIFY(QDir(folder).removeRecursively());
    }

    // A deep home (or runtime) folder makes the usual socket path longer
    // than a socket address holds: the name moves to a short folder of the
    // account's own, where a second start finds the first.
    void longFoldersGiveAShortName_data()
    {
        QTest::addColumn<bool>("withRuntimeFolder");
        QTest::newRow("data folder, no runtime folder") << false;
        QTest::newRow("runtime folder") << true;
    }
    void longFoldersGiveAShortName()
    {
        QFETCH(bool, withRuntimeFolder);
        // At 110 bytes the folder alone is longer than the 108 bytes Linux has for a socket path,
        // before any file name is added.
        const QString deep = pathOfLength(tessara::test::profileRoot(), 110);
        QVERIFY(QDir().mkpath(deep));
        // A runtime folder is meant to be open to its owner only, so mode 0700 leaves the length
        // as the one thing wrong with it.
        QVERIFY(QFile::setPermissions(deep, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner));
        const ScopedVariable data("XDG_DATA_HOME", deep);
        // An empty QString leaves the variable set but empty, which stands for a session without a
        // runtime folder.
        const ScopedVariable runtime("XDG_RUNTIME_DIR", withRuntimeFolder ? deep : QString());

        const QString name = utils::SharedMemoryManager::defaultServerName();
        // Strictly less, to leave a byte for the closing zero: 107 bytes at most in a field of
        // 108. The encoded bytes are counted, not the characters.
        QVERIFY2(QFile::encodeName(name).size() < qsizetype(sizeof(sockaddr_un::sun_path)), qPrintable(name));
        const QString folder = QFileInfo(name).absolutePath();
        // The user id keeps accounts apart in the shared temporary folder; for root the folder is
        // tessara-0.
        QCOMPARE(folder, QDir(QDir::tempPath()).filePath(QStringLiteral("tessara-%1").arg(::geteuid())));
        QCOMPARE(modeOf(folder), 0700);
        QCOMPARE(QFileInfo(folder).ownerId(), uint(::geteuid()));

        auto& manager = utils::SharedMemoryManager::instance();
        manager.setServerName(name);
        QVERIFY(manager.tryBecomePrimary());
        QVERIFY(manager.isListening());
        QSignalSpy activation(&manager, &utils::SharedMemoryManager::activationRequested);
        sendRaw(utils::SharedMemoryManager::defaultServerName(), "activate");
        QTRY_COMPARE(activation.count(), 1);
        manager.release();
        QVERIFY(QDir(folder).removeRecursively());
        QVERIFY(QDir(tessara::test::profileRoot() + QStringLiteral("/a-deep-account-folder")).removeRecursively());
    }

    // A name nobody answers on and that cannot be listened on is no first
    // instance: the start goes on, unguarded.
    void nameThatCannotBeListenedOnStartsUnguarded_data()
    {
        QTest::addColumn<QString>("folder");
        QTest::addColumn<bool>("folderExists");
        // 120 bytes of folder and 17 of "/Tessara_Instance" make 137, too many for a socket
        // address although the folder exists. The other row has a short path and no folder.
        QTest::newRow("too long for a socket") << pathOfLength(QDir::tempPath(), 120) << true;
        QTest::newRow("folder missing") << QDir::tempPath() + QStringLiteral("/no-such-folder") << false;
    }
    void nameThatCannotBeListenedOnStartsUnguarded()
    {
        QFETCH(QString, folder);
        QFETCH(bool, folderExists);
        if (folderExists)
            QVERIFY(QDir().mkpath(folder));
        const QString name = folder + QStringLiteral("/Tessara_Instance");
        auto& manager = utils::SharedMemoryManager::instance();
        manager.setServerName(name);
        QVERIFY(manager.tryBecomePrimary());
        QVERIFY(!manager.isListening());
        manager.release();
        // A failed listen must not leave a file under the name.
        QVERIFY(!QFileInfo::exists(name));
        if (folderExists)
            QVERIFY(QDir(QDir::tempPath() + QStringLiteral("/a-deep-account-folder")).removeRecursively());
    }

    void firstInstanceListensSecondForwards()
    {
        auto& manager = utils::SharedMemoryManager::instance();
        QVERIFY(manager.tryBecomePrimary());
        QVERIFY(manager.isListening());
        QSignalSpy activation(&manager, &utils::SharedMemoryManager::activationRequested);

        // A second instance finds the first one and is refused the name.
        QLocalSocket probe;
        // The probe connects and leaves without a word. The count of 1 at the end therefore also
        // shows that a bare connection activates nothing.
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
        // The bytes are compared as a whole, without trimming, so one trailing line break is
        // enough to be ignored.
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
        // The marker adds one to the row's own number: "ACTIVATE" ends at 0 + 1, "activate" at 1 +
        // 1.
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
        // The copy below brings no closing zero. The zeroed address supplies it, provided at least
        // one byte stays free.
        QVERIFY(size_t(encoded.size()) < sizeof(address.sun_path));
        std::memcpy(address.sun_path, encoded.constData(), size_t(encoded.size()));
        QCOMPARE(::bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof(address)), 0);
        ::close(fd);
        // bind() created the file and closing the descriptor does not remove it. As listen() was
        // never called on it and the descriptor is closed, a connection is now refused.
        QVERIFY(QFile::exists(path));

        auto& manager = utils::SharedMemoryManager::instance();
        QVERIFY(manager.tryBecomePrimary());
        QSignalSpy activation(&manager, &utils::SharedMemoryManager::activationRequested);
        manager.sendToPrimary("activate");
        // An answer shows that the retry really listens; tryBecomePrimary alone also returns true
        // for an unguarded start.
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
        // The name is free again after a release, so the same manager can take it a second time.
        QVERIFY(manager.tryBecomePrimary());
    }

    void targetChoice()
    {
        auto login = makeWindow(1);
        auto main = makeWindow(2);
        auto screen = makeWindow(3);
        auto plain = makeWindow(0);
        // The main window stands last and the patient screen first, so the picks below follow the
        // role and not the position. The list holds plain pointers; the unique_ptrs above own the
        // windows.
        const QList<QWidget*> all{screen.get(), plain.get(), login.get(), main.get()};

        QCOMPARE(pickActivationTarget(nullptr, all), nullptr);  // nothing visible
        screen->show();
        QCOMPARE(pickActivationTarget(nullptr, all), nullptr);  // the patient screen never
        login->show();
        QCOMPARE(pickActivationTarget(nullptr, all), login.get());
        main->show();
        // Login and main window are both visible now, and role 2 wins over role 1.
        QCOMPARE(pickActivationTarget(nullptr, all), main.get());

        QDialog dialog;
        // A modal dialog blocks input to the windows behind it, so it is picked ahead of the main
        // window although it carries no role.
        dialog.setWindowModality(Qt::ApplicationModal);
        dialog.show();
        QList<QWidget*> withDialog = all;
        withDialog.append(&dialog);
        QCOMPARE(pickActivationTarget(nullptr, withDialog), &dialog);
        // `all` does not contain the dialog: a visible window given as the first argument is taken
        // without being in the list.
        QCOMPARE(pickActivationTarget(&dialog, all), &dialog);
        dialog.hide();
        // Once hidden, the dialog is passed over both as first argument and as list entry, and the
        // choice falls back to the main window.
        QCOMPARE(pickActivationTarget(&dialog, withDialog), main.get());

        // The patient screen is visible at this point and is still refused; the result tells the
        // caller that nothing was raised.
        QVERIFY(!bringWindowToFront(screen.get()));
        QVERIFY(!bringWindowToFront(nullptr));
        // Raising has to undo the minimised state too, or the window would stay out of sight.
        main->showMinimized();
        QVERIFY(bringWindowToFront(main.get()));
        QVERIFY(!main->isMinimized());
    }

    void candidates_data()
    {
        QTest::addColumn<int>("flags");
        QTest::addColumn<bool>("candidate");
        QTest::newRow("window") << int(Qt::Window) << true;
        // Tool, popup and tooltip all contain the Qt::Window bit, so testing that bit alone would
        // let them through; the whole window type counts.
        QTest::newRow("tool") << int(Qt::Tool) << false;
        QTest::newRow("popup") << int(Qt::Popup) << false;
        QTest::newRow("tooltip") << int(Qt::ToolTip) << false;
        QTest::newRow("no focus") << int(Qt::Window | Qt::WindowDoesNotAcceptFocus) << false;
    }
    void candidates()
    {
        QFETCH(int, flags);
        QFETCH(bool, candidate);
        // Each row has the same role, 2, so a different outcome can only come from the flags.
        auto widget = makeWindow(2, Qt::WindowFlags(flags));
        QVERIFY(!isActivationCandidate(widget.get()));  // hidden
        widget->show();
        QCOMPARE(isActivationCandidate(widget.get()), candidate);
        // The role is read from the property whether or not the window is a candidate.
        QCOMPARE(windowRoleOf(widget.get()), 2);
    }
};

TESSARA_TEST_MAIN(TestSingleInstance)
#include "test_single_instance.moc"
