// The program version check, its event bridge and the update windows, on
// the cloud stand-in's update storage (HTTPS on loopback), with installers
// signed by the build's publisher key.
#include "modules/update/ProgramUpdateNoticeWidget.h"
#include "modules/update/ProgramUpdateView.h"
#include "modules/update/ProgramVersionDialog.h"
#include "modules/update/ProgramVersionView.h"
#include "modules/update/VersionCheckService.h"
#include "modules/update/VersionLegacyEventBridge.h"
#include "modules/update/VersionModuleHost.h"

#include "app/AppSettings.h"
#include "app/CommonMessageBox.h"
#include "app/EventManager.h"
#include "app/GlobalConfig.h"
#include "app/LanguageManager.h"
#include "app/SessionTypes.h"
#include "platform/ElevatedLauncher.h"
#include "platform/InstallerSignature.h"
#include "platform/PackageDatabase.h"
#include "support/CloudServerProcess.h"
#include "support/EventRecorder.h"
#include "support/ManualClock.h"
#include "support/MessageBoxScript.h"
#include "support/ShippedTranslations.h"
#include "support/TestMain.h"
#include "support/TestProfile.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLabel>
#include <QProgressBar>
#include <QProcess>
#include <QProgressDialog>
#include <QTemporaryDir>
#include <QPushButton>
#include <QScopeGuard>
#include <QSettings>
#include <QSignalSpy>
#include <QTcpServer>
#include <QTest>
#include <QThread>
#include <QTimer>

#include <openssl/evp.h>
#include <openssl/pem.h>

#include <atomic>
#include <functional>
#include <memory>

using tessara::test::CloudServerProcess;
using tessara::test::MessageBoxScript;

namespace {

// The path has no leading slash because it is used in two ways: as the name handed to
// putStorageFile, and appended to m_cloud.folder() + "/storage/" when a test removes or reads the
// stored file itself.
const QString kVersionFile = QStringLiteral("tessara/prod/windows/version.json");

// Writes straight to the program's ini file through a QSettings of its own, whose destructor
// flushes to disk before the function returns. An empty value removes the key, so init() can put
// debug/mode back to "not set" and not to an empty text.
void setProgramValue(const QString& key, const QString& value)
{
    QSettings settings(AppSettings::instance().programSettingsFilePath(), QSettings::IniFormat);
    if (value.isEmpty())
        settings.remove(key);
    else
        settings.setValue(key, value);
}

// Only the version and the path vary. The build time, the isSync flag and both lists of notes are
// fixed here and compared literally by sameVersionShowsNoNotice, so a change to them has to be
// made there as well.
QByteArray versionFile(const QString& version, const QString& path = QString())
{
    return QJsonDocument(QJsonObject{{"version", version},
                                     {"buildTime", "20261101"},
                                     {"isSync", true},
                                     {"path", path},
                                     {"zhCNchanges", QJsonArray{"修复问题", "新功能"}},
                                     {"enUSchanges", QJsonArray{"Fixes", "New feature"}}})
        .toJson();
}

// Signs with the build's private publisher key.
QByteArray sign(const QByteArray& content)
{
    // The key is read from the build's own folder at each call. A key file that cannot be opened,
    // a key that cannot be parsed and a failed signing all give an empty array.
    QFile keyFile(tessara::test::binDir() + QStringLiteral("/publisher_key/private.pem"));
    if (!keyFile.open(QIODevice::ReadOnly))
        return {};
    const QByteArray pem = keyFile.readAll();
    // The memory BIO reads from pem's bytes without copying them, so pem has to stay alive and
    // unchanged until the BIO is freed.
    BIO* bio = BIO_new_mem_buf(pem.constData(), int(pem.size()));
    EVP_PKEY* key = PEM_read_bio_PrivateKey(bio, nullptr, nullptr, nullptr);
    BIO_free(bio);
    // length goes into the signing call as the room in the buffer, 64 bytes, and comes out as the
    // number of bytes written, which is what left() keeps at the end.
    QByteArray signature(64, '\0');
    size_t length = size_t(signature.size());
    EVP_MD_CTX* context = EVP_MD_CTX_new();
    // A key that failed to parse is null and stops the chain before OpenSSL sees it. No digest is
    // named, so hashing is left to the key's own algorithm, and the content is signed in one call
    // instead of in updates.
    const bool ok = key && EVP_DigestSignInit(context, nullptr, nullptr, nullptr, key) == 1 &&
                    EVP_DigestSign(context, reinterpret_cast<unsigned char*>(signature.data()), &length,
                                   reinterpret_cast<const unsigned char*>(content.constData()), size_t(content.size())) == 1;
    EVP_MD_CTX_free(context);
    EVP_PKEY_free(key);
    return ok ? signature.left(qsizetype(length)) : QByteArray();
}

// Runs `action` on the next modal window of type W, then closes it with
// `result` unless the action did; a negative result leaves it open.
template <typename W>
struct ModalCatcher
{
    // Counts windows, not timer ticks: a window is marked when it is first met and skipped from
    // then on.
    int seen = 0;
    QTimer timer;
    // Runs from the timer while the window's own event loop blocks the code that opened it, which
    // is how a test can press buttons in a modal window.
    std::function<void(W*)> action;
    // Passed to QDialog::done(). The default 0 is QDialog::Rejected, so a catcher without further
    // settings dismisses the window; -1 is for windows that have to close themselves, as in
    // installFromTheUpdateWindow.
    int result = 0;
    ModalCatcher()
    {
        // The catcher polls, because a modal window blocks the line of the test that opened it
        // while timers still fire inside the window's loop. It therefore has to exist before the
        // window opens.
        timer.setInterval(10);
        // The lambda holds this without a context object. That works because the timer is a
        // member: it dies with the struct and takes the connection along.
        QObject::connect(&timer, &QTimer::timeout, [this] {
            // The cast gives null for a modal window of another type, so catchers for different
            // windows can run side by side, each ignoring what belongs to the other.
            auto* window = qobject_cast<W*>(QApplication::activeModalWidget());
            if (!window || window->property("caught").toBool())
                return;
            // With a negative result the window stays open over many ticks. Without the mark it
            // would be counted again, and the action repeated, every 10 ms.
            window->setProperty("caught", true);
            ++seen;
            if (action)
                action(window);
            // The action may already have closed the window, for example by a click, and its own
            // result must not be replaced by a second done().
            if (result >= 0 && window->isVisible())
                window->done(result);
        });
        timer.start();
    }
};

// The elevated launcher's seam: records the call, holds it until the test
// lets it go (so the test sees what the program shows meanwhile) and
// answers as scripted. Nothing is installed.
class HeldLauncher : public platform::ElevatedLauncher
{
public:
    // Called on the install's thread while the test goes on in the GUI thread. The order is:
    // record the call, announce it through calls, wait for released, apply whileRunning, answer.
    Result runAndWait(const QString& program, const QStringList& arguments, const QString&) override
    {
        calledOnGuiThread = QThread::currentThread() == QCoreApplication::instance()->thread();
        this->program = program;
        this->arguments = arguments;
        // Raised after the plain fields above are written. A test that has seen calls reach 1 may
        // therefore read program, arguments and calledOnGuiThread without a lock.
        calls.fetch_add(1);
        // Keeps the install "running" for as long as the test needs to look at the busy window.
        // The call does not return until the test sets released.
        while (!released.load())
            QThread::msleep(5);
        if (whileRunning)
            whileRunning();
        return answer;
    }

    // What the run does to the PC (say, install the package).
    std::function<void()> whileRunning;

    // The two atomics are the whole handshake between the threads: calls tells the test that the
    // launcher was reached, released tells the launcher to go on. The answer and whileRunning are
    // set before the install starts and left alone afterwards.
    std::atomic<int> calls{0};
    std::atomic<bool> released{false};
    bool calledOnGuiThread = false;
    QString program;
    QStringList arguments;
    Result answer;
};

// Puts a launcher of the test's in place for one scope. Declare it after the launcher: locals are
// destroyed in reverse order, so the global pointer is reset before the launcher it points to goes
// away. The launcher stays the test's own.
struct LauncherSwap
{
    explicit LauncherSwap(platform::ElevatedLauncher* launcher) { platform::ElevatedLauncher::setInstance(launcher); }
    ~LauncherSwap() { platform::ElevatedLauncher::setInstance(nullptr); }
};

// A dpkg database of the test's own (its "status" file), which the real
// dpkg-query reads, and the program's package database pointed at it.
class ScratchDpkg
{
public:
    // The database pointer is global to the program, so one object of this class at a time makes
    // sense; the destructor sets the pointer back to null before the members are destroyed.
    ScratchDpkg() : m_database(m_folder.path()) { platform::PackageDatabase::setInstance(&m_database); }
    ~ScratchDpkg() { platform::PackageDatabase::setInstance(nullptr); }

    // One package with its dpkg state ("installed", "config-files", ...);
    // an empty version leaves the database empty.
    bool hold(const QString& name, const QString& version, const QString& state = QStringLiteral("installed"))
    {
        QFile status(m_folder.path() + QStringLiteral("/status"));
        if (!status.open(QIODevice::WriteOnly | QIODevice::Truncate))
            return false;
        // The truncating open has already emptied the file here, so an empty version leaves an
        // existing database with no packages in it, not a missing one.
        if (version.isEmpty())
            return true;
        // dpkg's status line has three words: what is wanted, a flag and the state. "installed"
        // gives "install ok installed", "config-files" gives "deinstall ok config-files".
        const QString want = state == QLatin1String("installed") ? QStringLiteral("install") : QStringLiteral("deinstall");
        const QString text = QStringLiteral("Package: %1\nStatus: %2 ok %3\nVersion: %4\nArchitecture: amd64\n"
                                            "Maintainer: Test <test@localhost>\nDescription: test package\n")
                                 .arg(name, want, state, version);
        return status.write(text.toUtf8()) == text.toUtf8().size();
    }
    platform::DpkgPackageDatabase& database() { return m_database; }

private:
    // Declared before the database, which is constructed from its path. The same order keeps the
    // folder on disk until the database object is gone.
    QTemporaryDir m_folder;
    platform::DpkgPackageDatabase m_database;
};

// A real package file of the name and version, built with dpkg-deb.
QByteArray buildPackage(const QString& name, const QString& version,
                        const QString& description = QStringLiteral("test package"))
{
    // Lays out tree/DEBIAN/control in a temporary folder, lets dpkg-deb write package.deb beside
    // the tree and returns its bytes, since the folder is deleted on return. Any failed step gives
    // an empty array, which the tests check before they go on.
    QTemporaryDir root;
    if (!QDir().mkpath(root.path() + QStringLiteral("/tree/DEBIAN")))
        return {};
    QFile control(root.path() + QStringLiteral("/tree/DEBIAN/control"));
    if (!control.open(QIODevice::WriteOnly))
        return {};
    control.write(QStringLiteral("Package: %1\nVersion: %2\nArchitecture: all\nMaintainer: Test <test@localhost>\n"
                                 "Description: %3\n")
                      .arg(name, version, description)
                      .toUtf8());
    // Closing flushes the buffered text to disk; dpkg-deb is another process and would otherwise
    // find an empty or partial control file.
    control.close();
    // Sets the mode 0755 whatever the umask of the test run, as the tree's own mode goes into the
    // package for its root entry.
    QFile::setPermissions(root.path() + QStringLiteral("/tree"), QFile::ReadOwner | QFile::WriteOwner |
                                                                     QFile::ExeOwner | QFile::ReadGroup |
                                                                     QFile::ExeGroup | QFile::ReadOther |
                                                                     QFile::ExeOther);
    QProcess build;
    build.setProcessChannelMode(QProcess::MergedChannels);
    // --root-owner-group records root as the owner of the entries, so the build needs no root
    // rights of its own.
    build.start(QStringLiteral("dpkg-deb"), {QStringLiteral("--root-owner-group"), QStringLiteral("--build"),
                                             root.path() + QStringLiteral("/tree"),
                                             root.path() + QStringLiteral("/package.deb")});
    // waitForFinished is also false when dpkg-deb could not be started, so a PC without it ends
    // here too, with whatever output there was in the log.
    if (!build.waitForFinished(30000) || build.exitCode() != 0) {
        qWarning() << build.readAll();
        return {};
    }
    QFile file(root.path() + QStringLiteral("/package.deb"));
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// Opens the window that the version check chose and presses its "Install";
// the window must close by itself. Returns how many update windows opened.
int installFromTheUpdateWindow()
{
    // The window is left open after the click, so the call returns once the program has closed it.
    // GlobalConfig must already hold a version other than this program's, or the up-to-date window
    // opens instead and this catcher does not react to it.
    ModalCatcher<ProgramUpdateView> windows;
    windows.result = -1;
    windows.action = [](ProgramUpdateView* view) {
        view->findChild<QPushButton*>(QStringLiteral("btnInstall"))->click();
    };
    showProgramVersionDialog();
    return windows.seen;
}

bool writeFile(const QString& path, const QByteArray& content)
{
    QFile file(path);
    // The count of accepted bytes is compared with the size, and the destructor closes the file
    // before the caller goes on, so a script written here is complete when it is started.
    return file.open(QIODevice::WriteOnly | QIODevice::Truncate) && file.write(content) == content.size();
}

QByteArray readFile(const QString& path)
{
    // A missing file and an empty one both give an empty array. The test that reads apt-get's copy
    // compares it with a package known not to be empty, so the two need not be told apart.
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// The elevated launcher as root would run it, for real: the package's
// installer is its test build, which copies into a scratch folder of
// root's, and apt-get, wherever it is asked for, is a stand-in that keeps
// the file it was given and installs nothing. beforeRun acts while the
// administrator prompt would be open.
class InstallingLauncher : public platform::ElevatedLauncher
{
public:
    explicit InstallingLauncher(const QString& folder)
        : staging(folder + QStringLiteral("/staging"))
        , aptGet(folder + QStringLiteral("/apt-get"))
        , received(folder + QStringLiteral("/apt-get-received"))
    {
        m_ready = QDir().mkpath(staging) &&
                  writeFile(aptGet, "#!/bin/sh\n"
                                    "[ \"$1 $2\" = 'install -y' ] || exit 100\n"
                                    "cp \"$3\" '" + QFile::encodeName(received) + "' || exit 100\n") &&
                  QFile::setPermissions(aptGet, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    }
    // A test that failed early does not pull the launcher from under the
    // install's thread.
    ~InstallingLauncher()
    {
        // Waits up to 12000 times 5 ms, which is 60 s, the same limit that runAndWait gives the
        // installer's process.
        for (int i = 0; i < 12000 && m_running.load(); ++i)
            QThread::msleep(5);
    }
    bool isReady() const { return m_ready; }

    Result runAndWait(const QString& program, const QStringList& arguments, const QString&) override
    {
        // Set before anything else and cleared by the scope guard on each way out, the crashed one
        // included, so the destructor does not wait for a run that has ended.
        m_running = true;
        const auto done = qScopeGuard([this] { m_running = false; });
        // This is the moment between the program's own signature check and the start of the
        // installer, the one in which onlyTheCheckedPackageIsInstalled swaps the file.
        if (beforeRun)
            beforeRun();
        QString run = program;
        QStringList command = arguments;
        if (program == QCoreApplication::applicationDirPath() + QStringLiteral("/TessaraUpdateInstaller")) {
            run = QStringLiteral(TESSARA_UPDATE_INSTALLER_TEST_BUILD);
            // The test build's own options come first and the program's arguments follow
            // unchanged, so the installer still gets the package path exactly as the program
            // passed it.
            command = QStringList{QStringLiteral("--staging-parent"), staging, QStringLiteral("--apt-get"), aptGet} +
                      arguments;
        } else if (program.endsWith(QStringLiteral("/apt-get"))) {
            run = aptGet;
        }
        QProcess process;
        // The installer's messages go straight into the test's output, where they explain a
        // refusal.
        process.setProcessChannelMode(QProcess::ForwardedChannels);
        process.start(run, command);
        Result result;
        // Covers a process that did not start, one still running after 60 s and one ended by a
        // signal; all three are reported as Crashed, without an exit code.
        if (!process.waitForFinished(60000) || process.exitStatus() != QProcess::NormalExit) {
            // Killing is followed by a short wait, so that the process is reaped before its
            // QProcess is destroyed.
            process.kill();
            process.waitForFinished(1000);
            result.outcome = Outcome::Crashed;
            return result;
        }
        // Finished says just that the process ended normally. A refusal by the installer or a
        // failure of apt-get is carried by a non-zero exit code.
        result.outcome = Outcome::Finished;
        result.exitCode = process.exitCode();
        if (afterRun)
            afterRun();
        return result;
    }

    // Both hooks may be left empty. They run on the thread that calls runAndWait, so the test sets
    // them before the install starts; afterRun is skipped when the process crashed.
    std::function<void()> beforeRun;
    std::function<void()> afterRun;
    const QString staging;
    const QString aptGet;
    const QString received;  // what apt-get was given, when it ran

private:
    bool m_ready = false;
    // Written on the install's thread and read by the destructor on the test's thread.
    std::atomic<bool> m_running{false};
};

// Finds the window by its object name, which ties this helper to the name the program gives it.
// Hidden windows are in the top-level list as well, hence the visibility check. Null means that no
// install is shown as running.
QProgressDialog* busyWindow()
{
    for (QWidget* widget : QApplication::topLevelWidgets()) {
        if (auto* busy = qobject_cast<QProgressDialog*>(widget);
            busy && busy->objectName() == QLatin1String("updateInstallBusy") && busy->isVisible())
            return busy;
    }
    return nullptr;
}

}  // namespace

class TestVersionCheck : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void init();
    void cleanupTestCase();

    void sameVersionShowsNoNotice();
    void otherVersionsShowTheNoticeOnce_data();
    void otherVersionsShowTheNoticeOnce();
    void debugModeAsksTheDevFolder();
    void checksInOneSecondSendTheSameQuery();
    void failureKeepsTheVersion();
    void windowFollowsWhatTheCheckSaid_data();
    void windowFollowsWhatTheCheckSaid();
    void eventsDriveTheCheckAndTheWindow();
    void updateWindowShowsTheNotesOfTheLanguage_data();
    void updateWindowShowsTheNotesOfTheLanguage();
    void progressBar();
    void progressTextInEachLanguage_data();
    void progressTextInEachLanguage();
    void versionWindowTextsFitInEachLanguage_data();
    void versionWindowTextsFitInEachLanguage();
    void installer_data();
    void installer();
    void unsafeInstallerNameFailsTheDownload();
    void packageInstallsThroughTheElevatedLauncher_data();
    void packageInstallsThroughTheElevatedLauncher();
    void onlyTheCheckedPackageIsInstalled_data();
    void onlyTheCheckedPackageIsInstalled();
    void dpkgTellsTheFilesPackageAndTheInstalledVersion_data();
    void dpkgTellsTheFilesPackageAndTheInstalledVersion();
    void programVersionIsThePackagesVersion();
    void demoCatalogOffersASignedTestPackage();

private:
    bool waitForRequests(int count);
    bool offerSignedPackage(const QString& name, const QByteArray& package);

    CloudServerProcess m_cloud;
};

void TestVersionCheck::initTestCase()
{
    QVERIFY(CloudServerProcess::trustCertificate());
    QVERIFY2(m_cloud.start(), qPrintable(m_cloud.errorString()));
}

void TestVersionCheck::init()
{
    // Written for every row because windowFollowsWhatTheCheckSaid points this value at a closed
    // port, and debugModeAsksTheDevFolder sets the mode below.
    setProgramValue(QStringLiteral("cloud/storageBaseUrl"), m_cloud.origin());
    setProgramValue(QStringLiteral("debug/mode"), QString());
    // Tests wait until the version is filled in or the outcome changes. Left over from the row
    // before, either would satisfy such a wait before the new check had answered.
    GlobalConfig::instance().setVersionInfo(VersionInfo());
    GlobalConfig::instance().setLastVersionCheck(GlobalConfig::VersionCheckOutcome::NotChecked);
    // waitForRequests and the checks for "no request at all" count from zero in each row.
    m_cloud.control(QJsonObject{{"resetCounters", true}});
}

void TestVersionCheck::cleanupTestCase()
{
    m_cloud.stop();
}

bool TestVersionCheck::waitForRequests(int count)
{
    // The count is a lower bound since init(). It tells that a request arrived, not that the
    // program has dealt with the answer, so tests wait for GlobalConfig or a moment longer after
    // it.
    return QTest::qWaitFor([&] { return m_cloud.control().value("storageRequests").toInt() >= count; }, 15000);
}

// The storage offers version 2.1.1.0 as the package file of the name, with
// the publisher's signature beside it.
bool TestVersionCheck::offerSignedPackage(const QString& name, const QByteArray& package)
{
    // The signature is made over the same bytes that are stored. If either file cannot be stored,
    // the version record stays as it was.
    if (!m_cloud.putStorageFile(QStringLiteral("tessara/prod/windows/") + name, package) ||
        !m_cloud.putStorageFile(QStringLiteral("tessara/prod/windows/") + name + QStringLiteral(".sig"), sign(package)))
        return false;
    VersionInfo info;
    info.version = QStringLiteral("2.1.1.0");
    // The name goes into the address as it is, so it must not need percent-encoding; installer()
    // covers a name with blanks.
    info.path = m_cloud.origin() + QStringLiteral("/tessara/prod/windows/") + name;
    GlobalConfig::instance().setVersionInfo(info);
    return true;
}

void TestVersionCheck::sameVersionShowsNoNotice()
{
    QVERIFY(m_cloud.putStorageFile(kVersionFile, versionFile(QStringLiteral("2.1.0.22"))));
    ModalCatcher<ProgramUpdateNoticeWidget> notices;
    VersionCheckService service;
    service.fetchRemoteVersion();
    // init() emptied the record, so a version that is not empty can only come from this check.
    QVERIFY(QTest::qWaitFor([] { return !GlobalConfig::instance().versionInfo().version.isEmpty(); }, 15000));
    const VersionInfo info = GlobalConfig::instance().versionInfo();
    QCOMPARE(info.version, QStringLiteral("2.1.0.22"));
    QCOMPARE(info.buildTime, QStringLiteral("20261101"));
    QVERIFY(info.isSync);
    QCOMPARE(info.enUSchanges, (QStringList{"Fixes", "New feature"}));
    // A window that must not come cannot be waited for; 100 ms gives the catcher about ten looks.
    QTest::qWait(100);
    QCOMPARE(notices.seen, 0);
    // True although no window came: an answer with the same version settles the matter as well.
    // After a failed check it stays false, see failureKeepsTheVersion.
    QVERIFY(service.noticeShown());

    // "Check For Update" opens the up-to-date window.
    ModalCatcher<ProgramVersionView> upToDate;
    QString text;
    upToDate.action = [&text](ProgramVersionView* view) {
        text = view->findChild<QLabel*>(QStringLiteral("labelVersion"))->text();
    };
    showProgramVersionDialog();
    QCOMPARE(upToDate.seen, 1);
    // The date is the program's own build, 20261005, and not the 20261101 that the version file
    // names.
    QCOMPARE(text, QStringLiteral("Version 2.1.0.22 20261005 is currently the latest version available"));
}

void TestVersionCheck::otherVersionsShowTheNoticeOnce_data()
{
    QTest::addColumn<QString>("version");
    QTest::newRow("lower") << "2.1.0.21";
    QTest::newRow("leading blank") << " 2.1.0.22";
    QTest::newRow("higher") << "2.1.1.0";
}

void TestVersionCheck::otherVersionsShowTheNoticeOnce()
{
    QFETCH(QString, version);
    QVERIFY(m_cloud.putStorageFile(kVersionFile, versionFile(version)));
    ModalCatcher<ProgramUpdateNoticeWidget> notices;
    QString shown;
    notices.action = [&shown](ProgramUpdateNoticeWidget* notice) {
        shown = notice->findChild<QLabel*>(QStringLiteral("label"))->text();
    };
    VersionCheckService service;
    VersionModuleHost host;
    service.setModuleHost(&host);
    service.fetchRemoteVersion();
    QVERIFY(QTest::qWaitFor([&] { return notices.seen == 1; }, 15000));
    // The version is shown as the file gives it, so the blank of the second row appears inside the
    // brackets.
    QCOMPARE(shown, QStringLiteral("A new version (%1) is available. ").arg(version));

    // A second answer replaces the record but shows no second notice.
    QVERIFY(m_cloud.putStorageFile(kVersionFile, versionFile(QStringLiteral("2.2.0.0"))));
    // Created after the first answer has been stored, so a count of 1 stands for the second answer
    // alone.
    QSignalSpy changed(&GlobalConfig::instance(), &GlobalConfig::versionInfoChanged);
    service.fetchRemoteVersion();
    QVERIFY(QTest::qWaitFor([&] { return changed.count() == 1; }, 15000));
    QCOMPARE(GlobalConfig::instance().versionInfo().version, QStringLiteral("2.2.0.0"));
    QTest::qWait(100);
    QCOMPARE(notices.seen, 1);

    // The tools menu entry now opens the update window.
    ModalCatcher<ProgramUpdateView> updates;
    // The record now says 2.2.0.0. That the single notice is used up does not matter to this
    // window, which goes by the record.
    showProgramVersionDialog();
    QCOMPARE(updates.seen, 1);
}

void TestVersionCheck::debugModeAsksTheDevFolder()
{
    QVERIFY(m_cloud.putStorageFile(QStringLiteral("tessara/dev/windows/version.json"),
                                   versionFile(QStringLiteral("2.1.0.22"))));
    // Set before the service is created and asked; init() removes it again for the next row.
    setProgramValue(QStringLiteral("debug/mode"), QStringLiteral("debug"));
    VersionCheckService service;
    service.fetchRemoteVersion();
    QVERIFY(waitForRequests(1));
    // Only the start is compared, because the query that follows carries the time of the check.
    QVERIFY(m_cloud.control().value("lastStorageTarget").toString().startsWith(
        QLatin1String("/tessara/dev/windows/version.json?version=")));
    QVERIFY(QTest::qWaitFor([] { return GlobalConfig::instance().versionInfo().version == "2.1.0.22"; }, 15000));
}

void TestVersionCheck::checksInOneSecondSendTheSameQuery()
{
    QVERIFY(m_cloud.putStorageFile(kVersionFile, versionFile(QStringLiteral("2.1.0.22"))));
    // The query is the clock's time down to the second: 27 December 2026, 14:05:09.100 becomes
    // 20261227140509, and the milliseconds are dropped.
    tessara::test::ManualClock clock(QDateTime(QDate(2026, 12, 27), QTime(14, 5, 9, 100)));
    VersionCheckService service;
    service.fetchRemoteVersion();
    QVERIFY(waitForRequests(1));
    const QString first = m_cloud.control().value("lastStorageTarget").toString();
    QCOMPARE(first, QStringLiteral("/tessara/prod/windows/version.json?version=20261227140509"));
    // 100 + 850 gives 950 ms, still within second 09. An advance of 900 ms or more would reach
    // second 10 and change the query.
    clock.advanceMs(850);
    service.fetchRemoteVersion();
    QVERIFY(waitForRequests(2));
    QCOMPARE(m_cloud.control().value("lastStorageTarget").toString(), first);
}

void TestVersionCheck::failureKeepsTheVersion()
{
    // A version that no stored file names, so finding it at the end shows that the failed check
    // left the record alone.
    VersionInfo known;
    known.version = QStringLiteral("2.1.0.30");
    GlobalConfig::instance().setVersionInfo(known);
    // A file left by an earlier test is removed; that there was none is equally good. What counts
    // is that the request finds nothing.
    QVERIFY(QFile::remove(m_cloud.folder() + QStringLiteral("/storage/") + kVersionFile) ||
            !QFile::exists(m_cloud.folder() + QStringLiteral("/storage/") + kVersionFile));
    ModalCatcher<ProgramUpdateNoticeWidget> notices;
    VersionCheckService service;
    service.fetchRemoteVersion();
    QVERIFY(waitForRequests(1));
    // The version is expected not to change, so there is no new value to wait for; the pause lets
    // the answer be handled before the record is compared.
    QTest::qWait(200);
    QCOMPARE(GlobalConfig::instance().versionInfo().version, QStringLiteral("2.1.0.30"));
    QCOMPARE(notices.seen, 0);
    QVERIFY(!service.noticeShown());
}

void TestVersionCheck::windowFollowsWhatTheCheckSaid_data()
{
    // "none": no check made; "missing": the cloud answers that it holds no
    // version file (404); "unreachable": nothing answers at the cloud's
    // address; else the version the check's file names.
    QTest::addColumn<QString>("check");
    // The check column may hold several steps separated by commas, which the test runs in order.
    // The last one decides the window, its headline and its text.
    QTest::addColumn<bool>("updateWindow");
    QTest::addColumn<QString>("headline");
    QTest::addColumn<QString>("text");
    const QString unknown =
        QStringLiteral("This is version 2.1.0.22 20261005. No update information is available; please try again later.");
    QTest::newRow("no check") << "none" << false << "No update information" << unknown;
    const QString nothingFound = QStringLiteral("This is version 2.1.0.22 20261005. No update information was found "
                                                "on the update server; please try again later.");
    QTest::newRow("no version file") << "missing" << false << "No update information" << nothingFound;
    const QString failed = QStringLiteral("This is version 2.1.0.22 20261005. The update server could not be "
                                          "reached; please check the network connection and try again later.");
    QTest::newRow("unreachable cloud") << "unreachable" << false << "The update check failed" << failed;
    // A check that named this version, then one that did not: the window
    // tells what the last one said, not "up to date".
    QTest::newRow("own version, then an unreachable cloud") << "2.1.0.22,unreachable" << false
                                                            << "The update check failed" << failed;
    QTest::newRow("own version, then no version file") << "2.1.0.22,missing" << false << "No update information"
                                                       << nothingFound;
    QTest::newRow("own version") << "2.1.0.22" << false << "You're up to date"
                                 << "Version 2.1.0.22 20261005 is currently the latest version available";
    // Headline and text stay empty because this row expects the update window, for which the test
    // does not compare them.
    QTest::newRow("other version") << "2.1.1.0" << true << QString() << QString();
}

void TestVersionCheck::windowFollowsWhatTheCheckSaid()
{
    QFETCH(QString, check);
    QFETCH(bool, updateWindow);
    QFETCH(QString, headline);
    QFETCH(QString, text);
    using Outcome = GlobalConfig::VersionCheckOutcome;
    const QString stored = m_cloud.folder() + QStringLiteral("/storage/") + kVersionFile;
    // Dismisses the notice that a differing version may bring, since a modal window left open
    // would stand in the way of the one examined at the end.
    ModalCatcher<ProgramUpdateNoticeWidget> notices;
    int requests = 0;
    for (const QString& step : check.split(QLatin1Char(','))) {
        if (step == QLatin1String("none"))
            break;
        // Without this reset the wait further down could be met by the outcome of the step before.
        GlobalConfig::instance().setLastVersionCheck(Outcome::NotChecked);
        const bool unreachable = step == QLatin1String("unreachable");
        if (unreachable) {
            // A loopback port that nothing listens on.
            QTcpServer probe;
            // Port 0 lets the system pick a free port. Its number has to be read before close(),
            // after which the server no longer reports one, and the connection is then refused at
            // once.
            QVERIFY(probe.listen(QHostAddress::LocalHost, 0));
            const quint16 closed = probe.serverPort();
            probe.close();
            setProgramValue(QStringLiteral("cloud/storageBaseUrl"),
                            QStringLiteral("https://127.0.0.1:%1").arg(closed));
        } else {
            setProgramValue(QStringLiteral("cloud/storageBaseUrl"), m_cloud.origin());
            if (step == QLatin1String("missing"))
                QVERIFY(QFile::remove(stored) || !QFile::exists(stored));
            else
                QVERIFY(m_cloud.putStorageFile(kVersionFile, versionFile(step)));
        }
        // Each step gets a service of its own, while the version record and the last outcome live
        // in GlobalConfig and carry over. That is what lets a known version meet a later failure.
        VersionCheckService service;
        service.fetchRemoteVersion();
        if (!unreachable)
            QVERIFY(waitForRequests(++requests));
        // The three outcomes are distinct on purpose: no answer is Failed, a 404 is NothingFound
        // and a version file is Answered, whichever version it names.
        const Outcome expected = unreachable                        ? Outcome::Failed
                                 : step == QLatin1String("missing") ? Outcome::NothingFound
                                                                    : Outcome::Answered;
        QVERIFY(QTest::qWaitFor([&] { return GlobalConfig::instance().lastVersionCheck() == expected; }, 15000));
        if (expected == Outcome::Answered)
            QCOMPARE(GlobalConfig::instance().versionInfo().version, step);
    }

    ModalCatcher<ProgramVersionView> versionWindows;
    QString shownHeadline;
    QString shownText;
    versionWindows.action = [&](ProgramVersionView* view) {
        shownHeadline = view->findChild<QLabel*>(QStringLiteral("labelVer"))->text();
        shownText = view->findChild<QLabel*>(QStringLiteral("labelVersion"))->text();
    };
    ModalCatcher<ProgramUpdateView> updateWindows;
    showProgramVersionDialog();
    // Exactly one of the two windows may open, so both counts are checked in every row.
    QCOMPARE(updateWindows.seen, updateWindow ? 1 : 0);
    QCOMPARE(versionWindows.seen, updateWindow ? 0 : 1);
    if (!updateWindow) {
        QCOMPARE(shownHeadline, headline);
        QCOMPARE(shownText, text);
    }
}

void TestVersionCheck::eventsDriveTheCheckAndTheWindow()
{
    QVERIFY(m_cloud.putStorageFile(kVersionFile, versionFile(QStringLiteral("2.1.0.22"))));
    VersionCheckService service;
    VersionModuleHost host;
    {
        // Without a host the update event opens nothing.
        VersionLegacyEventBridge bridge(&service, nullptr);
        ModalCatcher<ProgramVersionView> views;
        EventManager::instance().postEvent(QStringLiteral("EVENT_CHECK_FOR_UPDATE"));
        // The event is posted and handled later by the event loop, so the loop has to turn before
        // "nothing opened" means anything.
        QTest::qWait(100);
        QCOMPARE(views.seen, 0);
    }
    // The bridge without a host went out of scope above, so from here on a single bridge answers
    // the events.
    VersionLegacyEventBridge bridge(&service, &host);
    // Showing the main window is what starts the check. The version is awaited before the next
    // event, because the window that event opens depends on it.
    EventManager::instance().postEvent(QStringLiteral("EVENT_SHOW_MAIN"));
    QVERIFY(QTest::qWaitFor([] { return GlobalConfig::instance().versionInfo().version == "2.1.0.22"; }, 15000));
    ModalCatcher<ProgramVersionView> views;
    EventManager::instance().postEvent(QStringLiteral("EVENT_CHECK_FOR_UPDATE"));
    QVERIFY(QTest::qWaitFor([&] { return views.seen == 1; }, 5000));
}

void TestVersionCheck::updateWindowShowsTheNotesOfTheLanguage_data()
{
    QTest::addColumn<QString>("language");
    QTest::addColumn<QString>("notes");
    QTest::newRow("Chinese") << "zh_CN" << "修复问题\n新功能";
    QTest::newRow("English") << "en_US" << "Fixes\nNew feature";
    // The notes come in two languages; a language that has none of its own gets the English ones.
    QTest::newRow("German") << "de_DE" << "Fixes\nNew feature";
}

void TestVersionCheck::updateWindowShowsTheNotesOfTheLanguage()
{
    QFETCH(QString, language);
    QFETCH(QString, notes);
    AppSettings::instance().setLanguage(language);
    // A failed comparison returns from the test at once; the guard puts English back in that case
    // too, so later tests are not affected.
    auto restore = qScopeGuard([] { AppSettings::instance().setLanguage(QStringLiteral("en_US")); });
    VersionInfo info;
    info.version = QStringLiteral("2.1.1.0");
    info.zhCNchanges = QStringList{"修复问题", "新功能"};
    info.enUSchanges = QStringList{"Fixes", "New feature"};
    GlobalConfig::instance().setVersionInfo(info);
    ProgramUpdateView view;
    QCOMPARE(view.findChild<QLabel*>(QStringLiteral("labelVersionInfo"))->text(), notes);
    // The headline is expected in English in all three rows, as no translation is installed here:
    // the language setting picks the notes.
    QCOMPARE(view.findChild<QLabel*>(QStringLiteral("labelVer"))->text(),
             QStringLiteral("New version 2.1.1.0 is available. You have 2.1.0.22 20261005."));
}

void TestVersionCheck::progressBar()
{
    ProgramUpdateView view;
    auto* bar = view.findChild<QProgressBar*>(QStringLiteral("progressBar"));
    // isHidden() is asked instead of isVisible(), because the window is never shown and a child of
    // an unshown window is not visible in any state.
    QVERIFY(bar->isHidden());
    // A total of 0 means that the size is unknown. With the maximum at 0 as well, QProgressBar
    // shows a busy indicator instead of a share.
    view.onDownloadProgress(10, 0);
    QVERIFY(!bar->isHidden());
    QCOMPARE(bar->maximum(), 0);
    view.onDownloadProgress(250, 1000);
    QCOMPARE(bar->maximum(), 1000);
    QCOMPARE(bar->value(), 250);
    // More bytes than announced are cut to the total. QProgressBar ignores a value above its
    // maximum, so passing 2000 on would leave the bar at 250.
    view.onDownloadProgress(2000, 1000);
    QCOMPARE(bar->value(), 1000);
}

void TestVersionCheck::progressTextInEachLanguage_data()
{
    QTest::addColumn<QString>("locale");
    QTest::addColumn<QString>("text");
    // 250 of 1000 bytes is 25%. The sign follows each language's custom: a no-break space before
    // it in German and Spanish, a narrow no-break space in French, none in the others.
    const QMap<QString, QString> texts = {
        {QStringLiteral("en_US"), QStringLiteral("download 25%")},
        {QStringLiteral("de_DE"), QStringLiteral("Download 25\u00A0%")},
        {QStringLiteral("es_ES"), QStringLiteral("descarga 25\u00A0%")},
        {QStringLiteral("fr_FR"), QStringLiteral("t\u00E9l\u00E9chargement 25\u202F%")},
        {QStringLiteral("pt_PT"), QStringLiteral("transfer\u00EAncia 25%")},
        {QStringLiteral("ru_RU"), QStringLiteral("\u0441\u043A\u0430\u0447\u0438\u0432\u0430\u043D\u0438\u0435 25%")},
        {QStringLiteral("zh_CN"), QStringLiteral("\u4E0B\u8F7D 25%")}};
    // The rows come from the shipped languages, not from the table above, so a language added
    // without an expected text fails with a telling value instead of going untested.
    for (const QString& locale : tessara::test::shippedLocales())
        QTest::newRow(qPrintable(locale)) << locale << texts.value(locale, QStringLiteral("<no expectation>"));
}

// The bar's text is in the program's language, from a window opened
// before the language was switched too.
void TestVersionCheck::progressTextInEachLanguage()
{
    QFETCH(QString, locale);
    QFETCH(QString, text);
    // Created before the translation is installed, so that the test covers a window which was
    // already open when the language changed.
    ProgramUpdateView view;
    auto* bar = view.findChild<QProgressBar*>(QStringLiteral("progressBar"));
    TESSARA_INSTALL_ROW_TRANSLATION(translation, locale);
    // Qt posts the language change to the windows for the next turn of the event loop. It is
    // delivered here by hand, so that the window has handled it before the text is read.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::LanguageChange);
    view.onDownloadProgress(250, 1000);
    QCOMPARE(bar->text(), text);
}

void TestVersionCheck::versionWindowTextsFitInEachLanguage_data()
{
    tessara::test::addLocaleRows();
}

// The version window's headline and text read whole in every shipped
// language, whatever the last check said.
void TestVersionCheck::versionWindowTextsFitInEachLanguage()
{
    QFETCH(QString, locale);
    TESSARA_INSTALL_ROW_TRANSLATION(translation, locale);
    using Outcome = GlobalConfig::VersionCheckOutcome;
    // Collects each text that does not fit, so one failure names all of them for the language
    // instead of stopping at the first.
    QStringList cut;
    // The four states the window can be built for. The first value is true only together with
    // Answered; the other three stand for "not confirmed" for different reasons.
    for (const auto& [confirmed, outcome] : {std::pair{true, Outcome::Answered}, std::pair{false, Outcome::NotChecked},
                                             std::pair{false, Outcome::NothingFound},
                                             std::pair{false, Outcome::Failed}}) {
        ProgramVersionView view(confirmed, outcome);
        // The labels get their real size from the layout when the window is shown; measured
        // earlier, the rectangle would mean nothing.
        view.show();
        QVERIFY(QTest::qWaitForWindowExposed(&view));
        for (const char* name : {"labelVer", "labelVersion"}) {
            auto* label = view.findChild<QLabel*>(QLatin1String(name));
            QVERIFY(label);
            label->ensurePolished();
            // The text is measured with the label's own alignment and wrapping, since a wrapped
            // text may need more height where an unwrapped one needs more width.
            const int flags = int(label->alignment()) | (label->wordWrap() ? Qt::TextWordWrap : 0);
            const QString overflow =
                tessara::test::textOverflow(QFontMetrics(label->font()), label->contentsRect(), flags, label->text());
            if (!overflow.isEmpty())
                cut << overflow;
        }
    }
    QVERIFY2(cut.isEmpty(), qPrintable(cut.join(QStringLiteral("; "))));
}

void TestVersionCheck::installer_data()
{
    // The installer starts in one case alone: a good signature, a file that can run and the answer
    // Yes. Each further row takes away one of the three.
    QTest::addColumn<QString>("signature");  // "good", "bad", "missing"
    QTest::addColumn<bool>("runnable");
    QTest::addColumn<int>("answer");
    QTest::addColumn<bool>("started");
    QTest::newRow("good signature, Yes") << "good" << true << int(CommonMessageBox::AcceptButton) << true;
    QTest::newRow("good signature, No") << "good" << true << int(CommonMessageBox::RejectButton) << false;
    QTest::newRow("bad signature") << "bad" << true << int(CommonMessageBox::AcceptButton) << false;
    QTest::newRow("missing signature") << "missing" << true << int(CommonMessageBox::AcceptButton) << false;
    QTest::newRow("installer that does not start") << "good" << false << int(CommonMessageBox::AcceptButton) << false;
}

void TestVersionCheck::installer()
{
    QFETCH(QString, signature);
    QFETCH(bool, runnable);
    QFETCH(int, answer);
    QFETCH(bool, started);
    // The script leaves this file when it runs, which is the proof that it was started. It is
    // removed first, as an earlier row may have left it.
    const QString marker = tessara::test::profileRoot() + QStringLiteral("/installer-ran");
    QFile::remove(marker);
    const QByteArray script = runnable ? QByteArray("#!/bin/sh\necho ran > '") + marker.toUtf8() + "'\n"
                                       : QByteArray("not a program\n");
    const QString name = QStringLiteral("Tessara Setup 2.1.1.0.run");
    QVERIFY(m_cloud.putStorageFile(QStringLiteral("tessara/prod/windows/") + name, script));
    const QString sigPath = QStringLiteral("tessara/prod/windows/") + name + QStringLiteral(".sig");
    // The storage keeps files between rows; without this the "missing" row would find the
    // signature of a row before it.
    QFile::remove(m_cloud.folder() + QStringLiteral("/storage/") + sigPath);
    // The bad signature is a well-formed one by the right key, made over different bytes, so it
    // has to fail on the content and not on its form.
    if (signature == QLatin1String("good"))
        QVERIFY(m_cloud.putStorageFile(sigPath, sign(script)));
    else if (signature == QLatin1String("bad"))
        QVERIFY(m_cloud.putStorageFile(sigPath, sign(script + "tampered")));

    VersionInfo info;
    info.version = QStringLiteral("2.1.1.0");
    // The blanks are percent-encoded in the address, while the downloaded file is expected under
    // the decoded name, "Tessara Setup 2.1.1.0.run".
    info.path = m_cloud.origin() + QStringLiteral("/tessara/prod/windows/Tessara%20Setup%202.1.1.0.run");
    GlobalConfig::instance().setVersionInfo(info);

    tessara::test::EventRecorder quits(QStringLiteral("EVENT_QUIT_APP"));
    MessageBoxScript boxes;
    boxes.answer(answer);
    // A second box follows only where the user agreed and the installer still did not start; a No
    // ends the matter without a warning.
    if (answer == CommonMessageBox::AcceptButton && !started)
        boxes.answer(CommonMessageBox::AcceptButton);  // the warning
    QCOMPARE(installFromTheUpdateWindow(), 1);
    const QString saved = AppSettings::instance().tempPath() + QLatin1Char('/') + name;
    QVERIFY(QFile::exists(saved));
    QCOMPARE(boxes.boxes().size(), 0);  // the question follows later
    // Gives 1 for Yes with a started installer, 1 for No and 2 for Yes followed by the warning.
    const int expectedBoxes = answer == CommonMessageBox::AcceptButton && !started ? 2 : 1;
    QVERIFY(QTest::qWaitFor([&] { return boxes.boxes().size() == expectedBoxes; }, 5000));
    QCOMPARE(boxes.boxes().first().title, QStringLiteral("Update"));
    QVERIFY(boxes.boxes().first().lines.contains(QStringLiteral("Tessara will be updated, do you want to continue?")));
    if (started) {
        QVERIFY(QTest::qWaitFor([&] { return QFile::exists(marker); }, 5000));
        QVERIFY(QTest::qWaitFor([&] { return quits.count() == 1; }, 5000));
        // The quit event has to carry true as its first value.
        QCOMPARE(quits.data().first(), QVariant(true));
    } else {
        // Neither a process nor a quit event may follow, and absence cannot be waited for, hence
        // the fixed pause.
        QTest::qWait(300);
        QVERIFY(!QFile::exists(marker));
        QCOMPARE(quits.count(), 0);
        if (expectedBoxes == 2) {
            QCOMPARE(boxes.boxes().at(1).title, QStringLiteral("Download failed"));
            QVERIFY(boxes.boxes().at(1).lines.contains(QStringLiteral("Program Download failed, please try again later.")));
        }
    }
    QCOMPARE(boxes.unexpected(), 0);
}

void TestVersionCheck::unsafeInstallerNameFailsTheDownload()
{
    VersionInfo info;
    info.version = QStringLiteral("2.1.1.0");
    // Decoded, the last part of the address reads "../../escape.run", which as a file name would
    // lead out of the temporary folder.
    info.path = m_cloud.origin() + QStringLiteral("/tessara/prod/windows/..%2F..%2Fescape.run");
    GlobalConfig::instance().setVersionInfo(info);
    MessageBoxScript boxes;
    // One answer is enough: the warning comes without the question whether to update.
    boxes.answer(CommonMessageBox::AcceptButton);
    QCOMPARE(installFromTheUpdateWindow(), 1);
    QVERIFY(QTest::qWaitFor([&] { return boxes.boxes().size() == 1; }, 5000));
    QCOMPARE(boxes.boxes().first().title, QStringLiteral("Download failed"));
    QCOMPARE(m_cloud.control().value("storageRequests").toInt(), 0);
    QVERIFY(!QFile::exists(AppSettings::instance().tempPath() + QStringLiteral("/../escape.run")));
}

// On Linux the installer is the program's package: once its signature holds,
// the package's installer installs it with administrator rights, off the GUI
// thread behind a busy window; only an install that changed the installed
// version of the file's package quits the program (apt-get, whose exit code
// the installer passes on, ends with 0 also when the same version is there
// already and it installs nothing).
void TestVersionCheck::packageInstallsThroughTheElevatedLauncher_data()
{
    using Outcome = platform::ElevatedLauncher::Outcome;
    // The program quits only if the launcher finished with 0 and the installed version differs
    // from the one before. Each other combination has a message of its own kind: nothing
    // installed, cancelled or failed.
    QTest::addColumn<int>("outcome");
    QTest::addColumn<int>("exitCode");
    QTest::addColumn<QString>("before");     // the installed version before apt-get
    QTest::addColumn<QString>("installs");   // the version apt-get leaves installed; empty: none
    QTest::addColumn<QString>("message");    // empty: the program quits
    const QString nothing =
        QStringLiteral("Nothing was installed: the installed version did not change. Tessara keeps running.");
    const QString failed = QStringLiteral("The update could not be installed. Tessara keeps running.");
    QTest::newRow("installed") << int(Outcome::Finished) << 0 << "2.1.0.22" << "2.1.1.0" << QString();
    QTest::newRow("installed on a PC without it") << int(Outcome::Finished) << 0 << "" << "2.1.1.0" << QString();
    QTest::newRow("ended well, that version there already")
        << int(Outcome::Finished) << 0 << "2.1.1.0" << "2.1.1.0" << nothing;
    QTest::newRow("ended well, version unchanged") << int(Outcome::Finished) << 0 << "2.1.0.22" << "" << nothing;
    QTest::newRow("ended well, nothing installed anywhere") << int(Outcome::Finished) << 0 << "" << "" << nothing;
    QTest::newRow("elevation cancelled (126)") << int(Outcome::Cancelled) << 126 << "2.1.0.22" << ""
                                               << QStringLiteral("The update was cancelled. Tessara keeps running.");
    QTest::newRow("apt-get failed") << int(Outcome::Finished) << 100 << "2.1.0.22" << "" << failed;
    QTest::newRow("not authorised") << int(Outcome::Failed) << 127 << "2.1.0.22" << "" << failed;
    QTest::newRow("apt-get crashed") << int(Outcome::Crashed) << -1 << "2.1.0.22" << "" << failed;
}

void TestVersionCheck::packageInstallsThroughTheElevatedLauncher()
{
    QFETCH(int, outcome);
    QFETCH(int, exitCode);
    QFETCH(QString, before);
    QFETCH(QString, installs);
    QFETCH(QString, message);
    // A real package file of the next version; the PC's dpkg database is
    // the test's own, which the stand-in apt-get changes as an install would.
    const QByteArray package = buildPackage(QStringLiteral("tessara"), QStringLiteral("2.1.1.0"));
    QVERIFY(!package.isEmpty());
    ScratchDpkg dpkg;
    // An empty version leaves the database without the package, which is the PC on which it was
    // not installed.
    QVERIFY(dpkg.hold(QStringLiteral("tessara"), before));
    const QString name = QStringLiteral("tessara_2.1.1.0_amd64.deb");
    QVERIFY(offerSignedPackage(name, package));

    HeldLauncher launcher;
    launcher.answer.outcome = platform::ElevatedLauncher::Outcome(outcome);
    launcher.answer.exitCode = exitCode;
    // Starts as true because most rows change nothing; it turns false only if rewriting the
    // database failed. It is written on the launcher's thread and read after the busy window has
    // gone.
    bool changed = true;
    launcher.whileRunning = [&] {
        if (!installs.isEmpty() && installs != before)
            changed = dpkg.hold(QStringLiteral("tessara"), installs);
    };
    LauncherSwap swap(&launcher);
    tessara::test::EventRecorder quits(QStringLiteral("EVENT_QUIT_APP"));
    MessageBoxScript boxes;
    boxes.answer(CommonMessageBox::AcceptButton);  // "Tessara will be updated, ..."
    if (!message.isEmpty())
        boxes.answer(CommonMessageBox::AcceptButton);
    QCOMPARE(installFromTheUpdateWindow(), 1);

    // While apt-get runs the event loop turns and the busy window shows.
    QVERIFY(QTest::qWaitFor([&] { return launcher.calls.load() == 1; }, 10000));
    // The launcher is still holding the call at this point, so the checks up to its release
    // describe the program in the middle of an install.
    QVERIFY(!launcher.calledOnGuiThread);
    QTRY_VERIFY_WITH_TIMEOUT(busyWindow() != nullptr, 5000);
    QCOMPARE(launcher.program, QCoreApplication::applicationDirPath() + QStringLiteral("/TessaraUpdateInstaller"));
    const QString saved = AppSettings::instance().tempPath() + QLatin1Char('/') + name;
    // The installer gets one argument, the path of the downloaded file, and neither a version nor
    // a signature from this program.
    QCOMPARE(launcher.arguments, QStringList{saved});
    QCOMPARE(quits.count(), 0);
    QCOMPARE(boxes.boxes().size(), 1);
    // From here the launcher applies whileRunning and returns the scripted answer.
    launcher.released = true;

    QTRY_VERIFY_WITH_TIMEOUT(busyWindow() == nullptr, 5000);
    QVERIFY(changed);
    if (message.isEmpty()) {
        QVERIFY(QTest::qWaitFor([&] { return quits.count() == 1; }, 5000));
        QCOMPARE(quits.data().first(), QVariant(true));
        QCOMPARE(boxes.boxes().size(), 1);
    } else {
        QVERIFY(QTest::qWaitFor([&] { return boxes.boxes().size() == 2; }, 5000));
        QCOMPARE(boxes.boxes().at(1).title, QStringLiteral("Update"));
        QVERIFY2(boxes.boxes().at(1).lines.contains(message), qPrintable(boxes.boxes().at(1).lines.join('|')));
        QTest::qWait(200);
        QCOMPARE(quits.count(), 0);
    }
    QCOMPARE(boxes.unexpected(), 0);
}

void TestVersionCheck::onlyTheCheckedPackageIsInstalled_data()
{
    // The last two rows differ in what gives the swap away: in one the signature no longer fits
    // the file, in the other it fits but the package has another name.
    QTest::addColumn<QString>("swap");  // what replaces the downloaded package after this program's check
    QTest::addColumn<bool>("installed");
    QTest::newRow("kept as checked") << "" << true;
    QTest::newRow("swapped for a build nobody signed") << "unsigned" << false;
    QTest::newRow("swapped, with its signature, for another signed package") << "other package" << false;
}

// The downloaded package stays in the user's temporary folder, where any of
// the user's programs may swap it while the administrator prompt is open:
// what root installs is the file it checked itself, the publisher's
// package of the program, or nothing.
void TestVersionCheck::onlyTheCheckedPackageIsInstalled()
{
    QFETCH(QString, swap);
    QFETCH(bool, installed);
    const QByteArray package = buildPackage(QStringLiteral("tessara"), QStringLiteral("2.1.1.0"));
    QVERIFY(!package.isEmpty());
    ScratchDpkg dpkg;
    QVERIFY(dpkg.hold(QStringLiteral("tessara"), QStringLiteral("2.1.0.22")));
    const QString name = QStringLiteral("tessara_2.1.1.0_amd64.deb");
    QVERIFY(offerSignedPackage(name, package));

    QTemporaryDir folder;
    InstallingLauncher launcher(folder.path());
    QVERIFY(launcher.isReady());
    const QString saved = AppSettings::instance().tempPath() + QLatin1Char('/') + name;
    // The unsigned build has the same name and version and differs in its description, so its
    // bytes no longer match the signature left beside it. The other package gets a fresh, good
    // signature in beforeRun.
    QByteArray swapped;
    if (swap == QLatin1String("unsigned"))
        swapped = buildPackage(QStringLiteral("tessara"), QStringLiteral("2.1.1.0"), QStringLiteral("not the publisher's"));
    else if (swap == QLatin1String("other package"))
        swapped = buildPackage(QStringLiteral("tessara-other"), QStringLiteral("9.0"));
    QVERIFY(swap.isEmpty() || !swapped.isEmpty());
    // True from the start when there is nothing to swap; otherwise beforeRun sets it, and the test
    // makes sure that the swap really took place before it reads anything into the refusal.
    bool swappedIn = swap.isEmpty();
    launcher.beforeRun = [&] {
        if (swap.isEmpty())
            return;
        swappedIn = writeFile(saved, swapped) &&
                    (swap != QLatin1String("other package") || writeFile(saved + QStringLiteral(".sig"), sign(swapped)));
    };
    // apt-get's install, as dpkg would tell it afterwards.
    launcher.afterRun = [&] {
        if (QFile::exists(launcher.received))
            dpkg.hold(QStringLiteral("tessara"), QStringLiteral("2.1.1.0"));
    };
    LauncherSwap launcherSwap(&launcher);
    tessara::test::EventRecorder quits(QStringLiteral("EVENT_QUIT_APP"));
    MessageBoxScript boxes;
    boxes.answer(CommonMessageBox::AcceptButton);  // "Tessara will be updated, ..."
    if (!installed)
        boxes.answer(CommonMessageBox::AcceptButton);
    QCOMPARE(installFromTheUpdateWindow(), 1);

    // Quit, or the message that tells why not.
    QVERIFY(QTest::qWaitFor([&] { return quits.count() > 0 || boxes.boxes().size() == 2; }, 30000));
    if (installed) {
        // Compared byte for byte with the package that was offered, so a copy that was altered on
        // its way to apt-get would show.
        QCOMPARE(readFile(launcher.received), package);
        QCOMPARE(quits.count(), 1);
        QCOMPARE(boxes.boxes().size(), 1);
    } else {
        QVERIFY(swappedIn);
        QVERIFY2(!QFile::exists(launcher.received), "the swapped package reached apt-get");
        QCOMPARE(boxes.boxes().size(), 2);
        QVERIFY2(boxes.boxes().at(1).lines.contains(
                     QStringLiteral("The update could not be installed. Tessara keeps running.")),
                 qPrintable(boxes.boxes().at(1).lines.join('|')));
        QCOMPARE(quits.count(), 0);
    }
    // Root's copies go with the run.
    QCOMPARE(QDir(launcher.staging).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden), QStringList());
    QCOMPARE(boxes.unexpected(), 0);
}

// What the update reads of dpkg: the package file's name and version, and
// the installed version, which a removed package (its configuration kept)
// or an unknown one does not have.
void TestVersionCheck::dpkgTellsTheFilesPackageAndTheInstalledVersion_data()
{
    // A version is expected for the state "installed" alone; a package that dpkg still lists in
    // another state counts as having none, although its entry names 2.1.0.22.
    QTest::addColumn<QString>("state");  // of "tessara" 2.1.0.22 in the database; empty: none
    QTest::addColumn<QString>("installed");
    QTest::newRow("installed") << "installed" << "2.1.0.22";
    QTest::newRow("removed, its configuration kept") << "config-files" << "";
    QTest::newRow("half installed") << "half-installed" << "";
    QTest::newRow("not known") << "" << "";
}

void TestVersionCheck::dpkgTellsTheFilesPackageAndTheInstalledVersion()
{
    QFETCH(QString, state);
    QFETCH(QString, installed);
    ScratchDpkg dpkg;
    QVERIFY(dpkg.hold(QStringLiteral("tessara"), state.isEmpty() ? QString() : QStringLiteral("2.1.0.22"), state));
    QCOMPARE(dpkg.database().installedVersion(QStringLiteral("tessara")), installed);
    QCOMPARE(dpkg.database().installedVersion(QStringLiteral("tessara-other")), QString());
    // An empty name must give no version, the same answer as for an unknown package.
    QCOMPARE(dpkg.database().installedVersion(QString()), QString());

    QTemporaryDir folder;
    QFile file(folder.filePath(QStringLiteral("update.deb")));
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write(buildPackage(QStringLiteral("tessara"), QStringLiteral("2.1.1.0")));
    file.close();
    const platform::PackageDatabase::PackageFile read = dpkg.database().readPackageFile(file.fileName());
    QCOMPARE(read.name, QStringLiteral("tessara"));
    QCOMPARE(read.version, QStringLiteral("2.1.1.0"));
    // The same path is rewritten with the first line of the archive format that Debian packages
    // use, followed by text that is no archive member. An unreadable package and a missing one
    // both give an empty name.
    QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    file.write("!<arch>\nnot a package\n");
    file.close();
    QCOMPARE(dpkg.database().readPackageFile(file.fileName()).name, QString());
    QCOMPARE(dpkg.database().readPackageFile(folder.filePath(QStringLiteral("missing.deb"))).name, QString());
}

// The program, "About" and the Debian package name one version, so that
// apt takes a later build for a newer package.
void TestVersionCheck::programVersionIsThePackagesVersion()
{
    // Compares the version compiled into the program with the one the build passes in for the
    // package, so raising one without the other fails here.
    QCOMPARE(GlobalConfig::clientVersion(), QStringLiteral(TESSARA_PACKAGE_VERSION));
}

// The miniature clinic's cloud offers the next build as a small test package
// that this program accepts: signed with the build's publisher key, named
// by the update file under the stand-in's address, a Debian package.
void TestVersionCheck::demoCatalogOffersASignedTestPackage()
{
    QTemporaryDir folder;
    // No server listens here for this test: the address is just the prefix that the script has to
    // write into the update file.
    const QString origin = QStringLiteral("https://127.0.0.1:4443");
    QProcess script;
    script.setProcessChannelMode(QProcess::MergedChannels);
    script.start(QStringLiteral("python3"),
                 {QStringLiteral(TESSARA_SOURCE_DIR "/scripts/make-demo-cloud.py"), folder.path(), origin,
                  QStringLiteral(TESSARA_SOURCE_DIR), tessara::test::binDir(), QStringLiteral("--offer-update")});
    QVERIFY(script.waitForFinished(60000));
    QVERIFY2(script.exitCode() == 0, script.readAll().constData());

    QFile file(folder.path() + QStringLiteral("/storage/") + kVersionFile);
    QVERIFY(file.open(QIODevice::ReadOnly));
    const QJsonObject offer = QJsonDocument::fromJson(file.readAll()).object();
    QVERIFY(offer.value("version").toString() != GlobalConfig::clientVersion());
    const QString path = offer.value("path").toString();
    const QString prefix = origin + QStringLiteral("/tessara/prod/windows/");
    QVERIFY2(path.startsWith(prefix) && path.endsWith(QStringLiteral("_all.deb")), qPrintable(path));
    // Cuts the address down to the file name and looks for it in the folder the script filled, at
    // the place where the storage would serve it from.
    const QString package = folder.path() + QStringLiteral("/storage/tessara/prod/windows/") + path.mid(prefix.size());
    // Uses the program's own check with the key it was built with, so a package signed by any
    // other key would not pass.
    QCOMPARE(InstallerSignature::verifyFile(package), InstallerSignature::Result::Valid);

    QProcess info;
    // Asked for more than one field, dpkg-deb prints each with its name, which is why the expected
    // text holds "Package:" and "Version:".
    info.start(QStringLiteral("dpkg-deb"), {QStringLiteral("-f"), package, QStringLiteral("Package"),
                                            QStringLiteral("Version")});
    QVERIFY(info.waitForFinished(10000));
    // The program's own package, which the root-run installer takes.
    QCOMPARE(QString::fromUtf8(info.readAllStandardOutput()).trimmed(),
             QStringLiteral("Package: tessara\nVersion: ") + offer.value("version").toString());

    // Without the switch the update file names this build: nothing is offered.
    script.start(QStringLiteral("python3"), {QStringLiteral(TESSARA_SOURCE_DIR "/scripts/make-demo-cloud.py"),
                                             folder.path(), origin, QStringLiteral(TESSARA_SOURCE_DIR),
                                             tessara::test::binDir()});
    QVERIFY(script.waitForFinished(60000));
    QCOMPARE(script.exitCode(), 0);
    // Reopening starts at the beginning again and finds the new content even if the script put a
    // new file in place of the old one.
    file.close();
    QVERIFY(file.open(QIODevice::ReadOnly));
    QCOMPARE(QJsonDocument::fromJson(file.readAll()).object().value("version").toString(),
             GlobalConfig::clientVersion());
}

// Supplies the program's main function for this class. The include below brings in the meta-object
// code, which a Q_OBJECT class defined in a .cpp file needs in the same file.
TESSARA_TEST_MAIN(TestVersionCheck)
#include "test_version_check.moc"
