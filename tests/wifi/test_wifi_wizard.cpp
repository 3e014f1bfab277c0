#include "WifiMock.h"
#include "app/AppSettings.h"
#include "app/CommonMessageBox.h"
#include "app/utils/UserLogManager.h"
#include "modules/wifi/DeviceWifiResetWidget.h"
#include "modules/wifi/UdpBroadcastSocket.h"
#include "modules/wifi/WifiModuleHost.h"
#include "modules/wifi/WizardPages.h"
#include "modules/wifi/WizardWidgets.h"
#include "support/CameraSimProcess.h"
#include "support/LogCapture.h"
#include "support/MessageBoxScript.h"
#include "support/ShippedLanguages.h"
#include "support/TestMain.h"
#include "support/TestProfile.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QKeyEvent>
#include <QLabel>
#include <QListWidget>
#include <QMovie>
#include <QPointer>
#include <QPushButton>
#include <QRadioButton>
#include <QScopeGuard>
#include <QSemaphore>
#include <QSettings>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QUdpSocket>

#include <atomic>
#include <memory>

#include <sys/stat.h>

using tessara::test::CameraSimProcess;
using tessara::test::LogCapture;
using tessara::test::MessageBoxScript;

namespace {

const QString kMac = QStringLiteral("AA:BB:CC:DD:EE:01");
// The part before the dash is a model code, which the page needs to find the passphrase. XYZ-1,
// used in a later test, has none.
const QString kSsid = QStringLiteral("ORX100-AB12");

// Ends each modal page the code runs with the next queued code and records
// which page it was and when it appeared.
class PageScript : public QObject
{
public:
    // Takes the codes in page order. Once they are used up, further pages are closed with 0, so an
    // unexpected page gets recorded rather than left hanging.
    explicit PageScript(QList<int> codes) : m_codes(std::move(codes))
    {
        m_clock.start();
        // Polls with a timer, which also fires while a modal page runs an event loop of its own.
        m_timer.setInterval(5);
        connect(&m_timer, &QTimer::timeout, this, [this] {
            auto* dialog = qobject_cast<QDialog*>(QApplication::activeModalWidget());
            // Message boxes are passed over so that they use up no page code. A page already seen
            // is skipped, or one that is slow to vanish would take the next page's code.
            if (!dialog || qobject_cast<CommonMessageBox*>(dialog) || !dialog->isVisible() || m_seen.contains(dialog))
                return;
            // Noted before done(), because ending a page hands control to code that may already
            // bring up the next one.
            m_seen.append(dialog);
            pages.append(QString::fromLatin1(dialog->metaObject()->className()));
            shownAt.append(m_clock.elapsed());
            dialog->done(m_codes.isEmpty() ? 0 : m_codes.takeFirst());
        });
        m_timer.start();
    }
    QStringList pages;
    QList<qint64> shownAt;

private:
    QList<int> m_codes;
    // Guarded pointers turn null when a page is deleted. With plain ones, a new page created at
    // the same address would be taken for one already seen.
    QList<QPointer<QDialog>> m_seen;
    QTimer m_timer;
    QElapsedTimer m_clock;
};

// Stores a known device as the application keeps it: one key per SSID in the Device group, with
// compact JSON text as the value. The entry is written out at the latest when the local settings
// object is destroyed.
void saveDevice(const QString& ssid, const QString& mac, const QString& ip)
{
    QSettings settings(AppSettings::instance().userSettingsFilePath(), QSettings::IniFormat);
    settings.beginGroup("Device");
    settings.setValue(ssid, QString::fromUtf8(QJsonDocument(QJsonObject{{"ip", ip}, {"mac", mac}, {"ssid", ssid}})
                                                  .toJson(QJsonDocument::Compact)));
}

// Opens the settings anew, so the result reflects what the page has stored or removed by now.
QStringList savedDeviceKeys()
{
    QSettings settings(AppSettings::instance().userSettingsFilePath(), QSettings::IniFormat);
    settings.beginGroup("Device");
    return settings.childKeys();
}

QStringList rowNames(const DeviceWifiResetWidget& page)
{
    QStringList names;
    for (const DeviceWifiItem* row : page.rows())
        names << row->ssid();
    return names;
}

// Counts the reset requests the camera has received since init() cleared its record, repeats
// included.
int resetRequests(CameraSimProcess& camera)
{
    int count = 0;
    for (const QJsonValue& request : camera.requests()) {
        if (request.toObject().value("path").toString() == QLatin1String("/ap/reset"))
            ++count;
    }
    return count;
}

}  // namespace

class TestWifiWizard : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase()
    {
        const QString error = m_mock.startBus();
        QVERIFY2(error.isEmpty(), qPrintable(error));
        QVERIFY(utils::UserLogManager::instance().initialize(QDir::homePath() + "/logs", 1 << 20, 30));
        // The build puts the reset file in the program's "drivers" folder;
        // this test's program folder gets a copy of it.
        const QString installed = tessara::test::binDir() + "/drivers/reset_ap";
        QVERIFY2(QFile::exists(installed), qPrintable(installed));
        QDir().mkpath(AppSettings::instance().applicationDirPath() + "/drivers");
        const QString mine = AppSettings::instance().applicationDirPath() + "/drivers/reset_ap";
        // QFile::copy() refuses to overwrite, so a copy left by an earlier run has to go first.
        // Its absence is no error, hence the unchecked result.
        QFile::remove(mine);
        QVERIFY(QFile::copy(installed, mine));
        m_resetFile = mine;

        // The device's own port on this test's loopback address, and the
        // announcements on a port of this test's own: of several sockets
        // that share a port, only one hears a datagram sent to it.
        CameraSimProcess::Options options;
        options.snapPort = DeviceWifiResetWidget::kDevicePort;
        m_camera = std::make_unique<CameraSimProcess>(options);
        QVERIFY2(m_camera->start(), qPrintable(m_camera->errorString()));
        QUdpSocket probe;
        // Binding to port 0 lets the system pick a free port.
        QVERIFY(probe.bind(QHostAddress::AnyIPv4, 0, QAbstractSocket::DontShareAddress));
        // Read while the socket is still bound; after close() the number is gone. The socket is
        // then closed so that the pages can bind this port themselves.
        m_announcementPort = probe.localPort();
        probe.close();
        DeviceWifiResetWidget::setAnnouncementPort(m_announcementPort);
    }
    void init()
    {
        const QString error = m_mock.startMock();
        QVERIFY2(error.isEmpty(), qPrintable(error));
        // The camera process outlives the single test, so the behaviour set by an earlier one,
        // such as refuse, must be undone here.
        QVERIFY(m_camera->set(QJsonObject{{"apReset", "success"}}));
        QVERIFY(m_camera->clearRequests());
        // Without this the page would list the real volumes of the machine. Tests that need
        // volumes set their own source afterwards.
        DeviceWifiResetWidget::setVolumeSource([] { return QStringList(); });
        // Long enough to stay out of the way; tests about the timeout shorten it to 2500 ms.
        DeviceWifiResetWidget::setResetTimeoutMs(90000);
    }
    void cleanup()
    {
        m_mock.stopMock();
        // Saved devices and passphrase overrides are removed here rather than in the tests,
        // because a failed check leaves its test function at once.
        QSettings(AppSettings::instance().userSettingsFilePath(), QSettings::IniFormat).remove("Device");
        QFile::remove(AppSettings::instance().programSettingsFilePath());
    }
    void cleanupTestCase() { m_camera.reset(); }

    // ---- first page and success page

    void theCableQuestionDecidesTheFirstPage()
    {
        CableDataSyncWidget page;
        QSignalSpy finished(&page, &QDialog::finished);
        // open() returns right away, unlike exec(), so the test can go on and click.
        page.open();
        MessageBoxScript boxes;
        // The answer is queued before the click, because the question appears while the click is
        // still being handled.
        boxes.answer(CommonMessageBox::RejectButton);
        QTest::mouseClick(page.cableButton(), Qt::LeftButton);
        QCOMPARE(boxes.boxes().size(), qsizetype(1));
        QCOMPARE(boxes.boxes().first().title, QStringLiteral("Cable Data Sync"));
        QCOMPARE(boxes.boxes().first().buttonMask, 12);
        QVERIFY(page.isVisible());
        // A rejected question leaves the page open with no result, so the user can choose again.
        QCOMPARE(finished.count(), 0);
        boxes.answer(CommonMessageBox::AcceptButton);
        QTest::mouseClick(page.cableButton(), Qt::LeftButton);
        QCOMPARE(finished.count(), 1);
        // 3 is the code on which the host goes on to the reset page.
        QCOMPARE(finished.first().first().toInt(), 3);
        QCOMPARE(boxes.unexpected(), 0);
    }

    void escapeAndCloseEndTheFirstPageWith0()
    {
        for (bool escape : {true, false}) {
            CableDataSyncWidget page;
            // The result starts at -1, since a fresh dialog already reports 0 and the check would
            // pass without any closing.
            page.setResult(-1);
            page.open();
            QVERIFY(QTest::qWaitForWindowExposed(&page));
            if (escape)
                QTest::keyClick(&page, Qt::Key_Escape);
            else
                QTest::mouseClick(page.closeButton(), Qt::LeftButton);
            QCOMPARE(page.result(), 0);
            QVERIFY(!page.isVisible());
        }
    }

    // The last page names the chosen model's own network and passphrase in
    // one paragraph that the label wraps, whole, inside its height.
    void theSuccessPageNamesTheModelsNetwork_data()
    {
        QTest::addColumn<QString>("model");
        QTest::addColumn<QString>("network");
        QTest::addColumn<QString>("passphrase");
        QTest::newRow("Orvanta") << "ORX100" << "ORX100-" << "ORX7395860";
        QTest::newRow("Nimbrel") << "NMB100" << "NMB100-" << "NMB4682957";
        // Without a model code the page falls back to the same network and passphrase as for
        // ORX100.
        QTest::newRow("no model code") << "" << "ORX100-" << "ORX7395860";
    }

    void theSuccessPageNamesTheModelsNetwork()
    {
        QFETCH(QString, model);
        QFETCH(QString, network);
        QFETCH(QString, passphrase);
        DeviceWifiLocalSuccessWidget page;
        QVERIFY(page.movie()->isValid());
        QCOMPARE(page.movie()->state(), QMovie::Running);
        // More than one frame proves that a real animation was loaded, not a still picture.
        QVERIFY(page.movie()->frameCount() > 1);
        page.setDeviceModel(model);
        const QString text = page.instructionText();
        QVERIFY2(text.contains("a network named “" + network + "” will become visible"), qPrintable(text));
        QVERIFY2(text.endsWith("connect to this network and enter the password: " + passphrase + "."), qPrintable(text));
        QVERIFY(text.contains("To use the \"Cable Data Sync.\" mode"));
        QVERIFY(!text.contains('\n'));
        // The text must not mix models, so the other model's prefix may not occur anywhere,
        // neither in the network name nor in the passphrase.
        const QString other = network.startsWith("ORX") ? "NMB" : "ORX";
        QVERIFY(!text.contains(other));
        page.show();
        // The label has its final size only once the window is laid out and shown, and the height
        // check below depends on it.
        QVERIFY(QTest::qWaitForWindowExposed(&page));
        QLabel* label = nullptr;
        // The page does not expose this label, so it is found by the text it shows.
        for (QLabel* candidate : page.findChildren<QLabel*>()) {
            if (candidate->text() == text)
                label = candidate;
        }
        QVERIFY(label);
        QVERIFY(label->wordWrap());
        // heightForWidth() gives the height of the wrapped text at the label's actual width. If
        // that exceeds the label's own height, the last lines would be cut off.
        QVERIFY2(label->heightForWidth(label->contentsRect().width()) <= label->contentsRect().height(),
                 qPrintable(QString::number(label->heightForWidth(label->contentsRect().width()))));
        QSignalSpy finished(&page, &QDialog::finished);
        QTest::mouseClick(page.okButton(), Qt::LeftButton);
        QCOMPARE(finished.count(), 1);
    }

    void theSuccessPageTakesTheSetPassphrase()
    {
        QSettings program(AppSettings::instance().programSettingsFilePath(), QSettings::IniFormat);
        program.setValue("device/orx100ApPassphrase", "ORX1112223");
        program.setValue("device/nmb100ApPassphrase", "NMB1112223");
        // Writes the overrides to the file before the page is created and reads them.
        program.sync();
        DeviceWifiLocalSuccessWidget page;
        // No model has been set yet, so this is the default model's override.
        QVERIFY(page.instructionText().contains("password: ORX1112223."));
        page.setDeviceModel("NMB100");
        QVERIFY(page.instructionText().contains("password: NMB1112223."));
        program.remove("device/orx100ApPassphrase");
        program.remove("device/nmb100ApPassphrase");
        program.sync();
        // With the override gone the built-in value applies again, so nothing from the settings
        // has been kept.
        QCOMPARE(deviceApPassphraseNmb100(), QStringLiteral("NMB4682957"));
    }

    // Through the wizard: a Nimbrel's volume is chosen, its cable transfer
    // made, and the last page names the Nimbrel's network.
    void theWizardEndsWithTheChosenDevicesNetwork()
    {
        QTemporaryDir volume;
        writeFile(volume.filePath("FirmwareVersion.txt"), "NMB100V1.0.0.12");
        // By value: the scans run on a worker thread, which may still list
        // after this test's locals have gone.
        DeviceWifiResetWidget::setVolumeSource([root = volume.path()] { return QStringList{root}; });
        WifiModuleHost host;
        QString lastPage;
        QStringList pages;
        QTimer driver;
        QList<QPointer<QDialog>> seen;
        driver.setInterval(5);
        // Works like PageScript but presses the pages' own controls, because the model must travel
        // from the chosen volume to the last page. Results given from outside would skip that
        // step.
        connect(&driver, &QTimer::timeout, this, [&] {
            auto* dialog = qobject_cast<QDialog*>(QApplication::activeModalWidget());
            if (!dialog || !dialog->isVisible() || seen.contains(dialog))
                return;
            // The volume is listed once its scan has come back.
            if (auto* reset = qobject_cast<DeviceWifiResetWidget*>(dialog); reset && !reset->nextButton()->isEnabled())
                return;
            seen.append(dialog);
            pages.append(QString::fromLatin1(dialog->metaObject()->className()));
            if (auto* cable = qobject_cast<CableDataSyncWidget*>(dialog)) {
                // Ends the first page as a confirmed cable question would, without showing the
                // question.
                cable->done(3);
            } else if (auto* reset = qobject_cast<DeviceWifiResetWidget*>(dialog)) {
                QTest::mouseClick(reset->nextButton(), Qt::LeftButton);
            } else if (auto* local = qobject_cast<DeviceWifiLocalSuccessWidget*>(dialog)) {
                lastPage = local->instructionText();
                local->done(0);
            }
        });
        driver.start();
        host.openWizard();
        // The check spins the event loop while it waits, which is what keeps the wizard and the
        // driver timer going.
        QTRY_VERIFY_WITH_TIMEOUT(!host.isRunning(), 15000);
        QCOMPARE(pages, (QStringList{"CableDataSyncWidget", "DeviceWifiResetWidget", "DeviceWifiLocalSuccessWidget"}));
        QVERIFY2(lastPage.contains("“NMB100-”") && lastPage.contains("password: NMB4682957."), qPrintable(lastPage));
    }

    void aRowTakesLeftClicksAndShowsItsSelection()
    {
        DeviceWifiItem row;
        row.show();
        QCOMPARE(row.radioButton()->text(), QStringLiteral("ORX-1000"));
        row.setSsid(kSsid);
        QCOMPARE(row.radioButton()->text(), kSsid);
        QSignalSpy clicked(&row, &DeviceWifiItem::clicked);
        QVERIFY(QTest::qWaitForWindowExposed(&row));
        // Through the window, so the press lands where the pointer is: the
        // radio button lets it through to the row.
        const QPoint onButton = row.radioButton()->mapTo(&row, row.radioButton()->rect().center());
        QTest::mouseClick(row.windowHandle(), Qt::LeftButton, {}, onButton);
        QTest::mouseClick(row.windowHandle(), Qt::RightButton, {}, onButton);
        // The click passed through the button without checking it. One signal for two clicks shows
        // that the right button is ignored.
        QVERIFY(!row.radioButton()->isChecked());
        QCOMPARE(clicked.count(), 1);
        QVERIFY(!row.isSelected());  // the row never selects itself
        row.setSelected(true);
        QVERIFY(row.isSelected());
        // The selection is visible in the hover colour, which must change back when the row is
        // deselected.
        QCOMPARE(row.backgroundWidget()->styleSheet(), QStringLiteral("#backgroundWidget::hover{background: #DDDDDD;}"));
        row.setSelected(false);
        QCOMPARE(row.backgroundWidget()->styleSheet(), QStringLiteral("#backgroundWidget::hover{background: #FFFFFF;}"));
    }

    void theOverlaySwitchesForms()
    {
        DeviceWifiMessage message;
        message.show();
        QSignalSpy submitted(&message, &DeviceWifiMessage::onMessageSubmitted);
        // The busy form offers nothing to press: the button and the rule are hidden and the box
        // shrinks from 180 to 140.
        message.setBusy(true);
        QVERIFY(!message.okButton()->isVisible());
        QVERIFY(!message.rule()->isVisible());
        QCOMPARE(message.messageBox()->height(), 140);
        message.setBusy(false);
        QVERIFY(message.okButton()->isVisible());
        QVERIFY(message.rule()->isVisible());
        QCOMPARE(message.messageBox()->height(), 180);
        QCOMPARE(message.messageBox()->width(), 500);
        QTest::mouseClick(message.okButton(), Qt::LeftButton);
        QCOMPARE(submitted.count(), 1);
        // The overlay reports the click but does not hide itself; closing is up to its owner.
        QVERIFY(message.isVisible());
    }

    // ---- the reset page: devices

    void aSavedAnnouncedDeviceIsListedOnce()
    {
        // The saved address is out of date on purpose. The row must end up with the address from
        // the announcement.
        saveDevice(kSsid, kMac, "10.1.1.1");
        saveDevice("broken", "x", "y");
        // Replaces the entry with text that is not JSON. The page must pass over it and still
        // recognise the other saved device.
        QSettings(AppSettings::instance().userSettingsFilePath(), QSettings::IniFormat).setValue("Device/broken", "not json");
        DeviceWifiResetWidget page;
        QVERIFY(page.rows().isEmpty());  // saved devices wait for their announcement
        QVERIFY(!page.nextButton()->isEnabled());
        QVERIFY(announce({{"mac", kMac}, {"ip", m_camera->host()}, {"sn", "ignored"}}));
        QTRY_COMPARE_WITH_TIMEOUT(page.rows().size(), qsizetype(1), 3000);
        const DeviceWifiItem* row = page.rows().first();
        // The announcement matches the saved device by MAC address, and the saved name wins over
        // the announced one.
        QCOMPARE(row->ssid(), kSsid);
        QCOMPARE(row->deviceInfo().value("ip").toString(), m_camera->host());
        QCOMPARE(row->deviceInfo().value("isLocal").toBool(), false);
        // The first row is selected by itself, which is also what enables the next button.
        QVERIFY(row->isSelected());
        QVERIFY(page.nextButton()->isEnabled());

        QVERIFY(announce({{"mac", kMac}, {"ip", m_camera->host()}, {"sn", "again"}}));
        QVERIFY(announce({{"mac", "AA:BB:CC:DD:EE:02"}, {"ip", m_camera->host()}, {"sn", "NMB100-77"}}));
        QTRY_COMPARE_WITH_TIMEOUT(page.rows().size(), qsizetype(2), 3000);
        // Time for a late duplicate to show up, as the repeated announcement must not add a row.
        QTest::qWait(200);
        // A device that was never saved appears under its announced serial. The row before it
        // keeps both its name and its selection.
        QCOMPARE(rowNames(page), (QStringList{kSsid, "NMB100-77"}));
        QVERIFY(page.rows().at(0)->isSelected());
        QVERIFY(!page.rows().at(1)->isSelected());
        QTest::mouseClick(page.rows().at(1), Qt::LeftButton);
        QVERIFY(!page.rows().at(0)->isSelected());
        QVERIFY(page.rows().at(1)->isSelected());
    }

    // Only the device itself may name the address the reset goes to.
    void anAnnouncementNamingAnotherAddressIsIgnored_data()
    {
        QTest::addColumn<QString>("ip");
        QTest::newRow("another host") << "10.0.0.99";
        QTest::newRow("not IPv4") << "::1";
        QTest::newRow("a name") << "localhost";
        // The device's own address with a leading zero on every part, which
        // makes each part octal: the same address in another spelling.
        QStringList octal;
        for (const QString& part : CameraSimProcess::ownHost().split(QLatin1Char('.')))
            octal << QLatin1Char('0') + QString::number(part.toInt(), 8);
        QTest::newRow("leading zeros") << octal.join(QLatin1Char('.'));
        QTest::newRow("missing") << "";
    }
    void anAnnouncementNamingAnotherAddressIsIgnored()
    {
        QFETCH(QString, ip);
        DeviceWifiResetWidget page;
        // Set up before the announcement, because the warning is the sign that the datagram has
        // been handled. An empty list alone could mean that it has not arrived yet.
        LogCapture log;
        QJsonObject announcement{{"mac", kMac}, {"sn", kSsid}};
        if (!ip.isEmpty())
            announcement.insert("ip", ip);
        QVERIFY(announce(announcement));
        QTRY_VERIFY_WITH_TIMEOUT(!log.containing(QtWarningMsg, "Ignored a device announcement").isEmpty(), 3000);
        QVERIFY(page.rows().isEmpty());
        // The same device announcing its own address is listed.
        QVERIFY(announce({{"mac", kMac}, {"ip", m_camera->host()}, {"sn", kSsid}}));
        QTRY_COMPARE_WITH_TIMEOUT(page.rows().size(), qsizetype(1), 3000);
    }

    void afterAnInterfaceChangeNoAnnouncementArrives()
    {
        DeviceWifiResetWidget page;
        QVERIFY(page.listener());
        // Stands in for a real change of the network interfaces. The page lets go of its listener
        // at once and opens no new one, so later announcements go unheard.
        emit page.listener()->networkInterfacesChanged();
        QVERIFY(!page.listener());
        QVERIFY(announce({{"mac", kMac}, {"ip", m_camera->host()}, {"sn", kSsid}}));
        QTest::qWait(300);
        QVERIFY(page.rows().isEmpty());
    }

    // Outside the tests the page hears the devices on their own port.
    void thePageListensOnTheDevicesAnnouncementPort()
    {
        DeviceWifiResetWidget::setAnnouncementPort(DeviceWifiResetWidget::kAnnouncementPort);
        // Restores the test's own port even when a check below leaves the function early. The
        // setting is static and would otherwise reach the following tests.
        const auto restore = qScopeGuard([this] { DeviceWifiResetWidget::setAnnouncementPort(m_announcementPort); });
        DeviceWifiResetWidget page;
        QVERIFY(page.listener());
        // Written as a number so that a change of the constant is noticed: devices in the field
        // send to this port.
        QCOMPARE(page.listener()->port(), quint16(6020));
        QVERIFY(page.listener()->isListening());
    }

    // ---- the reset page: network reset

    void aRefusedResetIsTriedElevenTimes()
    {
        // A usable wireless device must exist, or the page would stop before sending any reset.
        QVERIFY(!m_mock.addDevice("wlan0", "wlan0").isEmpty());
        QVERIFY(m_camera->set(QJsonObject{{"apReset", "refuse"}}));
        DeviceWifiResetWidget page;
        QSignalSpy logged(&utils::UserLogManager::instance(), &utils::UserLogManager::userLogWritten);
        QSignalSpy finished(&page, &QDialog::finished);
        page.open();
        // The camera's own address is announced; with any other the page would ignore the device.
        QVERIFY(announce({{"mac", kMac}, {"ip", m_camera->host()}, {"sn", kSsid}}));
        QTRY_VERIFY_WITH_TIMEOUT(page.nextButton()->isEnabled(), 3000);
        QElapsedTimer clock;
        clock.start();
        QTest::mouseClick(page.nextButton(), Qt::LeftButton);
        // The overlay appears within the click itself, before any network work has had a chance to
        // run.
        QVERIFY(page.messageOverlay()->isVisible());
        QCOMPARE(page.messageOverlay()->message(), QStringLiteral("Data Sync Setting is in progress, please wait..."));
        QVERIFY(!page.messageOverlay()->okButton()->isVisible());
        // The result says why.
        QTRY_COMPARE_WITH_TIMEOUT(page.messageOverlay()->message(),
                                  QStringLiteral("Data Sync Setting failed: The device refused to switch to its own "
                                                 "network. Please try again."),
                                  20000);
        // Eleven attempts have ten pauses between them. At about one second each that is 10 s,
        // less some timer slack.
        QVERIFY2(clock.elapsed() >= 9500, qPrintable(QString::number(clock.elapsed())));
        QCOMPARE(resetRequests(*m_camera), 11);
        // Longer than one pause, so a twelfth attempt would have been counted.
        QTest::qWait(1200);
        QCOMPARE(resetRequests(*m_camera), 11);
        QVERIFY(page.messageOverlay()->okButton()->isVisible());
        // The user log gets one entry for the whole operation, not one per attempt.
        QCOMPARE(logged.count(), 1);
        QVERIFY(logged.first().at(1).toString().contains("Failed to configure device Wi-Fi"));
        QTest::mouseClick(page.messageOverlay()->okButton(), Qt::LeftButton);
        QCOMPARE(finished.count(), 1);
        // 6 sends the host back to the first page.
        QCOMPARE(finished.first().first().toInt(), 6);
    }

    // A device told to reset leaves the office network for its own access
    // point, which only this PC's Wi-Fi can reach: without a usable Wi-Fi
    // interface the page says so at once and the device is told nothing;
    // with one the reset goes on.
    void theNetworkPathNeedsUsableWifi_data()
    {
        QTest::addColumn<QString>("pc");
        // Used by the wifi rows only; the other two put 0 here as a filler.
        QTest::addColumn<uint>("deviceState");  // of the wireless device
        QTest::addColumn<QString>("reason");     // empty: the reset goes on
        QTest::newRow("no NetworkManager") << "none" << 0u << "its Wi-Fi service (NetworkManager) is not running";
        QTest::newRow("no wireless device") << "ethernet" << 0u << "no Wi-Fi adapter was found";
        QTest::newRow("radio off") << "wifi" << 20u << "its Wi-Fi adapter is switched off or not managed by the system";
        QTest::newRow("unmanaged") << "wifi" << 10u << "its Wi-Fi adapter is switched off or not managed by the system";
        QTest::newRow("working wireless device") << "wifi" << 30u << "";
    }
    void theNetworkPathNeedsUsableWifi()
    {
        QFETCH(QString, pc);
        QFETCH(uint, deviceState);
        QFETCH(QString, reason);
        QString dev;
        if (pc == "none") {
            m_mock.stopMock();
            // Makes sure the service has really left the bus, so the row tests a missing service
            // and not a slow one.
            QVERIFY(!QDBusConnection::systemBus().interface()->isServiceRegistered(m_mock.service()));
        } else if (pc == "ethernet") {
            QVERIFY(!m_mock.addEthernet("eth0", "eth0").isEmpty());
        } else {
            dev = m_mock.addDevice("wlan0", "wlan0", deviceState);
            QVERIFY(!dev.isEmpty());
        }
        DeviceWifiResetWidget page;
        QSignalSpy logged(&utils::UserLogManager::instance(), &utils::UserLogManager::userLogWritten);
        QSignalSpy finished(&page, &QDialog::finished);
        page.open();
        QVERIFY(announce({{"mac", kMac}, {"ip", m_camera->host()}, {"sn", kSsid}}));
        QTRY_VERIFY_WITH_TIMEOUT(page.nextButton()->isEnabled(), 3000);
        QElapsedTimer clock;
        clock.start();
        QTest::mouseClick(page.nextButton(), Qt::LeftButton);
        QCOMPARE(page.messageOverlay()->message(), QStringLiteral("Data Sync Setting is in progress, please wait..."));
        if (reason.isEmpty()) {
            QTRY_COMPARE_WITH_TIMEOUT(resetRequests(*m_camera), 1, 5000);
            // The scan for the device's own network begins after the reset was accepted.
            QTRY_VERIFY_WITH_TIMEOUT(m_mock.scanRequests(dev) >= 1, 5000);
            QCOMPARE(page.messageOverlay()->message(), QStringLiteral("Data Sync Setting is in progress, please wait..."));
            QVERIFY(!page.messageOverlay()->okButton()->isVisible());
            // No access point is added in this row, so the page would go on searching until its
            // timeout. The search having begun is all that is needed.
            return;
        }
        const QString expected = QStringLiteral("This PC has no usable Wi-Fi adapter: %1. The device cannot be set up "
                                                "over the network; use Cable Data Sync instead, with the device "
                                                "connected to this PC by its USB cable.")
                                     .arg(reason);
        QTRY_COMPARE_WITH_TIMEOUT(page.messageOverlay()->message(), expected, 5000);
        // The verdict must come from checking the adapter, before any reset attempts or network
        // timeout could have taken their time.
        QVERIFY2(clock.elapsed() < 3000, qPrintable(QString::number(clock.elapsed())));
        QVERIFY(page.messageOverlay()->okButton()->isVisible());
        // A reset, and its repeats, would have reached the camera by now.
        QTest::qWait(1500);
        QCOMPARE(resetRequests(*m_camera), 0);
        QCOMPARE(logged.count(), 1);
        QVERIFY(logged.first().at(1).toString().contains("Failed to configure device Wi-Fi"));
        // "OK" goes back to the first page, where the cable path starts.
        QTest::mouseClick(page.messageOverlay()->okButton(), Qt::LeftButton);
        QCOMPARE(finished.count(), 1);
        QCOMPARE(finished.first().first().toInt(), 6);
    }

    // The explanation is read whole in every language: the overlay's box
    // grows to hold it and stays inside the page.
    void theNoWifiExplanationFitsInEveryLanguage_data() { tessara::test::addLocaleRows(); }
    void theNoWifiExplanationFitsInEveryLanguage()
    {
        QFETCH(QString, locale);
        // Created before the page so that its texts are built in this language, and destroyed
        // after it.
        tessara::test::ShownLanguage shown(locale);
        QVERIFY(shown.loaded());
        // A missing service is the quickest way to the explanation, and one of its reasons to be
        // translated.
        m_mock.stopMock();
        DeviceWifiResetWidget page;
        page.open();
        QVERIFY(QTest::qWaitForWindowExposed(&page));
        QVERIFY(announce({{"mac", kMac}, {"ip", m_camera->host()}, {"sn", kSsid}}));
        QTRY_VERIFY_WITH_TIMEOUT(page.nextButton()->isEnabled(), 3000);
        QTest::mouseClick(page.nextButton(), Qt::LeftButton);
        DeviceWifiMessage* overlay = page.messageOverlay();
        QTRY_VERIFY_WITH_TIMEOUT(overlay->okButton()->isVisible(), 5000);
        QTest::qWait(50);  // the layout settles
        QLabel* label = overlay->messageLabel();
        // The service name stays the same in every language, so it identifies the message without
        // knowing the translation.
        QVERIFY(label->text().contains("NetworkManager"));
        // Guards against a locale that shows the English text unnoticed, which would fit and pass
        // the size check.
        if (locale != QLatin1String("en_US"))
            QVERIFY2(!label->text().startsWith("This PC has no usable Wi-Fi adapter"), qPrintable(label->text()));
        // Measures the text with the label's own font, area, alignment and wrapping. An empty
        // answer means that nothing is cut off.
        const QString cut = tessara::test::textOverflow(label->fontMetrics(), label->contentsRect(),
                                                        int(label->alignment()) | Qt::TextWordWrap, label->text());
        QVERIFY2(cut.isEmpty(), qPrintable(cut));
        // The box may grow with its text, but not beyond the overlay that holds it.
        QVERIFY(overlay->rect().contains(overlay->messageBox()->geometry()));
        QVERIFY(overlay->okButton()->isVisible());
        QCOMPARE(resetRequests(*m_camera), 0);
    }

    // The device agrees; its access point shows up in a later scan; the PC
    // joins it with the model's passphrase, which is the proof.
    void aResetThatReachesTheDevicesNetworkSucceeds()
    {
        const QString dev = m_mock.addDevice("wlan0", "wlan0");
        QVERIFY(!dev.isEmpty());
        saveDevice(kSsid, kMac, "10.1.1.1");
        // A second saved device, there to prove that a success removes the entry of the reset
        // device and no other.
        saveDevice("NMB100-OTHER", "AA:BB:CC:DD:EE:09", "10.1.1.9");
        DeviceWifiResetWidget page;
        QSignalSpy logged(&utils::UserLogManager::instance(), &utils::UserLogManager::userLogWritten);
        QSignalSpy finished(&page, &QDialog::finished);
        page.open();
        QVERIFY(announce({{"mac", kMac}, {"ip", m_camera->host()}, {"sn", "x"}}));
        QTRY_VERIFY_WITH_TIMEOUT(page.nextButton()->isEnabled(), 3000);
        QTest::mouseClick(page.nextButton(), Qt::LeftButton);
        // The access point is added only after a scan has been requested, so the page has to keep
        // looking rather than rely on its first result.
        QTRY_VERIFY_WITH_TIMEOUT(m_mock.scanRequests(dev) >= 1, 5000);
        QCOMPARE(resetRequests(*m_camera), 1);
        QCOMPARE(page.messageOverlay()->message(), QStringLiteral("Data Sync Setting is in progress, please wait..."));
        // Carries the saved name, not the announced x: the page searches for the network under the
        // name in the row.
        QVERIFY(!m_mock.addAccessPoint(dev, "device", kSsid, "02:11:22:33:44:55", 2412, 90).isEmpty());
        QTRY_COMPARE_WITH_TIMEOUT(page.messageOverlay()->message(),
                                  QStringLiteral("Data Sync Setting succeeded. Please restart the device and Tessara App in the phone."),
                                  20000);
        // The passphrase was never entered by anyone; it follows from the model code in the
        // network name.
        QCOMPARE(m_mock.connection(kSsid).value("802-11-wireless-security").value("psk").toString(), QStringLiteral("ORX7395860"));
        // The reset device has left the office network, so its saved entry and its row are gone.
        QCOMPARE(savedDeviceKeys(), QStringList{"NMB100-OTHER"});
        QVERIFY(page.rows().isEmpty());
        QCOMPARE(logged.count(), 1);
        QVERIFY(logged.first().at(1).toString().contains("Configured device Wi-Fi"));
        QTest::mouseClick(page.messageOverlay()->okButton(), Qt::LeftButton);
        QCOMPARE(finished.count(), 1);
        // 5 ends the wizard without a further page.
        QCOMPARE(finished.first().first().toInt(), 5);
    }

    void onlyTheOverlayAnswersKeys()
    {
        m_mock.addDevice("wlan0", "wlan0");
        // Short enough to reach the timeout message, and still long enough for the key presses
        // under the busy overlay.
        DeviceWifiResetWidget::setResetTimeoutMs(2500);
        DeviceWifiResetWidget page;
        QSignalSpy finished(&page, &QDialog::finished);
        page.open();
        QVERIFY(announce({{"mac", kMac}, {"ip", m_camera->host()}, {"sn", kSsid}}));
        QTRY_VERIFY_WITH_TIMEOUT(page.nextButton()->isEnabled(), 3000);
        // The focus goes to the button first, as it would for a user working by keyboard.
        page.nextButton()->setFocus();
        QTest::keyClick(page.nextButton(), Qt::Key_Return);
        QTRY_COMPARE_WITH_TIMEOUT(resetRequests(*m_camera), 1, 5000);
        QCOMPARE(page.messageOverlay()->message(), QStringLiteral("Data Sync Setting is in progress, please wait..."));

        // Enter under the busy overlay starts no second reset chain.
        QTest::keyClick(QApplication::focusWidget() ? QApplication::focusWidget() : &page, Qt::Key_Return);
        QTest::keyClick(&page, Qt::Key_Enter);
        QTest::qWait(300);
        QCOMPARE(resetRequests(*m_camera), 1);
        QCOMPARE(finished.count(), 0);

        // Under the result, Enter confirms it and ends the page.
        QTRY_COMPARE_WITH_TIMEOUT(page.messageOverlay()->message(), QStringLiteral("Data Sync Setting timeout. Please try again."), 10000);
        // The same key that had no effect while busy now presses the overlay's button, so the page
        // ends with the result for a failure.
        QTest::keyClick(QApplication::focusWidget() ? QApplication::focusWidget() : &page, Qt::Key_Return);
        QCOMPARE(finished.count(), 1);
        QCOMPARE(finished.first().first().toInt(), 6);
        QCOMPARE(resetRequests(*m_camera), 1);
    }

    void onlySmallRegularFirmwareFilesAreRead_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<qint64>("size");
        QTest::addColumn<QStringList>("rows");
        const qint64 limit = DeviceWifiResetWidget::kMaxFirmwareFileBytes;
        const QStringList goodOnly{"NMB-100 Nimbrel"};
        // Opening a named pipe for reading blocks until someone writes to it, so the file's type
        // has to be checked before it is opened.
        QTest::newRow("named pipe") << "pipe" << qint64(0) << goodOnly;
        // A valid statement padded with blanks, which the reading trims: read
        // whole, or cut at the limit, each of these would be a device.
        QTest::newRow("huge file") << "padded" << qint64(16 * 1024 * 1024) << goodOnly;
        // Together with the next row this fixes the edge: a file of exactly the limit is read, one
        // byte more is not.
        QTest::newRow("one byte over the limit") << "padded" << limit + 1 << goodOnly;
        QTest::newRow("at the limit") << "padded" << limit << QStringList{"ORX-100 Orvanta", "NMB-100 Nimbrel"};
    }
    void onlySmallRegularFirmwareFilesAreRead()
    {
        QFETCH(QString, kind);
        QFETCH(qint64, size);
        QFETCH(QStringList, rows);
        QTemporaryDir odd;
        // A normal volume listed after the odd one. Its row proves that the scan got past the odd
        // file instead of stopping there.
        QTemporaryDir good;
        writeFile(good.filePath("FirmwareVersion.txt"), "NMB100V1.0.0.12");
        const QString oddFile = odd.filePath("FirmwareVersion.txt");
        if (kind == QLatin1String("pipe")) {
            QVERIFY(::mkfifo(QFile::encodeName(oddFile).constData(), 0600) == 0);
        } else {
            QFile file(oddFile);
            QVERIFY(file.open(QIODevice::WriteOnly));
            QByteArray bytes("ORX100V1.2.3.4\n");
            // The statement takes 15 bytes with its line break, and blanks fill the rest up to the
            // wanted size.
            bytes.append(QByteArray(size - bytes.size(), ' '));
            QCOMPARE(file.write(bytes), size);
        }
        // The file object has gone out of scope and flushed its bytes, so the size on disk can be
        // checked. For the pipe the size is 0.
        QCOMPARE(QFileInfo(oddFile).size(), size);
        // Counted on the worker thread and read on this one, hence atomic. It is shared because a
        // scan may still run after the test function has ended.
        auto scans = std::make_shared<std::atomic<int>>(0);
        DeviceWifiResetWidget::setVolumeSource([scans, roots = QStringList{odd.path(), good.path()}] {
            ++*scans;
            return roots;
        });
        QElapsedTimer clock;
        clock.start();
        DeviceWifiResetWidget page;
        page.open();
        // The window did not wait on the odd volume.
        QVERIFY2(clock.elapsed() < 2000, qPrintable(QString::number(clock.elapsed())));
        QTRY_COMPARE_WITH_TIMEOUT(rowNames(page), rows, 3000);
        // Later scans read neither volume again.
        const int seen = *scans;
        QTRY_VERIFY_WITH_TIMEOUT(*scans >= seen + 2, 5000);
        QCOMPARE(rowNames(page), rows);
    }

    // A volume listing that hangs (a network mount that no longer answers)
    // holds up neither the window nor the next scans, which wait for it.
    void aHungVolumeScanHoldsUpNothing()
    {
        QTemporaryDir volume;
        writeFile(volume.filePath("FirmwareVersion.txt"), "NMB100V1.0.0.12");
        const HungListing hung = hangFirstListing(volume.path());
        QElapsedTimer clock;
        clock.start();
        DeviceWifiResetWidget page;
        QSignalSpy finished(&page, &QDialog::finished);
        page.open();
        QVERIFY2(clock.elapsed() < 2000, qPrintable(QString::number(clock.elapsed())));
        QVERIFY(QTest::qWaitForWindowExposed(&page));
        // The first listing has begun and is now stuck at the gate. What follows tests the page in
        // that state.
        QTRY_COMPARE_WITH_TIMEOUT(hung.calls->load(), 1, 3000);

        // While the listing hangs, timers fire and keys are handled.
        int ticks = 0;
        QTimer tick;
        connect(&tick, &QTimer::timeout, this, [&] { ++ticks; });
        tick.start(50);
        QTest::qWait(3300);  // more than two periods of the volume scan
        // 3300 ms at 50 ms each make about 66 ticks. 20 are enough to show a live event loop, even
        // on a slow machine.
        QVERIFY2(ticks >= 20, qPrintable(QString::number(ticks)));
        // Through the event queue, which only a running loop empties.
        QCoreApplication::postEvent(&page, new QKeyEvent(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier));
        QTRY_COMPARE_WITH_TIMEOUT(finished.count(), 1, 1000);
        QCOMPARE(finished.first().first().toInt(), 0);
        // Still 0, so the page was closed while the listing was hanging and not after it had given
        // up.
        QCOMPARE(hung.returned->load(), 0);
        QCOMPARE(hung.calls->load(), 1);  // no new scan piled up behind it
        QVERIFY(page.rows().isEmpty());

        // The page is closed but still exists, so the late result must reach it and fill its list.
        hung.gate->release();
        QTRY_COMPARE_WITH_TIMEOUT(rowNames(page), QStringList{"NMB-100 Nimbrel"}, 3000);
        QTRY_VERIFY_WITH_TIMEOUT(hung.calls->load() >= 2, 3000);  // the scans go on
        QCOMPARE(rowNames(page), QStringList{"NMB-100 Nimbrel"});
    }

    void aPageClosedDuringAHungVolumeScanIsGone()
    {
        QTemporaryDir volume;
        writeFile(volume.filePath("FirmwareVersion.txt"), "NMB100V1.0.0.12");
        const HungListing hung = hangFirstListing(volume.path());
        // Created with new so that the test can destroy it while the listing still hangs.
        auto* page = new DeviceWifiResetWidget;
        QPointer<DeviceWifiResetWidget> guard(page);
        page->open();
        QTRY_COMPARE_WITH_TIMEOUT(hung.calls->load(), 1, 3000);
        QElapsedTimer clock;
        clock.start();
        delete page;
        // The destructor must not wait for the worker thread; the gate stays shut for up to 10 s.
        QVERIFY2(clock.elapsed() < 1000, qPrintable(QString::number(clock.elapsed())));
        QVERIFY(guard.isNull());

        // The next page lists the volume, though the old scan still hangs.
        DeviceWifiResetWidget next;
        next.open();
        // Its listing is the second call, which answers at once. The new page must therefore not
        // queue behind the old page's scan.
        QTRY_COMPARE_WITH_TIMEOUT(rowNames(next), QStringList{"NMB-100 Nimbrel"}, 3000);
        QCOMPARE(hung.returned->load(), 0);

        // The old scan ends and delivers to nobody.
        hung.gate->release();
        QTRY_COMPARE_WITH_TIMEOUT(hung.returned->load(), 1, 3000);
        // Gives a wrongly delivered result time to arrive. It would add a second row to the new
        // page or touch the deleted one.
        QTest::qWait(300);
        QCOMPARE(rowNames(next), QStringList{"NMB-100 Nimbrel"});
    }

    void withoutTheDevicesNetworkTheWaitTimesOut()
    {
        // The wireless device is usable but no access point is ever added, so the reset is
        // accepted and the search finds nothing.
        m_mock.addDevice("wlan0", "wlan0");
        DeviceWifiResetWidget::setResetTimeoutMs(2500);
        DeviceWifiResetWidget page;
        QSignalSpy logged(&utils::UserLogManager::instance(), &utils::UserLogManager::userLogWritten);
        QSignalSpy finished(&page, &QDialog::finished);
        page.open();
        QVERIFY(announce({{"mac", kMac}, {"ip", m_camera->host()}, {"sn", kSsid}}));
        QTRY_VERIFY_WITH_TIMEOUT(page.nextButton()->isEnabled(), 3000);
        QTest::mouseClick(page.nextButton(), Qt::LeftButton);
        QTRY_COMPARE_WITH_TIMEOUT(page.messageOverlay()->message(), QStringLiteral("Data Sync Setting timeout. Please try again."), 10000);
        // A timeout is logged as a failure too, once, and leads back to the first page like any
        // other failure.
        QCOMPARE(logged.count(), 1);
        QVERIFY(logged.first().at(1).toString().contains("Failed to configure device Wi-Fi"));
        QTest::mouseClick(page.messageOverlay()->okButton(), Qt::LeftButton);
        QCOMPARE(finished.first().first().toInt(), 6);
    }

    void aDeviceWithoutAModelCodeIsUnsupported()
    {
        const QString dev = m_mock.addDevice("wlan0", "wlan0");
        // The device's network is in range, so the missing model code is the one thing that can
        // stop the page.
        QVERIFY(!m_mock.addAccessPoint(dev, "device", "XYZ-1", "02:11:22:33:44:55").isEmpty());
        DeviceWifiResetWidget page;
        page.open();
        QVERIFY(announce({{"mac", kMac}, {"ip", m_camera->host()}, {"sn", "XYZ-1"}}));
        QTRY_VERIFY_WITH_TIMEOUT(page.nextButton()->isEnabled(), 3000);
        QTest::mouseClick(page.nextButton(), Qt::LeftButton);
        QTRY_COMPARE_WITH_TIMEOUT(page.messageOverlay()->message(), QStringLiteral("Unsupported device"), 10000);
        // The page gave up before joining: no connection was stored for a network whose passphrase
        // it cannot know.
        QVERIFY(m_mock.connection("XYZ-1").isEmpty());
    }

    // Escape while the overlay works still rejects the page.
    void escapeWhileResettingEndsThePageWith0()
    {
        QVERIFY(!m_mock.addDevice("wlan0", "wlan0").isEmpty());
        QVERIFY(m_camera->set(QJsonObject{{"apReset", "silent"}}));
        // Deleted by hand below, so that the wait after it can bring out a late reply aimed at a
        // page that no longer exists.
        auto* page = new DeviceWifiResetWidget;
        QPointer<DeviceWifiResetWidget> guard(page);
        QSignalSpy finished(page, &QDialog::finished);
        page->open();
        QVERIFY(QTest::qWaitForWindowExposed(page));
        QVERIFY(announce({{"mac", kMac}, {"ip", m_camera->host()}, {"sn", kSsid}}));
        QTRY_VERIFY_WITH_TIMEOUT(page->nextButton()->isEnabled(), 3000);
        QTest::mouseClick(page->nextButton(), Qt::LeftButton);
        QTest::keyClick(page, Qt::Key_Escape);
        // Ends exactly once and with 0, the code for a closed page, not with the 6 of a failed
        // reset.
        QCOMPARE(finished.count(), 1);
        QCOMPARE(finished.first().first().toInt(), 0);
        delete page;
        QTest::qWait(200);
        QVERIFY(guard.isNull());
    }

    // ---- the reset page: volume devices

    void aDeviceVolumeIsListedAndGetsTheResetFile()
    {
        QTemporaryDir volume, other;
        writeFile(volume.filePath("FirmwareVersion.txt"), "Firmware version: ORX100V1.2.3.4.20240315");
        // Three version pieces do not make a valid statement, so this volume must not be listed.
        writeFile(other.filePath("FirmwareVersion.txt"), "ORX100V1.2.3");
        // The two extra slashes tell the two uses of the path apart: the identity is built from
        // the cleaned path, while the ip field keeps the root as it was given.
        const QString root = volume.path() + "//";
        const QStringList roots{other.path(), root};
        // Captured by value, because a scan on the worker thread may still call this after the
        // locals are gone.
        DeviceWifiResetWidget::setVolumeSource([roots] { return roots; });
        DeviceWifiResetWidget page;
        QSignalSpy finished(&page, &QDialog::finished);
        page.open();
        QTRY_COMPARE_WITH_TIMEOUT(page.rows().size(), qsizetype(1), 3000);
        const DeviceWifiItem* row = page.rows().first();
        QCOMPARE(row->ssid(), QStringLiteral("ORX-100 Orvanta"));
        QCOMPARE(row->deviceInfo().value("mac").toString(), "local:" + QDir::cleanPath(volume.path()));
        QCOMPARE(row->deviceInfo().value("ip").toString(), root);
        QVERIFY(row->deviceInfo().value("isLocal").toBool());
        QTest::qWait(1700);  // a later volume scan lists it only once
        QCOMPARE(page.rows().size(), qsizetype(1));

        // An older file of that name is already on the volume and has to be replaced.
        writeFile(volume.filePath("reset_ap"), "stale");
        QElapsedTimer clock;
        clock.start();
        QTest::mouseClick(page.nextButton(), Qt::LeftButton);
        QCOMPARE(page.messageOverlay()->message(),
                 QStringLiteral("Tessara is transferring the “Cable Data Sync configuration to the device. Please wait..."));
        QVERIFY(!page.messageOverlay()->okButton()->isVisible());
        // Checked without waiting: the copy is made during the click and is complete while the
        // page still shows its progress text.
        QCOMPARE(readFile(volume.filePath("reset_ap")), readFile(m_resetFile));
        QVERIFY(finished.wait(5000));
        // The page keeps the progress text for about 3 s after the copy and then ends by itself
        // with 7, which leads to the success page.
        QVERIFY2(clock.elapsed() >= 2900, qPrintable(QString::number(clock.elapsed())));
        QCOMPARE(finished.first().first().toInt(), 7);
    }

    void aFailedCableCopyShowsItsTextAndEndsWith6()
    {
        QTemporaryDir volume;
        writeFile(volume.filePath("FirmwareVersion.txt"), "NMB100V1.0.0.12");
        // A folder where the file should go: neither removed nor replaced.
        QVERIFY(QDir(volume.path()).mkpath("reset_ap/inside"));
        DeviceWifiResetWidget::setVolumeSource([root = volume.path()] { return QStringList{root}; });
        DeviceWifiResetWidget page;
        QSignalSpy finished(&page, &QDialog::finished);
        page.open();
        QTRY_COMPARE_WITH_TIMEOUT(rowNames(page), QStringList{"NMB-100 Nimbrel"}, 3000);
        QTest::mouseClick(page.nextButton(), Qt::LeftButton);
        QCOMPARE(page.messageOverlay()->message(),
                 QStringLiteral("Failed to transfer the “Cable Data Sync configuration to the device. Please try again."));
        QVERIFY(page.messageOverlay()->okButton()->isVisible());
        // Longer than the 3 s after which a successful copy ends the page, so a wrongly started
        // timer would show up here.
        QTest::qWait(3200);
        QCOMPARE(finished.count(), 0);
        QTest::mouseClick(page.messageOverlay()->okButton(), Qt::LeftButton);
        QCOMPARE(finished.first().first().toInt(), 6);
    }

    // ---- the wizard host

    void theWizardFollowsThePageResults_data()
    {
        QTest::addColumn<QList<int>>("codes");
        QTest::addColumn<QStringList>("pages");
        const QString cable = "CableDataSyncWidget", reset = "DeviceWifiResetWidget", local = "DeviceWifiLocalSuccessWidget";
        QTest::newRow("closed at once") << QList<int>{0} << QStringList{cable};
        // Both 1 (previous) and 6 (failure) lead from the reset page to the first page, while 7
        // leads on to the success page.
        QTest::newRow("previous, failure, then cable") << QList<int>{3, 1, 3, 6, 3, 7, 0}
                                                       << QStringList{cable, reset, cable, reset, cable, reset, local};
        QTest::newRow("success confirmed") << QList<int>{3, 5} << QStringList{cable, reset};
        QTest::newRow("closed reset page") << QList<int>{3, 0} << QStringList{cable, reset};
        // A code without a rule ends the wizard instead of repeating the page. The next row checks
        // the same for the first page.
        QTest::newRow("unlisted code") << QList<int>{3, 2} << QStringList{cable, reset};
        QTest::newRow("first page unlisted code") << QList<int>{1} << QStringList{cable};
        QTest::newRow("success page any result") << QList<int>{3, 7, 4} << QStringList{cable, reset, local};
    }
    void theWizardFollowsThePageResults()
    {
        QFETCH(QList<int>, codes);
        QFETCH(QStringList, pages);
        WifiModuleHost host;
        QSignalSpy steps(host.coordinator(), &WifiSetupCoordinator::stepChanged);
        // Runs the wizard twice on one host, as it must be ready for use again after closing.
        for (int round = 0; round < 2; ++round) {
            // Created before openWizard(), so its clock also covers the delay before the first
            // page.
            PageScript script(codes);
            QElapsedTimer clock;
            clock.start();
            host.openWizard();
            // The wizard counts as running at once, although the first page appears a little
            // later.
            QVERIFY(host.isRunning());
            QCOMPARE(host.coordinator()->step(), WifiSetupStep::DataSyncSetting);
            QTRY_VERIFY_WITH_TIMEOUT(!host.isRunning(), 10000);
            QCOMPARE(host.coordinator()->step(), WifiSetupStep::Closed);
            QCOMPARE(script.pages, pages);
            // The first page comes after a short delay and not inside openWizard() itself. The
            // lower bound of 45 ms checks that.
            QVERIFY2(script.shownAt.first() >= 45 && script.shownAt.first() < 1000,
                     qPrintable(QString::number(script.shownAt.first())));
            QTest::qWait(150);
            QCOMPARE(script.pages, pages);  // nothing after the end
        }
        // The spy spans both rounds: its first entry is from the start of round one, its last from
        // the end of round two.
        QCOMPARE(steps.first().first().value<WifiSetupStep>(), WifiSetupStep::DataSyncSetting);
        QCOMPARE(steps.last().first().value<WifiSetupStep>(), WifiSetupStep::Closed);
    }

    void stepChangesWhileIdleShowNothing()
    {
        WifiModuleHost host;
        // With no codes queued it would still record any page that appears and close it.
        PageScript script({});
        // Moves the coordinator on directly, without openWizard(). The host must not react to step
        // changes it did not begin.
        host.coordinator()->start();
        QTest::qWait(200);
        QVERIFY(script.pages.isEmpty());
        QVERIFY(!host.isRunning());
    }

private:
    // A volume listing whose first call blocks until the gate opens (at
    // most 10 s, so a listing on the GUI thread fails the test rather than
    // hanging it); later calls answer at once. Shared, as the worker may
    // outlive the test's locals.
    struct HungListing
    {
        // Starts with no permits, so the first listing waits until a test releases one.
        std::shared_ptr<QSemaphore> gate = std::make_shared<QSemaphore>(0);
        // Listings begun and listings let through the gate are counted apart. One call with none
        // returned is how a test knows that the scan is hanging at this moment.
        std::shared_ptr<std::atomic<int>> calls = std::make_shared<std::atomic<int>>(0);
        std::shared_ptr<std::atomic<int>> returned = std::make_shared<std::atomic<int>>(0);
    };
    static HungListing hangFirstListing(const QString& root)
    {
        HungListing hung;
        // Copies the shared pointers into the source, so the semaphore and the counters live as
        // long as a scan can still use them.
        DeviceWifiResetWidget::setVolumeSource([hung, root] {
            // The increment and the comparison use the same atomic result, so exactly one caller
            // sees 1 even if two scans begin together.
            if (++*hung.calls == 1) {
                hung.gate->tryAcquire(1, 10000);
                ++*hung.returned;
            }
            return QStringList{root};
        });
        return hung;
    }

    // Has the camera send one datagram with this payload to the test's port. True means that the
    // camera carried out the command, not that a page has heard it, so callers wait for the page's
    // reaction.
    bool announce(const QJsonObject& payload)
    {
        const QJsonObject reply = m_camera->command(
            QJsonObject{{"cmd", "announce"}, {"payload", payload}, {"port", int(m_announcementPort)}});
        return reply.value("ok").toBool();
    }
    // A failed check leaves just this helper and marks the test as failed; the calling test goes
    // on from there.
    static void writeFile(const QString& path, const QByteArray& bytes)
    {
        QFile file(path);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(bytes);
    }
    static QByteArray readFile(const QString& path)
    {
        QFile file(path);
        // The marker keeps a missing file apart from an empty one, and it shows up in the failure
        // message.
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<missing>");
    }

    WifiMock m_mock;
    // Created in initTestCase() and released in cleanupTestCase(), so the process ends before the
    // test object is destroyed.
    std::unique_ptr<CameraSimProcess> m_camera;
    // 0 until initTestCase() has found a free port. The same value goes to the pages and to the
    // camera, which must agree on it.
    quint16 m_announcementPort = 0;
    // The copy in this test's own program folder, against which the file on the volume is
    // compared.
    QString m_resetFile;
};

TESSARA_TEST_MAIN(TestWifiWizard)
#include "test_wifi_wizard.moc"
