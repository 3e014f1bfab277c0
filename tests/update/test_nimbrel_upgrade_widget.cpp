// The camera firmware wizard against the camera simulator (at the active
// camera address of the binding link) and the cloud stand-in's storage.
#include "modules/update/NimbrelUpgradeWidget.h"

#include "app/AppSettings.h"
#include "app/utils/UserLogManager.h"
#include "devices/DeviceBindingLink.h"
#include "support/CameraSimProcess.h"
#include "support/CloudServerProcess.h"
#include "support/TestMain.h"
#include "support/TestProfile.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLabel>
#include <QPushButton>
#include <QSettings>
#include <QTest>

#include <memory>

using tessara::test::CameraSimProcess;
using tessara::test::CloudServerProcess;

namespace {

// Tells the code under test where the camera is. The test writes the field directly, for instance
// after a simulator restart.
class CameraLink : public DeviceBindingLink
{
public:
    QString address;
    QString activeNmbAddress() const override { return address; }
};

// Gives the same 200000 bytes on every call, so tests can work out size, digest and expected
// content separately. The pattern runs 3, 20, 37 and so on, and wraps at 253: index 15 gives 258 %
// 253 = 5.
QByteArray firmwarePackage()
{
    // The bytes start undefined, so the loop has to write every one.
    QByteArray bytes(200000, Qt::Uninitialized);
    for (int i = 0; i < bytes.size(); ++i)
        bytes[i] = char((i * 17 + 3) % 253);
    return bytes;
}

// Counts exact matches only. A request without a path reads as an empty string and is not counted.
int countPath(const QJsonArray& requests, const QString& path)
{
    int count = 0;
    for (const QJsonValue& request : requests)
        count += request.toObject().value(QStringLiteral("path")).toString() == path ? 1 : 0;
    return count;
}

// The name must be that of an existing label, because the result of findChild() is used directly.
QString labelText(const NimbrelUpgradeWidget& wizard, const char* name)
{
    return wizard.findChild<QLabel*>(QString::fromLatin1(name))->text();
}

// One button serves all pages and its text changes with them: "Upgrade", "Retry", "OK" or
// "Finish". Tests check the text to learn which action a click would take.
QPushButton* yes(const NimbrelUpgradeWidget& wizard)
{
    return wizard.findChild<QPushButton*>(QStringLiteral("btnYes"));
}

}  // namespace

class TestNimbrelUpgradeWidget : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void init();
    void cleanup();
    void cleanupTestCase();

    void offerAndUpToDate_data();
    void offerAndUpToDate();
    void cameraDownAsksOnlyTheCameraAgain();
    void installedOnceThePushedVersionAnswers_data();
    void installedOnceThePushedVersionAnswers();
    void firmwareNotMatchingIsNotPushed_data();
    void firmwareNotMatchingIsNotPushed();

private:
    // Writes the cloud's version file and, where possible, the package it points to. A negative
    // size or an empty sha256 leaves that key out altogether, which differs from publishing a
    // wrong value.
    void publish(const QString& version, const QString& buildTime, const QString& fileName, const QByteArray& content,
                 qint64 size, const QString& sha256);
    QString logText() const;

    // Created in initTestCase() and used by init() without a check, so it has to exist before the
    // first test.
    std::unique_ptr<CameraSimProcess> m_camera;
    CloudServerProcess m_cloud;
    // Registered by address in init() and unregistered in cleanup(); as a member it outlives every
    // wizard that asks it.
    CameraLink m_link;
};

void TestNimbrelUpgradeWidget::initTestCase()
{
    QVERIFY(CloudServerProcess::trustCertificate());
    QVERIFY2(m_cloud.start(), qPrintable(m_cloud.errorString()));
    m_camera = std::make_unique<CameraSimProcess>();
    QVERIFY2(m_camera->start(), qPrintable(m_camera->errorString()));
    QVERIFY(utils::UserLogManager::instance().initialize(tessara::test::profileRoot() + "/userlog", 1 << 20, 30));
    // The storage address is written once the cloud server runs. QSettings stores pending changes
    // when it is destroyed at the latest, so the value is in the file before the first test builds
    // a wizard.
    QSettings settings(AppSettings::instance().programSettingsFilePath(), QSettings::IniFormat);
    settings.setValue(QStringLiteral("cloud/storageBaseUrl"), m_cloud.origin());
}

void TestNimbrelUpgradeWidget::init()
{
    // cameraDownAsksOnlyTheCameraAgain() stops the simulator and could end before starting it
    // again, so the next test must not count on a running one.
    if (!m_camera->isRunning())
        QVERIFY2(m_camera->start(), qPrintable(m_camera->errorString()));
    // A test with a 4000 ms reboot can end while the camera is still silent. Ending the reboot
    // first lets the following test reach it at once.
    m_camera->command(QJsonObject{{"cmd", "endReboot"}});
    QVERIFY(m_camera->set(QJsonObject{{"version", "NMB100V1.0.0.5.20240115"}, {"rebootMs", 100}, {"nextVersion", ""}}));
    QVERIFY(m_camera->clearRequests());
    // Tests compare storageRequests with exact numbers, so the count has to start at zero.
    m_cloud.control(QJsonObject{{"resetCounters", true}});
    // The port is read after a possible restart and not remembered from an earlier test.
    m_link.address = QStringLiteral("127.0.0.1:%1").arg(m_camera->cgiPort());
    DeviceBindingLink::registerLink(&m_link);
}

// Withdraws the link after every test, so the registration does not outlast the test that made it.
void TestNimbrelUpgradeWidget::cleanup()
{
    DeviceBindingLink::registerLink(nullptr);
}

void TestNimbrelUpgradeWidget::cleanupTestCase()
{
    m_camera->stop();
    m_cloud.stop();
}

void TestNimbrelUpgradeWidget::publish(const QString& version, const QString& buildTime, const QString& fileName,
                                       const QByteArray& content, qint64 size, const QString& sha256)
{
    QJsonObject file{{"version", version},
                     {"buildTime", buildTime},
                     {"isSync", false},
                     {"path", m_cloud.origin() + QStringLiteral("/nimbrel/prod/") + fileName},
                     {"zhCNchanges", QJsonArray{"修复"}},
                     {"enUSchanges", QJsonArray{"Fixes"}}};
    // Zero counts as a given size; only a negative value means that the version file has none.
    if (size >= 0)
        file.insert("size", size);
    if (!sha256.isEmpty())
        file.insert("sha256", sha256);
    QVERIFY(m_cloud.putStorageFile(QStringLiteral("nimbrel/prod/version.json"), QJsonDocument(file).toJson()));
    // A name with a percent sign is published in version.json only. No package is stored for it,
    // nor for empty content.
    if (!content.isEmpty() && !fileName.contains(QLatin1Char('%')))
        QVERIFY(m_cloud.putStorageFile(QStringLiteral("nimbrel/prod/") + fileName, content));
}

// Flushes first, because entries may still be waiting to be written. An unreadable file gives an
// empty text, so a contains() check on it fails.
QString TestNimbrelUpgradeWidget::logText() const
{
    utils::UserLogManager::instance().flush();
    QFile file(utils::UserLogManager::instance().currentFile());
    return file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll()) : QString();
}

void TestNimbrelUpgradeWidget::offerAndUpToDate_data()
{
    QTest::addColumn<QString>("camera");
    QTest::addColumn<QString>("cloudVersion");
    QTest::addColumn<QString>("cloudDate");
    QTest::addColumn<bool>("offer");
    QTest::newRow("a day later") << "NMB100V1.0.0.5.20240115" << "1.0.0.5" << "20240116" << true;
    QTest::newRow("same date") << "NMB100V1.0.0.5.20240115" << "1.0.0.5" << "20240115" << false;
    QTest::newRow("camera without date, newer") << "NMB100V1.0.0.5" << "1.0.0.6" << "" << true;
    QTest::newRow("camera without date, same") << "NMB100V1.0.0.5" << "1.0.0.5" << "20240116" << false;
}

void TestNimbrelUpgradeWidget::offerAndUpToDate()
{
    QFETCH(QString, camera);
    QFETCH(QString, cloudVersion);
    QFETCH(QString, cloudDate);
    QFETCH(bool, offer);
    QVERIFY(m_camera->set(QJsonObject{{"version", camera}}));
    // Published without size and digest. The offer does not depend on them; they matter once the
    // package is to be downloaded.
    publish(cloudVersion, cloudDate, QStringLiteral("fw.bin"), firmwarePackage(), -1, QString());
    NimbrelUpgradeWidget wizard;
    // Checked before the event loop runs again, so no answer can have moved the wizard on from its
    // first page.
    QCOMPARE(wizard.currentPage(), QStringLiteral("pageCheckDevice"));
    QVERIFY(yes(wizard)->isHidden());
    const QString expected = offer ? QStringLiteral("pageVersion") : QStringLiteral("pageNoUpdate");
    QVERIFY(QTest::qWaitFor([&] { return wizard.currentPage() == expected; }, 15000));
    if (offer) {
        QCOMPARE(yes(wizard)->text(), QStringLiteral("Upgrade"));
        QVERIFY(labelText(wizard, "labelVer").startsWith(QStringLiteral("New version %1 %2 is available.").arg(cloudVersion, cloudDate)));
        QCOMPARE(labelText(wizard, "labelVersionInfo"), QStringLiteral("Fixes"));
    } else {
        QCOMPARE(yes(wizard)->text(), QStringLiteral("OK"));
        QVERIFY(labelText(wizard, "labelVer_10").startsWith(QStringLiteral("Version 1.0.0.5 ")));
    }
}

void TestNimbrelUpgradeWidget::cameraDownAsksOnlyTheCameraAgain()
{
    publish(QStringLiteral("1.0.0.6"), QStringLiteral("20240201"), QStringLiteral("fw.bin"), firmwarePackage(), -1,
            QString());
    // Stopped before the wizard is built, so its very first question to the camera fails.
    m_camera->stop();
    NimbrelUpgradeWidget wizard;
    QVERIFY(QTest::qWaitFor([&] { return wizard.currentPage() == QLatin1String("pageDeviceNotFound"); }, 15000));
    // The version file is fetched although the camera is away. The page and this request are
    // independent, so the count is waited for separately.
    QVERIFY(QTest::qWaitFor([&] { return m_cloud.control().value("storageRequests").toInt() == 1; }, 15000));
    QCOMPARE(yes(wizard)->text(), QStringLiteral("Retry"));

    QVERIFY2(m_camera->start(), qPrintable(m_camera->errorString()));
    // The link must point to the restarted simulator before the click, since the retry asks for
    // the address.
    m_link.address = QStringLiteral("127.0.0.1:%1").arg(m_camera->cgiPort());
    yes(wizard)->click();
    // The click goes back to the checking page during the call, before any answer can arrive.
    QCOMPARE(wizard.currentPage(), QStringLiteral("pageCheckDevice"));
    QVERIFY(QTest::qWaitFor([&] { return wizard.currentPage() == QLatin1String("pageVersion"); }, 15000));
    // Still one: the retry keeps the cloud answer it already has and repeats only the camera
    // question.
    QCOMPARE(m_cloud.control().value("storageRequests").toInt(), 1);
    // The first attempt found no camera to record it, so the one request seen is the retry's.
    QCOMPARE(countPath(m_camera->requests(), QStringLiteral("/cgi-bin/camnet/getdeviceinfo.cgi")), 1);
}

void TestNimbrelUpgradeWidget::installedOnceThePushedVersionAnswers_data()
{
    QTest::addColumn<int>("silenceMs");       // the camera's reboot after the push
    QTest::addColumn<QString>("afterReboot");  // the version it then reports
    QTest::addColumn<bool>("installed");
    // Scaled waits: 100 ms first look, 50 ms between looks, 1800 ms limit
    // (in the clinic 30 s, 5 s and 180 s).
    QTest::newRow("silent until just before the limit") << 1600 << "" << true;
    QTest::newRow("silent past the limit") << 4000 << "" << false;
    QTest::newRow("old firmware answers again") << 100 << "NMB100V1.0.0.5.20240115" << false;
    QTest::newRow("pushed version of another date") << 100 << "NMB100V1.0.0.6.20240102" << false;
}

void TestNimbrelUpgradeWidget::installedOnceThePushedVersionAnswers()
{
    QFETCH(int, silenceMs);
    QFETCH(QString, afterReboot);
    QFETCH(bool, installed);
    const QByteArray package = firmwarePackage();
    // toHex() gives lower-case digits and the version file gets them in upper case, so the package
    // passes only if the comparison ignores case.
    const QString sha = QString::fromLatin1(QCryptographicHash::hash(package, QCryptographicHash::Sha256).toHex());
    publish(QStringLiteral("1.0.0.6"), QStringLiteral("20240201"), QStringLiteral("NMB100_1.0.0.6.bin"), package,
            package.size(), sha.toUpper());
    QVERIFY(m_camera->set(QJsonObject{{"rebootMs", silenceMs}, {"nextVersion", afterReboot}}));
    // A file of that name from before is replaced.
    const QString stale = AppSettings::instance().ensureDirectory(AppSettings::instance().tempPath()) +
        QStringLiteral("/NMB100_1.0.0.6.bin");
    {
        // The inner block closes the file, so its content is on disk and no handle is open when
        // the wizard writes the same name.
        QFile old(stale);
        QVERIFY(old.open(QIODevice::WriteOnly));
        old.write("old");
    }

    NimbrelUpgradeWidget wizard;
    // Set before the click, because the waits apply to the time after the push.
    wizard.setWaits({100, 50, 1800});
    QVERIFY(QTest::qWaitFor([&] { return wizard.currentPage() == QLatin1String("pageVersion"); }, 15000));
    yes(wizard)->click();
    // Success and failure both end on this page. The outcome shows in the button, the label and
    // the log.
    QVERIFY(QTest::qWaitFor([&] { return wizard.currentPage() == QLatin1String("pageFinish"); }, 20000));
    QCOMPARE(wizard.localFirmwareFile(), stale);
    QFile saved(stale);
    QVERIFY(saved.open(QIODevice::ReadOnly));
    // Comparing the full content shows that the old bytes were replaced, with nothing of them left
    // before or after the package.
    QCOMPARE(saved.readAll(), package);
    // The camera accepts the package in every row, the failing ones included. What separates the
    // rows is what answers after the reboot.
    const QJsonObject pushed = m_camera->state().value("lastUpgrade").toObject();
    QVERIFY(pushed.value("accepted").toBool());
    // The version and build time of the version file, joined by a dot.
    QCOMPARE(pushed.value("softVersion").toString(), QStringLiteral("1.0.0.6.20240201"));
    if (installed) {
        QCOMPARE(yes(wizard)->text(), QStringLiteral("Finish"));
        QCOMPARE(labelText(wizard, "labelInstallFailed"), QStringLiteral("Nimbrel firmware new version 1.0.0.6 installed."));
        QVERIFY(logText().contains(QLatin1String("Updated device firmware")));
    } else {
        QCOMPARE(yes(wizard)->text(), QStringLiteral("OK"));
        QCOMPARE(labelText(wizard, "labelInstallFailed"),
                 QStringLiteral("Failed to install Nimbrel firmware new version 1.0.0.6."));
        QVERIFY(logText().contains(QLatin1String("Failed to update device firmware")));
    }
}

// Each row must fail before the push. A wrong size fails despite a good digest (200001 published,
// 200000 received), and a missing value counts as a mismatch, not as a check to skip.
void TestNimbrelUpgradeWidget::firmwareNotMatchingIsNotPushed_data()
{
    QTest::addColumn<QString>("fileName");
    QTest::addColumn<qint64>("size");  // -1: the version file has none
    QTest::addColumn<QString>("sha");  // "good", "bad" or empty
    const qint64 good = firmwarePackage().size();
    QTest::newRow("wrong digest") << "fw.bin" << good << "bad";
    QTest::newRow("wrong size") << "fw.bin" << good + 1 << "good";
    QTest::newRow("no digest") << "fw.bin" << good << "";
    QTest::newRow("no size") << "fw.bin" << qint64(-1) << "good";
    // Decoded, %2F is a slash and the name becomes ../../fw.bin, two levels above the temporary
    // folder. The end of the test looks for a file at that place.
    QTest::newRow("name leaving the folder") << "..%2F..%2Ffw.bin" << good << "good";
}

void TestNimbrelUpgradeWidget::firmwareNotMatchingIsNotPushed()
{
    QFETCH(QString, fileName);
    QFETCH(qint64, size);
    QFETCH(QString, sha);
    const QByteArray package = firmwarePackage();
    QString digest;
    // The wrong digest has the 64 digits of a real SHA-256, so it fails for its value and not for
    // its length. An empty sha leaves the digest empty, and publish() then omits the key.
    if (sha == QLatin1String("good"))
        digest = QString::fromLatin1(QCryptographicHash::hash(package, QCryptographicHash::Sha256).toHex());
    else if (sha == QLatin1String("bad"))
        digest = QString(64, QLatin1Char('0'));
    publish(QStringLiteral("1.0.0.6"), QStringLiteral("20240201"), fileName, package, size, digest);
    NimbrelUpgradeWidget wizard;
    // The update is still offered; the mismatch comes to light after the user has agreed to it.
    QVERIFY(QTest::qWaitFor([&] { return wizard.currentPage() == QLatin1String("pageVersion"); }, 15000));
    yes(wizard)->click();
    QVERIFY(QTest::qWaitFor([&] { return wizard.currentPage() == QLatin1String("pageFinish"); }, 15000));
    QCOMPARE(labelText(wizard, "labelDownloadFailed"),
             QStringLiteral("Failed to download Nimbrel firmware new version 1.0.0.6."));
    // The failure belongs to the download, so the label for a failed installation must stay
    // hidden.
    QVERIFY(wizard.findChild<QLabel*>(QStringLiteral("labelInstallFailed"))->isHidden());
    // Gives a push that would start late the time to reach the camera before its requests are
    // counted.
    QTest::qWait(100);
    QCOMPARE(countPath(m_camera->requests(), QStringLiteral("/cgi-bin/camnet/checkupgradepktinfo.cgi")), 0);
    // cleanPath() resolves the two steps upwards, so the check looks at the real place outside the
    // temporary folder.
    QVERIFY(!QFile::exists(QDir::cleanPath(AppSettings::instance().tempPath() + QStringLiteral("/../../fw.bin"))));
}

TESSARA_TEST_MAIN(TestNimbrelUpgradeWidget)
#include "test_nimbrel_upgrade_widget.moc"
