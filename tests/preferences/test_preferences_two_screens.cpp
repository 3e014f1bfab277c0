// The monitor choice of the preferences window on a PC with two displays
// (the offscreen platform configured with two screens): the second display
// is offered under its display key, the choice is stored only when the user
// picks it, and the hint invites the choice.
#include "app/AppSettings.h"
#include "app/ModuleRoot.h"
#include "modules/patient_screen/PatientScreenModuleHost.h"
#include "modules/patient_screen/PatientScreenDisplayWatcher.h"
#include "modules/preferences/PreferencesWindow.h"
#include "support/OffscreenScreens.h"
#include "support/TestProfile.h"

#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QPushButton>
#include <QScreen>
#include <QTemporaryDir>
#include <QTest>

// Checks the monitor choice with two displays, first with the window alone and then with the
// patient screen module created by ModuleRoot. The display key links the parts: it is the data of
// the combo box item, the value in the settings and the monitor the module reports as configured.
// Settings have to be in place before a window is built, because its selection at opening is
// compared with them. The stored key is shared by the tests, so cleanup() removes it after each
// data row.
class TestPreferencesTwoScreens : public QObject
{
    Q_OBJECT

private slots:
    void cleanup() { AppSettings::instance().removeValue("user_patient_screen_monitor"); }

    void secondDisplayIsOffered_data()
    {
        QTest::addColumn<bool>("storeSecond");
        QTest::newRow("nothing stored") << false;
        QTest::newRow("second display stored") << true;
    }
    void secondDisplayIsOffered()
    {
        QFETCH(bool, storeSecond);
        const QList<QScreen*> screens = QGuiApplication::screens();
        QCOMPARE(screens.size(), qsizetype(2));
        // The order of the screen list is not relied on: whichever of the two is not the primary
        // one is taken.
        QScreen* second = screens.at(0) == QGuiApplication::primaryScreen() ? screens.at(1) : screens.at(0);
        // The device path is passed empty, so the key rests on the serial number or, without one,
        // on maker, model and screen name.
        const QString key = displayKey(second->manufacturer(), second->model(), second->serialNumber(), QString(),
                                       second->name());
        if (storeSecond)
            AppSettings::instance().setValue("user_patient_screen_monitor", key);

        PreferencesWindow window;
        // The window lives on the stack, so closing it must not delete it.
        window.setAttribute(Qt::WA_DeleteOnClose, false);
        auto* monitors = window.findChild<QComboBox*>("monitorComboBox");
        // One item for "auto" and one for the second display; the primary display is not offered.
        QCOMPARE(monitors->count(), 2);
        QCOMPARE(monitors->itemData(1).toString(), key);
        QCOMPARE(monitors->itemText(1), displayLabel(second, QString()));
        QCOMPARE(monitors->currentIndex(), storeSecond ? 1 : 0);
        QVERIFY(monitors->isEnabled());
        QVERIFY(window.findChild<QPushButton*>("btnMonitorTest")->isEnabled());
        QCOMPARE(window.findChild<QLabel*>("labelMonitorHint")->text(),
                 QStringLiteral("Use this monitor as the default patient screen for displaying examination images, "
                                "videos and educational content."));
        QCOMPARE(AppSettings::instance().value("user_patient_screen_monitor").isValid(), storeSecond);

        // Rebuilding keeps the choice and writes nothing.
        AppSettings::instance().removeValue("user_patient_screen_monitor");
        // The key was removed just before, so anything the rebuild writes would show up as a valid
        // value.
        window.refreshMonitorList();
        QVERIFY(!AppSettings::instance().value("user_patient_screen_monitor").isValid());

        monitors->setCurrentIndex(1);
        QCOMPARE(AppSettings::instance().value("user_patient_screen_monitor").toString(), key);
        // Going back to the first item stores the word "auto" rather than removing the key.
        monitors->setCurrentIndex(0);
        QCOMPARE(AppSettings::instance().value("user_patient_screen_monitor").toString(), QStringLiteral("auto"));
    }

    // With the patient screen module behind the composition root, the
    // monitor choice goes to it and its test runs from the window.
    void monitorControlsUseThePatientScreenModule()
    {
        ModuleRoot root;
        root.initialize();
        // The root hands out a port; the cast reaches the concrete host, whose controller can
        // shorten the test.
        auto* host = dynamic_cast<PatientScreenModuleHost*>(root.patientScreenHostPort());
        QVERIFY(host);
        // At 200 ms the monitor test ends well within the time QTRY_VERIFY waits.
        host->controller()->setTestDurationMs(200);
        PreferencesWindow window;
        window.setAttribute(Qt::WA_DeleteOnClose, false);
        auto* monitors = window.findChild<QComboBox*>("monitorComboBox");
        auto* test = window.findChild<QPushButton*>("btnMonitorTest");
        QCOMPARE(monitors->count(), 1 + host->availableMonitors().size());
        // Calling first() needs a list that is not empty, which the second display provides.
        const QString key = host->availableMonitors().first().key;
        QCOMPARE(monitors->itemData(1).toString(), key);
        QCOMPARE(monitors->itemText(1), host->availableMonitors().first().label);
        monitors->setCurrentIndex(1);
        // One pick has to reach both the module and the settings file.
        QCOMPARE(host->configuredMonitor(), key);
        QCOMPARE(AppSettings::instance().value("user_patient_screen_monitor").toString(), key);
        QTest::mouseClick(test, Qt::LeftButton);
        QVERIFY(host->isTestRunning());
        QVERIFY(!test->isEnabled());
        // Waiting keeps the event loop running, so the monitor test can end. The button is then
        // checked without a further wait, so it must be enabled again by that moment.
        QTRY_VERIFY(!host->isTestRunning());
        QVERIFY(test->isEnabled());
    }
};

// The offscreen platform with two screens, side by side.
TESSARA_TEST_MAIN_ON_SCREENS(TestPreferencesTwoScreens,
                             QJsonArray{tessara::test::offscreenScreen(QStringLiteral("screen-main"), 0, 1920, 1080),
                                        tessara::test::offscreenScreen(QStringLiteral("screen-patient"), 1920, 1280, 1024)})

#include "test_preferences_two_screens.moc"
