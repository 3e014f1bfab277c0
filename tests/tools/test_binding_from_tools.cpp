// The "Device Binding" tool end to end from the tools module, with the
// program's own binding runtime on the real local server, the camera
// simulator as the camera on the USB link and the simulated Bluetooth host.
#include "modules/binding/BindingAutoPromptService.h"
#include "modules/binding/BindingModuleHost.h"
#include "modules/binding/DeviceBindingRuntimeService.h"
#include "modules/binding/DeviceBindingWidget.h"
#include "modules/binding/DeviceProbeService.h"
#include "modules/binding/NmbDeviceProbe.h"
#include "modules/tools/ToolsModuleHost.h"

#include "devices/LightManager.h"
#include "devices/PellixDeviceService.h"
#include "devices/bluetooth/SimulatedBluetoothBackend.h"
#include "network/RestResponse.h"

#include "binding/BindingTestCameras.h"
#include "support/MessageBoxScript.h"
#include "support/SignedInSession.h"
#include "support/TestMain.h"

#include <QApplication>
#include <QLabel>
#include <QPushButton>
#include <QScopeGuard>
#include <QTableWidget>
#include <QTest>
#include <QTimer>

using tessara::test::CameraSimProcess;
using tessara::test::MessageBoxScript;
using tessara::test::QuorServerProcess;

namespace {

// The simulator reports this address as its macid, the runtime must return it as the bound device
// id, and the clean-up unbinds by it. The three uses have to stay the same value.
const QString kCameraMac = QStringLiteral("A4:5E:60:C2:10:01");

// Joins the non-empty labels inside the cell widget of column 1 with spaces, so a status spread
// over several labels compares as one string. A row with no cell widget gives an empty string,
// which lets a wait poll this before the table is filled.
QString statusText(DeviceBindingWidget* dialog, int row)
{
    QWidget* cell = dialog->ui().deviceTable->cellWidget(row, 1);
    if (!cell)
        return {};
    QStringList texts;
    for (QLabel* label : cell->findChildren<QLabel*>()) {
        if (!label->text().isEmpty())
            texts << label->text();
    }
    return texts.join(QLatin1Char(' '));
}

// Finds the button in column 3 anew at each call, so no pointer is held across a wait. The result
// is null when the cell or its button is missing.
QPushButton* actionButton(DeviceBindingWidget* dialog, int row)
{
    QWidget* cell = dialog->ui().deviceTable->cellWidget(row, 3);
    return cell ? cell->findChild<QPushButton*>() : nullptr;
}

// Hidden windows count too, since topLevelWidgets() lists them, so a second window that was made
// but not shown would still raise the count.
int bindingWindows()
{
    int count = 0;
    for (QWidget* widget : QApplication::topLevelWidgets()) {
        if (qobject_cast<DeviceBindingWidget*>(widget))
            ++count;
    }
    return count;
}

}  // namespace

// One server process and one camera simulator serve the whole class. The test leaves the camera
// bound, and cleanupTestCase takes that binding away again.
class TestBindingFromTools : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase()
    {
        LightManager::setBackendFactory([] {
            auto* backend = new SimulatedBluetoothBackend;
            backend->setDiscoveryWindow(20);
            return backend;
        });
        QVERIFY2(m_server.start(), qPrintable(m_server.errorString() + QLatin1Char('\n') + m_server.output()));
        // The steps build on each other: signing in needs the running server, useServer needs the
        // token, and the cache is opened for that server's address and data version.
        const QString token = tessara::test::signInAsAdmin(m_server);
        QVERIFY(!token.isEmpty());
        QVERIFY(tessara::test::useServer(m_server.baseUrl(), token));
        QVERIFY(tessara::test::openFreshCache(m_server.baseUrl(), tessara::test::serverVersion().dataVersion));
        GlobalConfig::instance().setOrgUid(QStringLiteral("org-A"));
        QVERIFY2(m_camera.start(), qPrintable(m_camera.errorString()));
        QVERIFY(bindingtest::setDeviceInfo(m_camera, QJsonObject{{QStringLiteral("macid"), kCameraMac},
                                                                 {QStringLiteral("sn"), QStringLiteral("SN-CAM")}}));
        bindingtest::setCameraAddresses(bindingtest::addressOf(m_camera), QString());
        // The pairing question has tests of its own.
        BindingAutoPromptService::instance().setSuppressed(true);
        // This sets the runtime's probe only. The test sets the interval of the probe it reaches
        // through the module host itself.
        DeviceBindingRuntimeService::instance().nmbProbe()->setPollInterval(100);
    }

    void cleanupTestCase()
    {
        // Must come before m_server.stop(), because the unbind request is answered by that server.
        tessara::test::call(RestApi::unbindDevice(QStringLiteral("pc"), AppSettings::instance().machineId(),
                                                  QString(), kCameraMac));
        PellixDeviceService::instance().shutdown();
        LightManager::setBackendFactory({});
        m_camera.stop();
        m_server.stop();
        quordb::QuorDBSyncManager::instance().stop();
    }

    void bindTheCameraFromTheToolsMenu()
    {
        ToolsModuleHost tools;
        BindingModuleHost* host = tools.bindingHost();
        QVERIFY(host);
        host->probeService()->nmbProbe()->setPollInterval(100);
        MessageBoxScript boxes;
        DeviceBindingRuntimeService& runtime = DeviceBindingRuntimeService::instance();
        bool ran = false;
        // openTool() returns only after the window has closed, so the checks are queued first and
        // run from the event loop while the window is open.
        QTimer::singleShot(0, this, [&] {
            ran = true;
            QPointer<DeviceBindingWidget> dialog = host->dialog();
            // A failed QVERIFY or QCOMPARE returns from the lambda at once. Without this guard the
            // window would then stay open and the outer openTool() would never return. The
            // QPointer covers a window that is already gone.
            const auto closeAfter = qScopeGuard([&] {
                if (dialog)
                    dialog->close();
            });
            QVERIFY(dialog);
            QTest::mouseClick(dialog->ui().tabNmb100, Qt::LeftButton);
            // The row may have no button yet, or one that is still disabled, so the wait asks for
            // presence, text and enabled state together before the click.
            QVERIFY(QTest::qWaitFor(
                [&] {
                    QPushButton* button = actionButton(dialog, 0);
                    return button && button->text() == QLatin1String("Bind") && button->isEnabled();
                },
                15000));
            QCOMPARE(statusText(dialog, 0), QStringLiteral("Available"));
            QTest::mouseClick(actionButton(dialog, 0), Qt::LeftButton);
            QVERIFY(QTest::qWaitFor([&] { return statusText(dialog, 0) == QLatin1String("Bound Online"); }, 15000));
            QCOMPARE(actionButton(dialog, 0)->text(), QStringLiteral("Unbind"));
            QCOMPARE(runtime.boundDeviceId(QStringLiteral("nmb")), kCameraMac);
            // The active address is waited for separately, as the "Bound Online" status does not
            // prove that the runtime has already switched to the camera.
            QVERIFY(QTest::qWaitFor(
                [&] { return runtime.activeNmbAddress() == bindingtest::addressOf(m_camera); }, 15000));

            // Asked again, the open window comes back and nothing new is made.
            dialog->showMinimized();
            // This call is nested in the outer openTool(), which is still running. It has to
            // restore the minimized window and return, or the checks below would not be reached.
            tools.openTool(ToolTipsActionType::DeviceBinding);
            QCOMPARE(host->dialog(), dialog.data());
            QVERIFY(!dialog->isMinimized());
            QCOMPARE(bindingWindows(), 1);
        });
        tools.openTool(ToolTipsActionType::DeviceBinding);
        // Shows that the queued checks really ran; a lambda that was never called would otherwise
        // pass unnoticed.
        QVERIFY(ran);
        QVERIFY(!host->dialog());
        QCOMPARE(boxes.unexpected(), 0);
        QVERIFY(boxes.boxes().isEmpty());
    }

private:
    QuorServerProcess m_server;
    CameraSimProcess m_camera;
};

TESSARA_TEST_MAIN(TestBindingFromTools)
#include "test_binding_from_tools.moc"
