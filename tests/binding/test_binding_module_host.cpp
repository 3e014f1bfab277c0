// The binding module host with its "Device Binding" window offscreen, on the
// real local server and cache, the camera simulator as the camera on the USB
// link and the simulated Bluetooth host as the light stack. Message boxes are
// answered by script; the user operation log is read from its file.
#include "modules/binding/BindingAutoPromptService.h"
#include "modules/binding/BindingModuleHost.h"
#include "modules/binding/DeviceBindingRuntimeService.h"
#include "modules/binding/DeviceBindingWidget.h"
#include "modules/binding/DeviceProbeService.h"
#include "modules/binding/NmbDeviceProbe.h"
#include "modules/binding/PlxDeviceProbe.h"

#include "app/CommonMessageBox.h"
#include "app/utils/UserLogManager.h"
#include "devices/LightManager.h"
#include "devices/PellixDeviceService.h"
#include "devices/DeviceBindingLink.h"
#include "devices/bluetooth/SimulatedBluetoothBackend.h"
#include "network/RestResponse.h"

#include "BindingCountingSource.h"
#include "BindingTestCameras.h"
#include "support/MessageBoxScript.h"
#include "support/SignedInSession.h"
#include "support/TestMain.h"

#include <QFile>
#include <QLabel>
#include <QPushButton>
#include <QScopeGuard>
#include <QSignalSpy>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include <memory>

using bindingtest::addressOf;
using bindingtest::CountingSource;
using bindingtest::setCameraAddresses;
using bindingtest::setDeviceInfo;
using tessara::test::CameraSimProcess;
using tessara::test::MessageBoxScript;
using tessara::test::QuorServerProcess;

namespace {

// The upper-case form is the one the host is expected to use. The simulator and some tests supply
// the same address in lower case.
const QString kCameraMac = QStringLiteral("A4:5E:60:C2:10:01");
const QString kOtherCameraMac = QStringLiteral("A4:5E:60:C2:20:02");
// The simulated Bluetooth host advertises this module only in tests that put it into m_lights.
const QString kLightA = QStringLiteral("0A:00:00:00:00:0A");

// The host's own data source: every call goes to the real server; status
// queries and binds can be held until the test hands their replies on.
class HostSource : public BindingDataSource
{
public:
    // One entry per status query, in the order of the calls. It is added when the query is sent,
    // so a query whose reply is still held already counts.
    QList<QStringList> queries;
    QList<BindDeviceRequest> binds;
    QList<UnbindDeviceRequest> unbinds;
    // Both flags are read when a call is made. Changing one later has no effect on calls already
    // under way.
    bool holdQueries = false;
    bool holdBinds = false;
    // Replies that have arrived from the server but have not been handed on, each with its result
    // bound in.
    QList<std::function<void()>> held;

    void listBindings(const QString& ownerType, const QString& ownerId, BindingListCallback callback) override
    {
        m_inner.listBindings(ownerType, ownerId, std::move(callback));
    }
    void listBindableDevices(const QString& ownerType, const QString& ownerId, BindableListCallback callback) override
    {
        m_inner.listBindableDevices(ownerType, ownerId, std::move(callback));
    }
    void queryBindingStatus(const QString& ownerType, const QString& ownerId, const QStringList& deviceIds,
                            BindingStatusCallback callback) override
    {
        queries.append(deviceIds);
        m_inner.queryBindingStatus(ownerType, ownerId, deviceIds, hold(holdQueries, std::move(callback)));
    }
    void bindDevice(const BindDeviceRequest& request, BindDeviceCallback callback) override
    {
        binds.append(request);
        m_inner.bindDevice(request, hold(holdBinds, std::move(callback)));
    }
    void unbindDevice(const UnbindDeviceRequest& request, BindingVoidCallback callback) override
    {
        unbinds.append(request);
        m_inner.unbindDevice(request, std::move(callback));
    }
    void reportDeviceConnected(const DeviceConnectedRequest& request, BindingVoidCallback callback) override
    {
        m_inner.reportDeviceConnected(request, std::move(callback));
    }

    // Runs the held replies that have arrived; false when none had.
    bool releaseHeld()
    {
        // Waits with the event loop running, as the server's reply may still be on its way when
        // the test asks for it.
        if (!QTest::qWaitFor([&] { return !held.isEmpty(); }, 15000))
            return false;
        // Empties the list before the first reply runs. A reply can make the host send its next
        // call, and what that call holds back must go into a fresh list, not into the one being
        // walked.
        const QList<std::function<void()>> replies = std::exchange(held, {});
        for (const auto& reply : replies)
            reply();
        return true;
    }

private:
    template <typename T>
    BindingCallback<T> hold(bool holding, BindingCallback<T> callback)
    {
        if (!holding)
            return callback;
        // The result is captured by value, because the reference is valid only during the call and
        // the stored reply runs later. The hold sits on the reply side: the server has already
        // carried out the request.
        return [this, callback](const UseCaseResult<T>& result) { held.append([callback, result] { callback(result); }); };
    }

    BindingServiceDataSource m_inner;
};

QTableWidget* tableOf(DeviceBindingWidget* dialog)
{
    return dialog->ui().deviceTable;
}

// Joins the non-empty labels of the status cell, so "Bound" and "Offline" read "Bound Offline". A
// row without a cell widget, such as the placeholder row, gives an empty string.
QString statusText(DeviceBindingWidget* dialog, int row)
{
    QWidget* cell = tableOf(dialog)->cellWidget(row, 1);
    if (!cell)
        return {};
    QStringList texts;
    for (QLabel* label : cell->findChildren<QLabel*>()) {
        if (!label->text().isEmpty())
            texts << label->text();
    }
    return texts.join(QLatin1Char(' '));
}

// Null for a row without a button. The table owns its cell widgets, so a pointer is good only
// until the row is rebuilt; look the button up again after a change.
QPushButton* actionButton(DeviceBindingWidget* dialog, int row)
{
    QWidget* cell = tableOf(dialog)->cellWidget(row, 3);
    return cell ? cell->findChild<QPushButton*>() : nullptr;
}

// Takes the first label in the name column. In these tests that is the serial "SN-CAM" for the
// camera and the advertised name "PLX-A" for the light module.
QString ssidText(DeviceBindingWidget* dialog, int row)
{
    QWidget* cell = tableOf(dialog)->cellWidget(row, 0);
    QLabel* label = cell ? cell->findChild<QLabel*>() : nullptr;
    return label ? label->text() : QString();
}

}  // namespace

// The server, the camera simulator and the log directory live for the whole run, while the host
// and the services around it are built for each test by makeHost(). Bindings outlast a test on the
// server, so init() clears them and cleanup() takes the objects down again.
class TestBindingModuleHost : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void init();
    void cleanup();
    void cleanupTestCase();

    void mergeKeepsBindingsFirstWithLiveProbeFields();
    void offlineListsOnlyThisPcsBindingsWithoutQuery();
    void onlineWithoutProbesListsBindingsWithoutQuery();
    void probedBoundCameraIsListedOnce();
    void otherPcsDeviceIsNotBindable();
    void bindChecksAndRequestIds();
    void changesDuringAQueryGiveOneMoreQuery();
    void closingDuringBindStillLogs_data();
    void closingDuringBindStillLogs();
    void acceptedUnbindLogsAndClearsTheRow();

private:
    // Call it after m_lights is filled: the simulated Bluetooth host copies that list when it is
    // created.
    void makeHost();
    // Opens the window and runs the steps inside its modal loop; the window
    // is closed afterwards whatever the steps did.
    void withDialog(const std::function<void(DeviceBindingWidget*)>& steps);
    bool bindOnServer(const QString& model, const QString& deviceId, const QString& connType,
                      const QString& owner = QString());
    bool unbindOnServer(const QString& deviceId, const QString& owner = QString());
    // True once the refresh has ended, whether or not it reached the server. Ask isOnline() for
    // the outcome.
    bool refreshRuntime();
    QStringList logLines();

    QuorServerProcess m_server;
    CameraSimProcess m_camera;
    QTemporaryDir m_logDir;
    QString m_token;
    QString m_dataVersion;
    QString m_machineId;
    // Read by the backend factory each time it makes a new backend; changing it does not alter a
    // backend that already exists.
    QStringList m_lights;
    // The order matters: the objects below hold plain pointers to ones above them. Members are
    // destroyed from the bottom up, so the host goes before the sources and services it uses.
    std::unique_ptr<CountingSource> m_runtimeSource;
    std::unique_ptr<CountingSource> m_reportSource;
    std::unique_ptr<DeviceBindingRuntimeService> m_runtime;
    std::unique_ptr<BindingAutoPromptService> m_prompt;
    std::unique_ptr<HostSource> m_hostSource;
    std::unique_ptr<BindingModuleHost> m_host;
    std::unique_ptr<MessageBoxScript> m_boxes;
};

void TestBindingModuleHost::initTestCase()
{
    QVERIFY2(m_server.start(), qPrintable(m_server.errorString() + QLatin1Char('\n') + m_server.output()));
    m_token = tessara::test::signInAsAdmin(m_server);
    QVERIFY(!m_token.isEmpty());
    m_dataVersion = tessara::test::serverVersion().dataVersion;
    QVERIFY(!m_dataVersion.isEmpty());
    QVERIFY2(m_camera.start(), qPrintable(m_camera.errorString()));
    // The owner id of "this PC". Bindings set up under it are the ones the host takes for its own.
    m_machineId = AppSettings::instance().machineId();
    QVERIFY(!m_machineId.isEmpty());
    QVERIFY(m_logDir.isValid());
    // Writes the user log into the temporary directory, from where logLines() reads it back.
    QVERIFY(utils::UserLogManager::instance().initialize(m_logDir.path(), 1 << 20, 30));
    // The factory runs later, whenever the light stack needs a backend, and looks at m_lights at
    // that moment. It captures this object, which is why cleanupTestCase() has to remove it.
    LightManager::setBackendFactory([this] {
        auto* backend = new SimulatedBluetoothBackend;
        backend->setDiscoveryWindow(20);
        for (const QString& address : std::as_const(m_lights))
            backend->addModule(QStringLiteral("PLX-A"), address);
        return backend;
    });
}

void TestBindingModuleHost::init()
{
    QVERIFY(tessara::test::useServer(m_server.baseUrl(), m_token));
    QVERIFY(tessara::test::openFreshCache(m_server.baseUrl(), m_dataVersion));
    GlobalConfig::instance().setOrgUid(QStringLiteral("org-A"));
    // An earlier test may have left any of these devices bound to either owner, which would take a
    // slot or make a bind fail. Usually there is nothing to unbind, so the results are ignored.
    for (const QString& id : {kCameraMac, kOtherCameraMac, kLightA}) {
        unbindOnServer(id);
        unbindOnServer(id, QStringLiteral("OTHER-PC"));
    }
    // The camera reports its address in lower case on purpose: tests that compare with kCameraMac
    // thereby check that the host changes it to upper case.
    QVERIFY(setDeviceInfo(m_camera, QJsonObject{{QStringLiteral("macid"), kCameraMac.toLower()},
                                                {QStringLiteral("sn"), QStringLiteral("SN-CAM")}}));
    // The simulator keeps running, but with no address set the probe finds no camera. A test that
    // wants it found sets the address itself.
    setCameraAddresses(QString(), QString());
    m_lights.clear();
    m_boxes = std::make_unique<MessageBoxScript>();
    // Starts each test without old lines, so the last line in the log comes from the test itself.
    QFile::remove(utils::UserLogManager::instance().currentFile());
}

void TestBindingModuleHost::cleanup()
{
    // Users go before what they use: the host has pointers to its source, the prompt service and
    // the runtime, and the runtime has pointers to its two sources.
    m_host.reset();
    m_hostSource.reset();
    m_prompt.reset();
    m_runtime.reset();
    m_runtimeSource.reset();
    m_reportSource.reset();
    PellixDeviceService::instance().shutdown();
    // Boxes that appeared without a scripted answer are counted, so a stray message fails a test
    // whose own checks all passed.
    QCOMPARE(m_boxes->unexpected(), 0);
    m_boxes.reset();
    // Gives events still queued by the destroyed objects a turn before the sync manager is
    // stopped.
    QTest::qWait(20);
    quordb::QuorDBSyncManager::instance().stop();
}

void TestBindingModuleHost::cleanupTestCase()
{
    // The factory captured this object and must not be called once it is gone.
    LightManager::setBackendFactory({});
    m_camera.stop();
    m_server.stop();
}

void TestBindingModuleHost::makeHost()
{
    // The light stack with the modules this test advertises.
    PellixDeviceService::instance().shutdown();
    // After the shutdown this sets the light stack up again, with a backend that advertises what
    // m_lights holds now.
    PellixDeviceService::instance().ensureDevice();

    m_runtimeSource = std::make_unique<CountingSource>();
    m_reportSource = std::make_unique<CountingSource>();
    DeviceBindingRuntimeParts runtimeParts;
    runtimeParts.refreshSource = m_runtimeSource.get();
    runtimeParts.reportSource = m_reportSource.get();
    runtimeParts.startProbe = false;
    m_runtime = std::make_unique<DeviceBindingRuntimeService>(runtimeParts);
    m_prompt = std::make_unique<BindingAutoPromptService>(m_runtime.get());
    // The pairing question has tests of its own.
    m_prompt->setSuppressed(true);
    // The two services refer to each other. The prompt service takes the runtime in its
    // constructor, so the way back can only be set afterwards.
    m_runtime->setPromptService(m_prompt.get());

    // The host gets a source of its own. BindingServiceDataSource refuses a call while another is
    // running, so a shared one could turn down the host's query during a refresh of the runtime.
    // It also keeps the recorded calls to those of the host.
    m_hostSource = std::make_unique<HostSource>();
    BindingModuleHostParts parts;
    parts.runtime = m_runtime.get();
    parts.dataSource = m_hostSource.get();
    parts.prompt = m_prompt.get();
    m_host = std::make_unique<BindingModuleHost>(parts, nullptr);
    // Short intervals let the probes report well within the waiting times of the tests.
    m_host->probeService()->nmbProbe()->setPollInterval(100);
    m_host->probeService()->nmbProbe()->setRequestTimeout(1000);
    m_host->probeService()->plxProbe()->setRetryDelayDivisor(20);
}

// openBindingDialog() returns only when the window has closed, so the steps cannot simply follow
// it. They are queued first and run inside its modal loop.
void TestBindingModuleHost::withDialog(const std::function<void(DeviceBindingWidget*)>& steps)
{
    // Shows that the steps really ran; without it a window that never opened would look like a
    // passed test.
    bool ran = false;
    QTimer::singleShot(0, this, [&] {
        ran = true;
        // Becomes null when the window is destroyed, so the guard below also works after steps
        // that closed it themselves.
        QPointer<DeviceBindingWidget> dialog = m_host->dialog();
        // A failed check returns from the steps early. The guard closes the window on that path
        // too; otherwise the modal loop would go on and the test would hang.
        const auto closeAfter = qScopeGuard([&] {
            if (dialog)
                dialog->close();
        });
        QVERIFY(dialog);
        steps(dialog);
    });
    m_host->openBindingDialog();
    QVERIFY(ran);
    // Once closed, the host no longer has a window and the probing has stopped, as it runs only
    // while the window is open.
    QVERIFY(!m_host->dialog());
    QVERIFY(!m_host->probeService()->isRunning());
}

// Goes straight to the server, past the host, so the bind appears neither in m_hostSource->binds
// nor in the user log. A new binding answers 201, which isApiSuccess() has to accept.
bool TestBindingModuleHost::bindOnServer(const QString& model, const QString& deviceId, const QString& connType,
                                         const QString& owner)
{
    const QJsonObject reply = tessara::test::call(RestApi::bindDevice(
        QStringLiteral("pc"), owner.isEmpty() ? m_machineId : owner, model, deviceId, connType, QString()));
    return isApiSuccess(reply);
}

// Sends no model; the device id says which binding to remove. False when the server refuses, for
// instance because nothing was bound.
bool TestBindingModuleHost::unbindOnServer(const QString& deviceId, const QString& owner)
{
    return isApiSuccess(tessara::test::call(
        RestApi::unbindDevice(QStringLiteral("pc"), owner.isEmpty() ? m_machineId : owner, QString(), deviceId)));
}

bool TestBindingModuleHost::refreshRuntime()
{
    bool done = false;
    // The result handed to the callback is ignored, as the offline test needs a refresh that ends
    // without reaching the server.
    m_runtime->refresh([&](bool) { done = true; });
    return QTest::qWaitFor([&] { return done; }, 15000);
}

QStringList TestBindingModuleHost::logLines()
{
    // Lines still waiting in the log manager have to be in the file before it is read.
    utils::UserLogManager::instance().flush();
    QFile file(utils::UserLogManager::instance().currentFile());
    if (!file.open(QIODevice::ReadOnly))
        return {};
    // Skipping empty parts drops the piece after the final line break, so last() is a real line.
    return QString::fromUtf8(file.readAll()).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
}

void TestBindingModuleHost::mergeKeepsBindingsFirstWithLiveProbeFields()
{
    DeviceBindingItem cameraBinding;
    cameraBinding.model = QStringLiteral("NMB-100");
    // This binding has no deviceId, so the serial takes its place. Trimmed and in upper case it
    // becomes kCameraMac and matches the probed camera.
    cameraBinding.deviceSerial = QStringLiteral(" a4:5e:60:c2:10:01 ");
    cameraBinding.ssid = QStringLiteral(" Cam ");
    cameraBinding.boundAt = QStringLiteral("2026-01-01T00:00:00Z");
    cameraBinding.lastConnectedAt = QStringLiteral("2026-01-02T00:00:00Z");
    DeviceBindingItem lightBinding;
    lightBinding.model = QStringLiteral("PLX-100");
    lightBinding.bindingSlot = QStringLiteral("plx");
    // Light module ids are only trimmed; their letters keep their case, as the result below shows.
    lightBinding.deviceId = QStringLiteral(" 0a:00:00:00:00:0a ");
    DeviceBindingItem empty;

    ProbedDevice other;
    // Kind 1 is a light module. The probed camera keeps the default kind.
    other.kind = 1;
    other.deviceId = QStringLiteral("0B:00:00:00:00:0B");
    ProbedDevice probedCamera;
    probedCamera.deviceId = kCameraMac.toLower();
    probedCamera.address = QStringLiteral("127.0.0.1:1");
    probedCamera.version = QStringLiteral("2.0");
    probedCamera.connType = QStringLiteral("wifi");
    // Contradicts the binding on purpose: a device in this PC's list of bindings has to come out
    // as "self", whatever the probe entry says.
    probedCamera.bindState = QStringLiteral("unbound");
    ProbedDevice nameless;

    // Three bindings and three probes give three entries: one of each is dropped for having no id,
    // and the camera, present on both sides, is merged into one.
    const QList<ProbedDevice> list = BindingModuleHost::mergeBindingsWithProbes(
        {cameraBinding, empty, lightBinding}, {other, probedCamera, nameless});
    QCOMPARE(list.size(), qsizetype(3));
    QCOMPARE(list[0].deviceId, kCameraMac);
    QCOMPARE(list[0].bindState, QStringLiteral("self"));
    // Address, version and connection type come from the probe, while the name and the two times
    // come from the binding.
    QCOMPARE(list[0].address, QStringLiteral("127.0.0.1:1"));
    QCOMPARE(list[0].version, QStringLiteral("2.0"));
    QCOMPARE(list[0].connType, QStringLiteral("wifi"));
    QVERIFY(list[0].online);
    QCOMPARE(list[0].ssid, QStringLiteral("Cam"));
    QCOMPARE(list[0].boundAt, cameraBinding.boundAt);
    QCOMPARE(list[0].lastConnectedAt, cameraBinding.lastConnectedAt);
    QCOMPARE(list[1].kind, 1);
    QCOMPARE(list[1].deviceId, QStringLiteral("0a:00:00:00:00:0a"));
    // The bound light module has no matching probe, so it stays in the list but offline.
    QVERIFY(!list[1].online);
    // The probed device without a binding comes last, although it was first in its list.
    QCOMPARE(list[2].deviceId, other.deviceId);
    // The same input without the entries that have no binding: the probed light module drops out
    // and two remain.
    QCOMPARE(BindingModuleHost::boundEntriesOnly({cameraBinding, lightBinding}, {other, probedCamera}).size(),
             qsizetype(2));
}

void TestBindingModuleHost::offlineListsOnlyThisPcsBindingsWithoutQuery()
{
    QVERIFY(bindOnServer(QStringLiteral("NMB-100"), kCameraMac, QStringLiteral("usb")));
    m_lights = {kLightA};
    makeHost();
    // The binding reaches the cache, then the server goes away.
    QVERIFY(refreshRuntime());
    QVERIFY(m_runtime->isOnline());
    QVERIFY(tessara::test::useServer(QStringLiteral("http://127.0.0.1:1"), m_token));
    QVERIFY(refreshRuntime());
    QVERIFY(!m_runtime->isOnline());
    QCOMPARE(m_runtime->boundDeviceId(QStringLiteral("nmb")), kCameraMac);
    withDialog([&](DeviceBindingWidget* dialog) {
        // The unbound light module is probed, and left out.
        QVERIFY(QTest::qWaitFor([&] { return m_host->probeService()->devices().size() == 1; }, 5000));
        QVERIFY(QTest::qWaitFor([&] { return !m_runtime->isOnline() && !dialog->isBusy(); }, 15000));
        // Leaves time for a late update that might still add the light module.
        QTest::qWait(100);
        QCOMPARE(dialog->devices().size(), qsizetype(1));
        QCOMPARE(dialog->devices().first().deviceId, kCameraMac);
        QCOMPARE(dialog->devices().first().bindState, QStringLiteral("self"));
        QVERIFY(!dialog->bindingActionsEnabled());
        // An empty tab has one row with a text in it, not zero rows. The light tab is in front
        // when the window opens.
        QCOMPARE(tableOf(dialog)->rowCount(), 1);
        QCOMPARE(tableOf(dialog)->item(0, 0)->text(), QStringLiteral("No device available"));
        QTest::mouseClick(dialog->ui().tabNmb100, Qt::LeftButton);
        QCOMPARE(statusText(dialog, 0), QStringLiteral("Bound Offline"));
        QVERIFY(!actionButton(dialog, 0)->isEnabled());
        // Offline, the light module is found and still no status query goes out.
        QVERIFY(m_hostSource->queries.isEmpty());
    });
}

void TestBindingModuleHost::onlineWithoutProbesListsBindingsWithoutQuery()
{
    QVERIFY(bindOnServer(QStringLiteral("NMB-100"), kCameraMac, QStringLiteral("usb")));
    makeHost();
    withDialog([&](DeviceBindingWidget* dialog) {
        // No light is advertised and no camera address is set, so the one entry can come only from
        // the binding.
        QVERIFY(QTest::qWaitFor([&] { return dialog->devices().size() == 1; }, 15000));
        QVERIFY(m_runtime->isOnline());
        QVERIFY(dialog->bindingActionsEnabled());
        QVERIFY(!dialog->isBusy());
        QTest::mouseClick(dialog->ui().tabNmb100, Qt::LeftButton);
        QCOMPARE(statusText(dialog, 0), QStringLiteral("Bound Offline"));
        QCOMPARE(actionButton(dialog, 0)->text(), QStringLiteral("Unbind"));
        QVERIFY(actionButton(dialog, 0)->isEnabled());
        // A query sent a little later would show up here. There is none, because no probed device
        // needs its state looked up.
        QTest::qWait(200);
        QVERIFY(m_hostSource->queries.isEmpty());
    });
}

void TestBindingModuleHost::probedBoundCameraIsListedOnce()
{
    QVERIFY(bindOnServer(QStringLiteral("NMB-100"), kCameraMac, QStringLiteral("usb")));
    setCameraAddresses(addressOf(m_camera), QString());
    makeHost();
    withDialog([&](DeviceBindingWidget* dialog) {
        // The binding can be listed as offline before the probe has answered. Waiting for "online"
        // skips that stage, which a wait for one entry would already accept.
        QVERIFY(QTest::qWaitFor(
            [&] { return !dialog->devices().isEmpty() && dialog->devices().first().online && !dialog->isBusy(); },
            15000));
        QVERIFY(!m_hostSource->queries.isEmpty());
        // The camera reported its address in lower case, and the query asks for it in upper case.
        // A device known to be bound to this PC is asked about like any other.
        QCOMPARE(m_hostSource->queries.last(), QStringList{kCameraMac});
        QCOMPARE(dialog->devices().size(), qsizetype(1));
        const ProbedDevice shown = dialog->devices().first();
        const DeviceBindingItem binding = m_runtime->bindingFor(QStringLiteral("nmb"));
        QCOMPARE(shown.bindState, QStringLiteral("self"));
        QCOMPARE(shown.address, addressOf(m_camera));
        QCOMPARE(shown.connType, QStringLiteral("usb"));
        QCOMPARE(shown.boundAt, binding.boundAt);
        // Needed beside the comparison above, which two empty times would pass as well.
        QVERIFY(!shown.boundAt.isEmpty());
        QCOMPARE(shown.lastConnectedAt, binding.lastConnectedAt);
        QTest::mouseClick(dialog->ui().tabNmb100, Qt::LeftButton);
        QCOMPARE(tableOf(dialog)->rowCount(), 1);
        QCOMPARE(statusText(dialog, 0), QStringLiteral("Bound Online"));
        QCOMPARE(ssidText(dialog, 0), QStringLiteral("SN-CAM"));
    });
}

void TestBindingModuleHost::otherPcsDeviceIsNotBindable()
{
    QVERIFY(bindOnServer(QStringLiteral("PLX-100"), kLightA, QStringLiteral("bt"), QStringLiteral("OTHER-PC")));
    m_lights = {kLightA};
    makeHost();
    withDialog([&](DeviceBindingWidget* dialog) {
        // The runtime knows only this PC's bindings, so "other" can come only from the answer to
        // the status query.
        QVERIFY(QTest::qWaitFor(
            [&] { return dialog->devices().size() == 1 && dialog->devices().first().bindState == "other"; }, 15000));
        QCOMPARE(m_hostSource->queries.last(), QStringList{kLightA});
        // The status reads the same as for a device of one's own. The button makes the difference:
        // "Bind", and disabled, instead of "Unbind".
        QCOMPARE(statusText(dialog, 0), QStringLiteral("Bound Online"));
        QCOMPARE(actionButton(dialog, 0)->text(), QStringLiteral("Bind"));
        QVERIFY(!actionButton(dialog, 0)->isEnabled());
    });
}

void TestBindingModuleHost::bindChecksAndRequestIds()
{
    makeHost();
    withDialog([&](DeviceBindingWidget* dialog) {
        QVERIFY(QTest::qWaitFor([&] { return m_runtime->isOnline() && !dialog->isBusy(); }, 15000));

        // The answer has to be set before the signal, because the box opens and is answered while
        // the emit is still running.
        m_boxes->answer(CommonMessageBox::AcceptButton);
        // Emitting the signal in place of a click lets the test pass ids that no probed device in
        // the table has.
        emit dialog->bindRequested(QStringLiteral("NMB-100"), QStringLiteral("NMB-FALLBACK-0011"),
                                   QStringLiteral("usb"));
        QCOMPARE(m_boxes->boxes().size(), qsizetype(1));
        QCOMPARE(m_boxes->boxes().last().kind, int(CommonMessageBox::Warning));
        QCOMPARE(m_boxes->boxes().last().title, QStringLiteral("Device Binding"));
        QCOMPARE(m_boxes->boxes().last().lines.join(' '),
                 QStringLiteral("This NMB device does not provide a stable device ID. Update the device firmware "
                                "before binding."));
        QVERIFY(m_hostSource->binds.isEmpty());

        // A camera bind carries the id trimmed and upper-cased.
        QSignalSpy changed(m_runtime.get(), &DeviceBindingRuntimeService::bindingsChanged);
        emit dialog->bindRequested(QStringLiteral("NMB-100"), QStringLiteral(" a4:5e:60:c2:10:01 "),
                                   QStringLiteral("usb"));
        // Checked right after the emit, as the host sends the bind before the signal handler
        // returns.
        QCOMPARE(m_hostSource->binds.size(), qsizetype(1));
        QCOMPARE(m_hostSource->binds.last().deviceId, kCameraMac);
        QCOMPARE(m_hostSource->binds.last().deviceSerial, kCameraMac);
        QCOMPARE(m_hostSource->binds.last().ownerId, m_machineId);
        // The reply alone is not enough: the next step needs the runtime to know the binding,
        // since the check for a second camera relies on it.
        QVERIFY(QTest::qWaitFor([&] { return m_runtime->boundDeviceId(QStringLiteral("nmb")) == kCameraMac; },
                                15000));
        QVERIFY(QTest::qWaitFor([&] { return !m_host->isRequestInFlight() && !dialog->isBusy(); }, 15000));
        QVERIFY(logLines().last().contains(QStringLiteral("Paired device")));

        // A second camera while one is bound.
        m_boxes->answer(CommonMessageBox::AcceptButton);
        emit dialog->bindRequested(QStringLiteral("NMB-100"), kOtherCameraMac, QStringLiteral("usb"));
        QCOMPARE(m_boxes->boxes().size(), qsizetype(2));
        QCOMPARE(m_boxes->boxes().last().kind, int(CommonMessageBox::Information));
        QCOMPARE(m_boxes->boxes().last().lines.join(' '),
                 QStringLiteral("This PC already has a device of this type bound. Unbind it first."));
        // The count is still one: the host refused by what the runtime knows, without asking the
        // server. The text is the one the data source shows for code 40306.
        QCOMPARE(m_hostSource->binds.size(), qsizetype(1));

        // The bound camera itself passes the check.
        emit dialog->bindRequested(QStringLiteral("NMB-100"), kCameraMac, QStringLiteral("usb"));
        // The check compares the device and not just the slot, so the bound camera may be sent
        // again, and the server accepts that.
        QCOMPARE(m_hostSource->binds.size(), qsizetype(2));
        QVERIFY(QTest::qWaitFor([&] { return !m_host->isRequestInFlight(); }, 15000));

        // A light-module bind carries the id only trimmed.
        emit dialog->bindRequested(QStringLiteral("PLX-100"), QStringLiteral(" 0a:bc:00:00:00:0d "),
                                   QStringLiteral("bt"));
        QCOMPARE(m_hostSource->binds.size(), qsizetype(3));
        QCOMPARE(m_hostSource->binds.last().deviceId, QStringLiteral("0a:bc:00:00:00:0d"));
        QVERIFY(QTest::qWaitFor([&] { return !m_host->isRequestInFlight(); }, 15000));
        // This id is not among those init() clears. Left bound, it would keep this PC's light slot
        // taken for the tests that follow.
        unbindOnServer(QStringLiteral("0a:bc:00:00:00:0d"));
        QCOMPARE(m_boxes->boxes().size(), qsizetype(2));
    });
}

void TestBindingModuleHost::changesDuringAQueryGiveOneMoreQuery()
{
    m_lights = {kLightA};
    makeHost();
    // Set before the window opens, so that the very first query is already held.
    m_hostSource->holdQueries = true;
    withDialog([&](DeviceBindingWidget* dialog) {
        QVERIFY(QTest::qWaitFor([&] { return m_hostSource->queries.size() == 1; }, 15000));
        QVERIFY(dialog->isBusy());
        // Two changes while the reply is outstanding are remembered as one: a single further query
        // follows, not two.
        emit m_host->probeService()->devicesChanged();
        emit m_host->probeService()->devicesChanged();
        QCOMPARE(m_hostSource->queries.size(), 1);

        // The first reply is not shown; one more query follows it.
        QVERIFY(m_hostSource->releaseHeld());
        // The first reply is out of date, as devices changed after its query was sent. It is
        // dropped and the list stays empty until the second one.
        QVERIFY(dialog->devices().isEmpty());
        QVERIFY(QTest::qWaitFor([&] { return m_hostSource->queries.size() == 2; }, 5000));
        QVERIFY(m_hostSource->releaseHeld());
        QCOMPARE(dialog->devices().size(), qsizetype(1));
        QCOMPARE(dialog->devices().first().bindState, QStringLiteral("unbound"));
        QVERIFY(!dialog->isBusy());
        // A third query would appear within this time if the second reply were to start another.
        QTest::qWait(200);
        QCOMPARE(m_hostSource->queries.size(), 2);
    });
}

void TestBindingModuleHost::closingDuringBindStillLogs_data()
{
    QTest::addColumn<QString>("owner");  // where the light is bound before, or empty
    QTest::addColumn<QString>("logged");
    QTest::newRow("success") << "" << "Paired device";
    // The light module already belongs to another PC, so the server refuses the bind.
    QTest::newRow("failure") << "OTHER-PC" << "Failed to pair device";
}

void TestBindingModuleHost::closingDuringBindStillLogs()
{
    QFETCH(QString, owner);
    QFETCH(QString, logged);
    if (!owner.isEmpty())
        QVERIFY(bindOnServer(QStringLiteral("PLX-100"), kLightA, QStringLiteral("bt"), owner));
    makeHost();
    m_hostSource->holdBinds = true;
    withDialog([&](DeviceBindingWidget* dialog) {
        QVERIFY(QTest::qWaitFor([&] { return m_runtime->isOnline() && !dialog->isBusy(); }, 15000));
        // No module is advertised here; the signal alone is enough to start the bind.
        emit dialog->bindRequested(QStringLiteral("PLX-100"), kLightA, QStringLiteral("bt"));
        QCOMPARE(m_hostSource->binds.size(), qsizetype(1));
        QVERIFY(dialog->isBusy());
        // Closes the window while the reply is held back, so the bind is still open when
        // withDialog() returns.
        dialog->close();
    });
    // The request belongs to the host and outlives the window.
    QVERIFY(m_host->isRequestInFlight());
    // Hands on the reply after the window has gone, so the host has to deal with it without a
    // window.
    QVERIFY(m_hostSource->releaseHeld());
    QVERIFY(!m_host->isRequestInFlight());
    const QStringList lines = logLines();
    QVERIFY(!lines.isEmpty());
    QVERIFY2(lines.last().contains(logged), qPrintable(lines.last()));
    // With the window closed, a failure is written to the log only and no box appears, in the
    // second row as well.
    QVERIFY(m_boxes->boxes().isEmpty());
}

void TestBindingModuleHost::acceptedUnbindLogsAndClearsTheRow()
{
    QVERIFY(bindOnServer(QStringLiteral("PLX-100"), kLightA, QStringLiteral("bt")));
    QVERIFY(bindOnServer(QStringLiteral("NMB-100"), kCameraMac, QStringLiteral("usb")));
    m_lights = {kLightA};
    makeHost();
    // The light stack follows this runtime's bindings, as in the program.
    DeviceBindingLink::registerLink(m_runtime.get());
    // Takes the link back however the test ends. The runtime is destroyed in cleanup(), and the
    // link must not keep pointing to it.
    const auto unregister = qScopeGuard([] { DeviceBindingLink::registerLink(nullptr); });
    withDialog([&](DeviceBindingWidget* dialog) {
        QVERIFY(QTest::qWaitFor([&] { return dialog->devices().size() == 2 && !dialog->isBusy(); }, 15000));
        // Only the first five letters are compared, as the part about the connection can still
        // change at this point.
        QCOMPARE(statusText(dialog, 0).left(5), QStringLiteral("Bound"));
        // The bound light is linked (its firmware asked) before the unbind
        // drops that link.
        QVERIFY(QTest::qWaitFor([] { return PellixDeviceService::instance().isLinkReady(); }, 15000));
        QPushButton* unbind = actionButton(dialog, 0);
        QCOMPARE(unbind->text(), QStringLiteral("Unbind"));
        QCOMPARE(ssidText(dialog, 0), QStringLiteral("PLX-A"));

        // A refused question sends nothing. It names the device as the
        // list does.
        m_boxes->answer(CommonMessageBox::RejectButton);
        QTest::mouseClick(unbind, Qt::LeftButton);
        QCOMPARE(m_boxes->boxes().size(), qsizetype(1));
        QCOMPARE(m_boxes->boxes().last().title, QStringLiteral("Unbind Device"));
        QCOMPARE(m_boxes->boxes().last().lines.join(' '),
                 QStringLiteral("Are you sure you want to unbind device \"PLX-A\"?"));
        QVERIFY(m_hostSource->unbinds.isEmpty());

        m_boxes->answer(CommonMessageBox::AcceptButton);
        QTest::mouseClick(actionButton(dialog, 0), Qt::LeftButton);
        // The request goes out during the click, right after the question was accepted.
        QCOMPARE(m_hostSource->unbinds.size(), qsizetype(1));
        QCOMPARE(m_hostSource->unbinds.last().deviceId, kLightA);
        // The light module is still found nearby, now unbound.
        QVERIFY(QTest::qWaitFor(
            [&] { return !statusText(dialog, 0).startsWith(QStringLiteral("Bound")) && !dialog->isBusy(); }, 15000));
        // The module is still advertised, so its row turns from bound to available. The camera
        // further down, which no probe finds, loses its row instead.
        QCOMPARE(statusText(dialog, 0), QStringLiteral("Available"));
        QCOMPARE(actionButton(dialog, 0)->text(), QStringLiteral("Bind"));
        QVERIFY(logLines().last().contains(QStringLiteral("Unpaired device")));
        // It stays listed once its dropped link has been reported.
        QTest::qWait(300);
        QVERIFY(!PellixDeviceService::instance().isLinkReady());
        QCOMPARE(ssidText(dialog, 0), QStringLiteral("PLX-A"));
        QCOMPARE(statusText(dialog, 0), QStringLiteral("Available"));

        // The camera no probe finds leaves the list.
        QTest::mouseClick(dialog->ui().tabNmb100, Qt::LeftButton);
        QCOMPARE(statusText(dialog, 0), QStringLiteral("Bound Offline"));
        m_boxes->answer(CommonMessageBox::AcceptButton);
        QTest::mouseClick(actionButton(dialog, 0), Qt::LeftButton);
        // Only the placeholder row has a table item in its first cell, as device rows use cell
        // widgets. A non-null item therefore means that the camera has left the list.
        QVERIFY(QTest::qWaitFor([&] { return tableOf(dialog)->item(0, 0) && !dialog->isBusy(); }, 15000));
        QCOMPARE(tableOf(dialog)->item(0, 0)->text(), QStringLiteral("No device available"));
        // The runtime has to drop the binding too, or its slot would still count as taken at the
        // next bind.
        QVERIFY(!m_runtime->hasBinding(QStringLiteral("nmb")));
    });
}

TESSARA_TEST_MAIN(TestBindingModuleHost)
#include "test_binding_module_host.moc"
