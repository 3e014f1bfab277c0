// The binding runtime service on the real local server and a real cache,
// with the camera simulator as the camera on the USB link.
#include "modules/binding/BindingAutoPromptService.h"
#include "modules/binding/DeviceBindingRuntimeService.h"
#include "modules/binding/NmbDeviceProbe.h"

#include "database/DeviceBindingLocalStore.h"
#include "database/QuorDBManager.h"
#include "network/RestResponse.h"

#include <QSqlQuery>

#include "BindingCountingSource.h"
#include "BindingTestCameras.h"
#include "support/MessageBoxScript.h"
#include "support/ScriptedHttpServer.h"
#include "support/SignedInSession.h"
#include "support/TestMain.h"

#include <QSignalSpy>
#include <QTest>

#include <memory>

using bindingtest::addressOf;
using bindingtest::CountingSource;
using bindingtest::setCameraAddresses;
using bindingtest::setDeviceInfo;
using tessara::test::CameraSimProcess;
using tessara::test::QuorServerProcess;

namespace {

const QString kCameraMac = QStringLiteral("A4:5E:60:C2:10:01");

}  // namespace

// Runs one DeviceBindingRuntimeService at a time against the local server, a cache opened fresh
// for each test and the simulated camera. A typical test binds a device on the server, calls
// makeRuntime(), then refreshNow() so the runtime learns the binding, and waitForProbe() when the
// camera matters. The two counting sources tell how many list requests and connection reports went
// out, so many tests check that a request did not happen as well as that one did. The server and
// camera processes are shared by all tests; the rest is rebuilt around each one.
class TestDeviceBindingRuntime : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void init();
    void cleanup();
    void cleanupTestCase();

    void offlineStartWithEmptyCache();
    void refreshesCoalesce();
    void failedRefreshServesTheCache();
    void unboundDeviceStaysOut();
    void fallbackCameraIsNeverActive();
    void temporaryCameraThroughTheUsbFallback();
    void usbFallbackAddress_data();
    void usbFallbackAddress();
    void boundCameraIsActiveAndReportedOnce();
    void lateReportAfterResetIsIgnored();
    void failedReportCausesNoRefresh();
    void unboundCameraNeedsBinding();
    void bindingForFallsBackToTheModel();
    void serverDownRefreshEnds();
    void bindingsReadWhenTheCacheBecomesReady_data();
    void bindingsReadWhenTheCacheBecomesReady();

private:
    void makeRuntime();
    bool bindOnServer(const QString& model, const QString& deviceId, const QString& connType = QStringLiteral("usb"));
    bool unbindOnServer(const QString& deviceId);
    bool refreshNow(bool* online = nullptr);
    bool waitForProbe();

    // Both processes live from initTestCase() to cleanupTestCase(). State left in them passes to
    // the next test unless init() puts it back.
    QuorServerProcess m_server;
    CameraSimProcess m_camera;
    QString m_token;
    // Read once from the server's version and passed to openFreshCache() before each test.
    QString m_dataVersion;
    // The owner id of the bindings here, together with owner type "pc". Server calls and cache
    // lookups have to use the same pair to meet the same rows.
    QString m_machineId;
    // makeRuntime() hands the runtime raw pointers to both sources, so they must outlive it. They
    // are declared before it for that reason: members are destroyed in reverse order.
    std::unique_ptr<CountingSource> m_refreshSource;
    std::unique_ptr<CountingSource> m_reportSource;
    std::unique_ptr<DeviceBindingRuntimeService> m_runtime;
    std::unique_ptr<BindingAutoPromptService> m_prompt;
    std::unique_ptr<tessara::test::MessageBoxScript> m_boxes;
};

void TestDeviceBindingRuntime::initTestCase()
{
    QVERIFY2(m_server.start(), qPrintable(m_server.errorString() + QLatin1Char('\n') + m_server.output()));
    m_token = tessara::test::signInAsAdmin(m_server);
    QVERIFY(!m_token.isEmpty());
    m_dataVersion = tessara::test::serverVersion().dataVersion;
    QVERIFY(!m_dataVersion.isEmpty());
    QVERIFY2(m_camera.start(), qPrintable(m_camera.errorString()));
    m_machineId = AppSettings::instance().machineId();
    QVERIFY(!m_machineId.isEmpty());
}

// Puts back what an earlier test may have changed. Several tests end with the client pointed at a
// closed port or a scripted server, and some change the camera's id, so the order counts: the
// server address is set first because the unbind calls below go to it.
void TestDeviceBindingRuntime::init()
{
    QVERIFY(tessara::test::useServer(m_server.baseUrl(), m_token));
    QVERIFY(tessara::test::openFreshCache(m_server.baseUrl(), m_dataVersion));
    // Cached rows are kept per organisation. The tests rely on this value: a refresh stores its
    // rows under org-A, and rows of org-B are not shown.
    GlobalConfig::instance().setOrgUid(QStringLiteral("org-A"));
    // Each test starts without bindings on the server.
    for (const QString& id : {kCameraMac, QStringLiteral("NMB-FALLBACK-01"), QStringLiteral("NMB-TEMP-01"),
                              QStringLiteral("PLX-1")})
        unbindOnServer(id);
    // kCameraMac is the id the tests bind when they want the camera to match. The serial shows up
    // later as the binding's SSID.
    QVERIFY(setDeviceInfo(m_camera, QJsonObject{{QStringLiteral("macid"), kCameraMac},
                                                {QStringLiteral("sn"), QStringLiteral("SN-CAM")}}));
    // The first address is the USB link, the second Wi-Fi. Only USB is set, so the probe finds the
    // camera there unless a test swaps the two.
    setCameraAddresses(addressOf(m_camera), QString());
    m_boxes = std::make_unique<tessara::test::MessageBoxScript>();
}

// Runs after a failed check too, since QVERIFY and QCOMPARE only return from the test function.
// The prompt goes before the runtime it was built on, and the runtime before the sources it points
// to.
void TestDeviceBindingRuntime::cleanup()
{
    m_prompt.reset();
    m_runtime.reset();
    m_refreshSource.reset();
    m_reportSource.reset();
    m_boxes.reset();
    // Lets the event loop run, so that events still queued by the objects just destroyed are
    // handled before the cache engine stops.
    QTest::qWait(20);
    quordb::QuorDBSyncManager::instance().stop();
}

void TestDeviceBindingRuntime::cleanupTestCase()
{
    m_camera.stop();
    m_server.stop();
}

// Called by each test itself and not by init(), because construction already reads the cache: rows
// and server address that should count from the start must be in place before this call. The
// refresh and report sources are separate objects, so the two kinds of request are counted apart.
void TestDeviceBindingRuntime::makeRuntime()
{
    m_refreshSource = std::make_unique<CountingSource>();
    m_reportSource = std::make_unique<CountingSource>();
    DeviceBindingRuntimeParts parts;
    parts.refreshSource = m_refreshSource.get();
    parts.reportSource = m_reportSource.get();
    m_runtime = std::make_unique<DeviceBindingRuntimeService>(parts);
    m_prompt = std::make_unique<BindingAutoPromptService>(m_runtime.get());
    // The pairing question has tests of its own.
    m_prompt->setSuppressed(true);
    m_runtime->setPromptService(m_prompt.get());
    // One hour, far longer than a test, so no periodic poll changes the camera state in the middle
    // of a check. Tests that need a newer state call poll() themselves.
    m_runtime->nmbProbe()->setPollInterval(60 * 60 * 1000);
    m_runtime->nmbProbe()->setRequestTimeout(1000);
}

// Goes straight to the server and past the runtime, which learns of the binding only with its next
// refresh. The result is the server's answer, so a refused bind fails the calling test at once.
bool TestDeviceBindingRuntime::bindOnServer(const QString& model, const QString& deviceId, const QString& connType)
{
    const QJsonObject reply = tessara::test::call(
        RestApi::bindDevice(QStringLiteral("pc"), m_machineId, model, deviceId, connType, QString()));
    return isApiSuccess(reply);
}

// Names the device by id alone, with an empty model. init() ignores the result, because the ids it
// clears need not be bound.
bool TestDeviceBindingRuntime::unbindOnServer(const QString& deviceId)
{
    return isApiSuccess(
        tessara::test::call(RestApi::unbindDevice(QStringLiteral("pc"), m_machineId, QString(), deviceId)));
}

// Returns whether the callback came within 15 seconds, not whether the server was reached; that is
// what online tells. With a closed port the result is true and online is false.
bool TestDeviceBindingRuntime::refreshNow(bool* online)
{
    bool done = false;
    m_runtime->refresh([&](bool on) {
        done = true;
        if (online)
            *online = on;
    });
    return QTest::qWaitFor([&] { return done; }, 15000);
}

// Only waits until the probe sees a camera. Whether that camera also becomes active is decided by
// the binding, so tests check activeNmbAddress() separately.
bool TestDeviceBindingRuntime::waitForProbe()
{
    return QTest::qWaitFor([&] { return m_runtime->nmbProbe()->hasDevice(); }, 5000);
}

// With an empty cache the runtime starts without bindings and counts as offline until a refresh
// succeeds. The list count stays 0 because nobody has called refresh().
void TestDeviceBindingRuntime::offlineStartWithEmptyCache()
{
    makeRuntime();
    QVERIFY(m_runtime->bindings().isEmpty());
    QVERIFY(!m_runtime->hasBinding(QStringLiteral("nmb")));
    QVERIFY(!m_runtime->isOnline());
    // No server request at construction.
    QTest::qWait(50);
    QCOMPARE(m_refreshSource->lists, 0);
}

// Checks that callers arriving during a running refresh share its result, and that together they
// cause one follow-up refresh and not one each.
void TestDeviceBindingRuntime::refreshesCoalesce()
{
    QVERIFY(bindOnServer(QStringLiteral("PLX-100"), QStringLiteral("PLX-1"), QStringLiteral("bt")));
    makeRuntime();
    QSignalSpy onlineChanged(m_runtime.get(), &DeviceBindingRuntimeService::onlineChanged);
    QSignalSpy bindingsChanged(m_runtime.get(), &DeviceBindingRuntimeService::bindingsChanged);
    QList<QPair<int, bool>> calls;
    for (int caller = 1; caller <= 3; ++caller)
        m_runtime->refresh([&calls, caller](bool online) { calls.append({caller, online}); });
    // Read before the event loop runs again. The first call has sent its list request
    // synchronously, and the other two found it in flight and sent none.
    QCOMPARE(m_refreshSource->lists, 1);
    QVERIFY(QTest::qWaitFor([&] { return calls.size() == 3; }, 15000));
    // Each callback runs once, in the order of the calls, and all three get the result of the
    // shared request.
    QCOMPARE(calls, (QList<QPair<int, bool>>{{1, true}, {2, true}, {3, true}}));
    // The signal marks a change of state, here from the initial offline to online. The follow-up
    // refresh finds the state already online, so the count is still 1 at the end.
    QCOMPARE(onlineChanged.count(), 1);
    QVERIFY(m_runtime->isOnline());
    QCOMPARE(m_runtime->boundDeviceId(QStringLiteral("plx")), QStringLiteral("PLX-1"));

    // Exactly one more refresh follows, then none.
    QVERIFY(QTest::qWaitFor([&] { return m_refreshSource->lists == 2 && bindingsChanged.count() == 2; }, 15000));
    // Gives a third refresh time to show itself; without the wait the next check would pass even
    // if requests went on.
    QTest::qWait(200);
    QCOMPARE(m_refreshSource->lists, 2);
    QCOMPARE(onlineChanged.count(), 1);

    // The list reached the cache.
    const QList<DeviceBindingLocalRow> rows =
        DeviceBindingLocalStore::instance().loadOwnerBindings(QStringLiteral("pc"), m_machineId);
    QCOMPARE(rows.size(), 1);
    QCOMPARE(rows.first().deviceSerial, QStringLiteral("PLX-1"));
    QCOMPARE(rows.first().orgUid, QStringLiteral("org-A"));
}

// Covers three sources in turn: rows cached earlier and read at construction, a list from the
// server, and the cache again once the server cannot be reached.
void TestDeviceBindingRuntime::failedRefreshServesTheCache()
{
    // Fills only what a cached row needs. The organisation may stay empty here, because
    // replaceOwnerBindings() gets it as an argument of its own.
    auto row = [this](const QString& slot, const QString& serial, const QString& org) {
        DeviceBindingLocalRow r;
        r.ownerType = QStringLiteral("pc");
        r.ownerId = m_machineId;
        r.model = slot == QLatin1String("plx") ? QStringLiteral("PLX-100") : QStringLiteral("NMB-100");
        r.bindingSlot = slot;
        r.deviceSerial = serial;
        r.orgUid = org;
        return r;
    };
    // The store writes one organisation per call; rows of another one are
    // written by hand.
    QVERIFY(DeviceBindingLocalStore::instance().replaceOwnerBindings(
        QStringLiteral("pc"), m_machineId, QStringLiteral("org-B"), {row(QStringLiteral("nmb"), kCameraMac, {})}));
    QSqlQuery add(quordb::QuorDBManager::instance().database());
    // The empty org_uid is deliberate: such a row belongs to no organisation and is shown under
    // org-A as well, unlike the org-B row.
    QVERIFY(add.exec(QStringLiteral("INSERT INTO device_binding_local (owner_type, owner_id, model, binding_slot,"
                                    " device_serial, org_uid, cached_at) VALUES ('pc', '%1', 'PLX-100', 'plx',"
                                    " 'PLX-OWN', '', '2024-01-01')")
                         .arg(m_machineId)));

    // Construction reads the cache: the camera row is of org-B.
    makeRuntime();
    // Two rows are cached but one is served: PLX-OWN has no organisation, while the camera row
    // belongs to org-B and the current one is org-A.
    QCOMPARE(m_runtime->bindings().size(), 1);
    QCOMPARE(m_runtime->boundDeviceId(QStringLiteral("plx")), QStringLiteral("PLX-OWN"));
    QVERIFY(!m_runtime->hasBinding(QStringLiteral("nmb")));
    // The insert names no status, yet a cached binding comes out as bound.
    QCOMPARE(m_runtime->bindings().first().status, QStringLiteral("bound"));

    // Online first (the server has nothing; the cache is replaced), ...
    QVERIFY(bindOnServer(QStringLiteral("NMB-100"), kCameraMac));
    bool online = false;
    QVERIFY(refreshNow(&online));
    QVERIFY(online);
    // The camera was hidden a moment ago as a row of org-B. It shows now because the server listed
    // it for this PC.
    QCOMPARE(m_runtime->boundDeviceId(QStringLiteral("nmb")), kCameraMac);

    // ... then offline: the cache is served and onlineChanged carries false.
    QSignalSpy onlineChanged(m_runtime.get(), &DeviceBindingRuntimeService::onlineChanged);
    QVERIFY(tessara::test::useServer(
        QStringLiteral("http://127.0.0.1:%1/").arg(tessara::test::closedLoopbackPort()), m_token));
    QVERIFY(refreshNow(&online));
    QVERIFY(!online);
    QVERIFY(!m_runtime->isOnline());
    // The spy was created after the online refresh, so it counts only the step from online to
    // offline.
    QCOMPARE(onlineChanged.count(), 1);
    QCOMPARE(onlineChanged.first().first().toBool(), false);
    QCOMPARE(m_runtime->boundDeviceId(QStringLiteral("nmb")), kCameraMac);
    // PLX-OWN does not come back. The online refresh replaced the cached rows with the server's
    // list, which held only the camera, and that list is what is served offline.
    QVERIFY(!m_runtime->hasBinding(QStringLiteral("plx")));
}

// markUnbound() takes a device out at once and remembers its id, so that a server list which still
// has it cannot bring it back. The id is dropped again when a list arrives without it.
void TestDeviceBindingRuntime::unboundDeviceStaysOut()
{
    QVERIFY(bindOnServer(QStringLiteral("PLX-100"), QStringLiteral("PLX-1"), QStringLiteral("bt")));
    makeRuntime();
    QVERIFY(refreshNow());
    QVERIFY(m_runtime->hasBinding(QStringLiteral("plx")));

    QSignalSpy bindingsChanged(m_runtime.get(), &DeviceBindingRuntimeService::bindingsChanged);
    // Ids are trimmed first. Two spaces leave nothing, so the call is ignored and no signal is
    // sent, while " PLX-1 " below becomes PLX-1 and matches.
    m_runtime->markUnbound(QStringLiteral("  "));
    QCOMPARE(bindingsChanged.count(), 0);
    m_runtime->markUnbound(QStringLiteral(" PLX-1 "));
    QCOMPARE(bindingsChanged.count(), 1);
    QVERIFY(!m_runtime->hasBinding(QStringLiteral("plx")));
    // The cached row goes too; otherwise a runtime started later without the server would show the
    // device again.
    QVERIFY(DeviceBindingLocalStore::instance().loadOwnerBindings(QStringLiteral("pc"), m_machineId).isEmpty());

    // The server still lists it: out online ...
    bool online = false;
    QVERIFY(refreshNow(&online));
    QVERIFY(online);
    QVERIFY(!m_runtime->hasBinding(QStringLiteral("plx")));
    // ... and offline.
    QVERIFY(tessara::test::useServer(
        QStringLiteral("http://127.0.0.1:%1/").arg(tessara::test::closedLoopbackPort()), m_token));
    QVERIFY(refreshNow(&online));
    QVERIFY(!online);
    QVERIFY(!m_runtime->hasBinding(QStringLiteral("plx")));

    // Once a list without it came, the id is forgotten: bound again, it shows.
    QVERIFY(tessara::test::useServer(m_server.baseUrl(), m_token));
    QVERIFY(unbindOnServer(QStringLiteral("PLX-1")));
    // This refresh between unbind and bind is needed: it brings the list without PLX-1 that clears
    // the remembered id. Without it the new binding would still be held back.
    QVERIFY(refreshNow());
    QVERIFY(bindOnServer(QStringLiteral("PLX-100"), QStringLiteral("PLX-1"), QStringLiteral("bt")));
    QVERIFY(refreshNow());
    QCOMPARE(m_runtime->boundDeviceId(QStringLiteral("plx")), QStringLiteral("PLX-1"));
}

// Binding and camera carry the same id here, so a plain comparison would make the camera active.
// This id is excluded: no active address, no expected id for the probe and no report.
void TestDeviceBindingRuntime::fallbackCameraIsNeverActive()
{
    QVERIFY(bindOnServer(QStringLiteral("NMB-100"), QStringLiteral("NMB-FALLBACK-01")));
    QVERIFY(setDeviceInfo(m_camera, QJsonObject{{QStringLiteral("macid"), QStringLiteral("NMB-FALLBACK-01")}}));
    makeRuntime();
    QVERIFY(refreshNow());
    QCOMPARE(m_runtime->boundDeviceId(QStringLiteral("nmb")), QStringLiteral("NMB-FALLBACK-01"));
    QVERIFY(waitForProbe());
    // The probe already has the camera, so this leaves time for an activation that must not come.
    QTest::qWait(100);
    QVERIFY(m_runtime->activeNmbAddress().isEmpty());
    QCOMPARE(m_runtime->nmbProbe()->expectedDeviceId(), QString());
    QCOMPARE(m_reportSource->reports, 0);
    // A direct call is dropped as well, so the exclusion does not depend on the camera never
    // becoming active.
    m_runtime->reportDeviceConnected(QStringLiteral("NMB-FALLBACK-01"), QStringLiteral("usb"));
    QCOMPARE(m_reportSource->reports, 0);
}

// A binding to NMB-TEMP-01 has no real camera id to compare with. The runtime accepts a camera
// that gives no id, but only on the USB link.
void TestDeviceBindingRuntime::temporaryCameraThroughTheUsbFallback()
{
    QVERIFY(bindOnServer(QStringLiteral("NMB-100"), QStringLiteral("NMB-TEMP-01")));
    QVERIFY(setDeviceInfo(m_camera, QJsonObject{{QStringLiteral("macid"), QJsonValue::Null}}));
    makeRuntime();
    QSignalSpy activeChanged(m_runtime.get(), &DeviceBindingRuntimeService::activeNmbConnectionChanged);
    QVERIFY(refreshNow());
    QVERIFY(waitForProbe());
    // A camera without an id on the USB link stands for the temporary one.
    QVERIFY(QTest::qWaitFor([&] { return !m_runtime->activeNmbAddress().isEmpty(); }, 5000));
    QCOMPARE(m_runtime->activeNmbAddress(), addressOf(m_camera));
    QCOMPARE(m_runtime->activeNmbConnType(), QStringLiteral("usb"));
    // The active id and the report carry the binding's id, since the camera itself gave none.
    QCOMPARE(m_runtime->activeNmbDeviceId(), QStringLiteral("NMB-TEMP-01"));
    QCOMPARE(activeChanged.count(), 1);
    QCOMPARE(m_reportSource->reports, 1);
    QCOMPARE(m_reportSource->sentReports.first().deviceId, QStringLiteral("NMB-TEMP-01"));

    // The same camera over Wi-Fi is not followed.
    setCameraAddresses(QString(), addressOf(m_camera));
    QVERIFY(QTest::qWaitFor(
        [&] {
            // The periodic poll is an hour away, so each pass of the wait asks for one. Repeating
            // it matters because a single call could fall into a running request and do nothing.
            m_runtime->nmbProbe()->poll();  // skipped while a request is in flight
            return m_runtime->activeNmbAddress().isEmpty();
        },
        5000));
    // The probe still sees the camera, now over Wi-Fi. The active address was cleared because of
    // the link and not because the camera was lost.
    QCOMPARE(m_runtime->nmbProbe()->currentDevice().connType, QStringLiteral("wifi"));
}

// Each row gives a bound id, what the probe recorded and the address expected from it. An empty
// expected value means that the fallback does not apply.
void TestDeviceBindingRuntime::usbFallbackAddress_data()
{
    QTest::addColumn<QString>("boundId");
    QTest::addColumn<bool>("hasRecord");
    QTest::addColumn<QString>("recordId");
    QTest::addColumn<bool>("identified");
    QTest::addColumn<QString>("connType");
    QTest::addColumn<QString>("address");
    QTest::addColumn<QString>("expected");
    const QString temp = QStringLiteral("NMB-TEMP-01");
    QTest::newRow("temporary on usb") << temp << true << temp << false << "usb" << " 10.0.0.2 " << "10.0.0.2";
    QTest::newRow("no address takes the setting") << temp << true << temp << false << "usb" << "" << "192.168.7.2";
    QTest::newRow("unidentified on usb") << temp << true << "UNIDENTIFIED-NMB@h" << false << "usb" << "h" << "h";
    QTest::newRow("identified other camera") << temp << true << "AA:BB" << true << "usb" << "h" << "";
    // The identified flag decides, not the look of the id: the same id as two rows above, now
    // identified, gives no address.
    QTest::newRow("identified unidentified-looking id") << temp << true << "UNIDENTIFIED-NMB@h" << true << "usb"
                                                        << "h" << "";
    QTest::newRow("over wifi") << temp << true << temp << false << "wifi" << "h" << "";
    // The setting alone is not enough. Without a probe record the result is empty, even for a
    // temporary binding.
    QTest::newRow("no record") << temp << false << "" << true << "" << "" << "";
    // Ids match and the camera is on USB, but the binding is an ordinary one, so this fallback
    // leaves it alone.
    QTest::newRow("not a temporary binding") << "AA:BB" << true << "AA:BB" << true << "usb" << "h" << "";
}

void TestDeviceBindingRuntime::usbFallbackAddress()
{
    QFETCH(QString, boundId);
    QFETCH(bool, hasRecord);
    QFETCH(QString, recordId);
    QFETCH(bool, identified);
    QFETCH(QString, connType);
    QFETCH(QString, address);
    QFETCH(QString, expected);
    ProbedDevice record;
    record.deviceId = recordId;
    record.identified = identified;
    record.connType = connType;
    record.address = address;
    // The leading :: is needed, because inside the class the plain name finds this test slot and
    // not the free function. The setting is passed with spaces to check that it is trimmed too.
    QCOMPARE(::usbFallbackAddress(boundId, hasRecord, record, QStringLiteral(" 192.168.7.2 ")), expected);
}

// The normal path: the probe reports the id that is bound, the camera becomes active, and the
// connection is reported to the server once until it is reset.
void TestDeviceBindingRuntime::boundCameraIsActiveAndReportedOnce()
{
    QVERIFY(bindOnServer(QStringLiteral("NMB-100"), kCameraMac));
    makeRuntime();
    QVERIFY(refreshNow());
    QVERIFY(waitForProbe());
    // Waited for separately, as the camera being seen by the probe does not yet mean that the
    // runtime has made it active.
    QVERIFY(QTest::qWaitFor([&] { return m_runtime->activeNmbAddress() == addressOf(m_camera); }, 5000));
    QCOMPARE(m_runtime->activeNmbConnType(), QStringLiteral("usb"));
    QCOMPARE(m_runtime->nmbProbe()->expectedDeviceId(), kCameraMac);
    QVERIFY(!m_runtime->needsNmbBinding());

    // The detected camera's serial is kept as the binding's SSID, also in
    // the cache.
    QCOMPARE(m_runtime->bindingFor(QStringLiteral("nmb")).ssid, QStringLiteral("SN-CAM"));
    QCOMPARE(DeviceBindingLocalStore::instance().loadOwnerBindings(QStringLiteral("pc"), m_machineId).first().ssid,
             QStringLiteral("SN-CAM"));

    // One report; its success brings one refresh with the server's stamp.
    const int listsBefore = m_refreshSource->lists;
    // The time stamp comes from the server and reaches the runtime only in a list. Once it is
    // there, the report has arrived and the refresh after it has been read.
    QVERIFY(QTest::qWaitFor(
        [&] { return !m_runtime->bindingFor(QStringLiteral("nmb")).lastConnectedAt.isEmpty(); }, 15000));
    QCOMPARE(m_reportSource->reports, 1);
    QCOMPARE(m_reportSource->sentReports.first().connType, QStringLiteral("usb"));
    QTest::qWait(200);
    QCOMPARE(m_refreshSource->lists, listsBefore + 1);

    // Asking again for the same connection sends nothing.
    m_runtime->reportDeviceConnected(kCameraMac, QStringLiteral("usb"));
    // The id is trimmed before it is compared, so the leading space does not make this a new
    // connection.
    m_runtime->reportDeviceConnected(QStringLiteral(" ") + kCameraMac, QStringLiteral("usb"));
    QCOMPARE(m_reportSource->reports, 1);
    // An unbound device is never reported.
    m_runtime->reportDeviceConnected(QStringLiteral("PLX-9"), QStringLiteral("bt"));
    QCOMPARE(m_reportSource->reports, 1);
    // After a reset it is sent again.
    m_runtime->resetConnectedReport(kCameraMac, QStringLiteral("usb"));
    m_runtime->reportDeviceConnected(kCameraMac, QStringLiteral("usb"));
    // Read without a wait: the report goes out within the call.
    QCOMPARE(m_reportSource->reports, 2);
}

// With holdReports set, the source keeps finished replies in heldReports until the test calls
// them. That lets the test deliver the reply of an outdated report after a reset has started a new
// one.
void TestDeviceBindingRuntime::lateReportAfterResetIsIgnored()
{
    QVERIFY(bindOnServer(QStringLiteral("PLX-100"), QStringLiteral("PLX-1"), QStringLiteral("bt")));
    makeRuntime();
    QVERIFY(refreshNow());
    m_reportSource->holdReports = true;
    m_runtime->reportDeviceConnected(QStringLiteral("PLX-1"), QStringLiteral("bt"));
    QVERIFY(QTest::qWaitFor([&] { return m_reportSource->heldReports.size() == 1; }, 15000));
    // The reset comes while the first report is still unanswered. It makes the next call send
    // again, which gives two open reports for one connection.
    m_runtime->resetConnectedReport(QStringLiteral("PLX-1"), QStringLiteral("bt"));
    m_runtime->reportDeviceConnected(QStringLiteral("PLX-1"), QStringLiteral("bt"));
    QCOMPARE(m_reportSource->reports, 2);
    QVERIFY(QTest::qWaitFor([&] { return m_reportSource->heldReports.size() == 2; }, 15000));

    // The first, late reply is ignored: no refresh follows it.
    const int listsBefore = m_refreshSource->lists;
    // Delivers the reply to the report sent before the reset. It must neither start a refresh nor
    // mark the connection as reported.
    m_reportSource->heldReports.at(0)();
    QTest::qWait(100);
    QCOMPARE(m_refreshSource->lists, listsBefore);
    // The current one counts: one refresh, and the connection is done.
    m_reportSource->heldReports.at(1)();
    QVERIFY(QTest::qWaitFor([&] { return m_refreshSource->lists == listsBefore + 1; }, 5000));
    m_runtime->reportDeviceConnected(QStringLiteral("PLX-1"), QStringLiteral("bt"));
    // The count stays at 2 because the second reply closed the connection's report, so the call
    // above sends nothing.
    QCOMPARE(m_reportSource->reports, 2);

    // An unbind forgets the report state: a new binding reports again.
    m_runtime->markUnbound(QStringLiteral("PLX-1"));
    QVERIFY(refreshNow());
}

// A failed report must leave the connection open for a later attempt without starting a refresh or
// a retry of its own.
void TestDeviceBindingRuntime::failedReportCausesNoRefresh()
{
    // The local server knows the binding, the report goes to a closed port.
    QVERIFY(bindOnServer(QStringLiteral("PLX-100"), QStringLiteral("PLX-1"), QStringLiteral("bt")));
    makeRuntime();
    QVERIFY(refreshNow());
    const int listsBefore = m_refreshSource->lists;
    // Switched only after the refresh. The runtime has to know the binding first, since a device
    // that is not bound is not reported at all.
    QVERIFY(tessara::test::useServer(
        QStringLiteral("http://127.0.0.1:%1/").arg(tessara::test::closedLoopbackPort()), m_token));
    m_reportSource->holdReports = true;
    m_runtime->reportDeviceConnected(QStringLiteral("PLX-1"), QStringLiteral("bt"));
    QVERIFY(QTest::qWaitFor([&] { return m_reportSource->heldReports.size() == 1; }, 15000));
    m_reportSource->heldReports.at(0)();
    QTest::qWait(100);
    QCOMPARE(m_refreshSource->lists, listsBefore);
    // Nothing sends it again by itself; the next report of the connection
    // does.
    QTest::qWait(200);
    QCOMPARE(m_reportSource->reports, 1);
    m_runtime->reportDeviceConnected(QStringLiteral("PLX-1"), QStringLiteral("bt"));
    // The failure did not mark the connection as reported, so the same call sends again, without a
    // reset.
    QCOMPARE(m_reportSource->reports, 2);
}

// Pairing is wanted only when a camera with an id is seen and nothing is bound for it. The test
// takes the id away and expects the need to vanish, though the camera is still connected.
void TestDeviceBindingRuntime::unboundCameraNeedsBinding()
{
    makeRuntime();
    QVERIFY(refreshNow());
    QVERIFY(waitForProbe());
    QVERIFY(m_runtime->needsNmbBinding());
    QVERIFY(m_runtime->activeNmbAddress().isEmpty());
    QCOMPARE(m_reportSource->reports, 0);

    // A camera without an id cannot be bound.
    QVERIFY(setDeviceInfo(m_camera, QJsonObject{{QStringLiteral("macid"), QJsonValue::Null}}));
    QVERIFY(QTest::qWaitFor(
        [&] {
            // Asks again until the probe has read the changed device info; until then it still
            // holds the old id.
            m_runtime->nmbProbe()->poll();
            return !m_runtime->nmbProbe()->currentDevice().identified;
        },
        5000));
    QVERIFY(!m_runtime->needsNmbBinding());
}

// The scripted list has a binding with an empty slot. The runtime derives the slot from the model,
// so PLX-100 is found under "plx".
void TestDeviceBindingRuntime::bindingForFallsBackToTheModel()
{
    tessara::test::ScriptedHttpServer server;
    QVERIFY(server.listen());
    server.setHandler([](const tessara::test::RecordedRequest&) {
        return tessara::test::ScriptedReply::json(
            200, R"({"code":200,"data":{"bindings":[{"id":1,"model":"PLX-100","deviceSerial":"PLX-S","bindingSlot":""}]}})");
    });
    QVERIFY(tessara::test::useServer(server.baseUrl(), m_token));
    makeRuntime();
    QVERIFY(refreshNow());
    QCOMPARE(m_runtime->boundDeviceId(QStringLiteral("plx")), QStringLiteral("PLX-S"));
    QCOMPARE(m_runtime->bindingFor(QStringLiteral("plx")).model, QStringLiteral("PLX-100"));
    // A slot without a binding gives a default value with an empty device id and id 0, so callers
    // can test for that.
    QVERIFY(m_runtime->bindingFor(QStringLiteral("nmb")).deviceId.isEmpty());
    QCOMPARE(m_runtime->bindingFor(QStringLiteral("nmb")).id, quint64(0));
    // The cache row carries the slot of the model.
    QCOMPARE(DeviceBindingLocalStore::instance().loadOwnerBindings(QStringLiteral("pc"), m_machineId).first().bindingSlot,
             QStringLiteral("plx"));
}

// Guards against an endless loop: a failed refresh signals changed bindings, the prompt answers
// with a refresh of its own, that fails and signals again. The request count must come to rest.
void TestDeviceBindingRuntime::serverDownRefreshEnds()
{
    // The local server is away; an unbound camera is on the USB link and
    // the pairing prompt is live.
    QVERIFY(tessara::test::useServer(
        QStringLiteral("http://127.0.0.1:%1/").arg(tessara::test::closedLoopbackPort()), m_token));
    makeRuntime();
    // makeRuntime() silences the prompt; here it has to take part, because its reaction is what
    // could keep the requests going.
    m_prompt->setSuppressed(false);
    QVERIFY(waitForProbe());
    QSignalSpy bindingsChanged(m_runtime.get(), &DeviceBindingRuntimeService::bindingsChanged);
    const int before = m_refreshSource->lists;

    // One refresh from outside (opening Device Binding): the prompt's own
    // refresh follows it once, and then the requests stop.
    m_runtime->refresh();
    QTest::qWait(1500);
    const int settled = m_refreshSource->lists;
    // The limit leaves room for the refresh from outside and the ones that follow it. The half
    // second after it then shows that the count has really stopped.
    QVERIFY2(settled - before <= 3, qPrintable(QString::number(settled - before)));
    QTest::qWait(500);
    QCOMPARE(m_refreshSource->lists, settled);
    QVERIFY(bindingsChanged.count() <= 3);
    QVERIFY(!m_prompt->isRequestInFlight());
    // Without an answer from the server the user is not asked to pair, even though an unbound
    // camera is connected.
    QCOMPARE(m_boxes->boxes().size(), 0);
}

void TestDeviceBindingRuntime::bindingsReadWhenTheCacheBecomesReady_data()
{
    QTest::addColumn<bool>("serverUp");
    QTest::newRow("server up") << true;
    QTest::newRow("server away") << false;
}

// Covers the start-up order in which the runtime exists before any cache is open. It must pick up
// the cached bindings when the cache opens, with the server up or away.
void TestDeviceBindingRuntime::bindingsReadWhenTheCacheBecomesReady()
{
    QFETCH(bool, serverUp);
    // An earlier run left the camera and the light module bound in this
    // server's cache (and on the server).
    QVERIFY(bindOnServer(QStringLiteral("NMB-100"), kCameraMac));
    QVERIFY(bindOnServer(QStringLiteral("PLX-100"), QStringLiteral("PLX-1"), QStringLiteral("bt")));
    quordb::QuorDBSyncManager& engine = quordb::QuorDBSyncManager::instance();
    // Address and id are read while the engine is still open; both are needed below to open the
    // same cache again.
    const QString serverUrl = engine.serverUrl();
    const QString serverId = engine.serverId();
    DeviceBindingLocalRow camera;
    camera.ownerType = QStringLiteral("pc");
    camera.ownerId = m_machineId;
    camera.model = QStringLiteral("NMB-100");
    camera.bindingSlot = QStringLiteral("nmb");
    camera.deviceSerial = kCameraMac;
    camera.connType = QStringLiteral("usb");
    camera.orgUid = QStringLiteral("org-A");
    // Copies the owner and organisation from the camera row, so only the device's own fields
    // change.
    DeviceBindingLocalRow light = camera;
    light.model = QStringLiteral("PLX-100");
    light.bindingSlot = QStringLiteral("plx");
    light.deviceSerial = QStringLiteral("PLX-1");
    light.connType = QStringLiteral("bt");
    // Both rows go in one call, because each call replaces the owner's rows and a second one would
    // remove the first.
    QVERIFY(DeviceBindingLocalStore::instance().replaceOwnerBindings(QStringLiteral("pc"), m_machineId,
                                                                     QStringLiteral("org-A"), {camera, light}));
    engine.stop();

    // Start-up: the runtime comes first, before any cache is open.
    makeRuntime();
    QVERIFY(m_runtime->bindings().isEmpty());
    // Done before the cache opens, so the refresh that opening sets off already meets the closed
    // port.
    if (!serverUp)
        QVERIFY(tessara::test::useServer(
            QStringLiteral("http://127.0.0.1:%1/").arg(tessara::test::closedLoopbackPort()), m_token));
    QSignalSpy active(m_runtime.get(), &DeviceBindingLink::activeNmbConnectionChanged);

    // The sign-in opens the cache: its bindings count at once, and are
    // asked of the server once.
    QVERIFY(engine.initializeServerCache(serverUrl, serverId));
    // Checked straight after the call with no event loop in between: the bindings are loaded while
    // the cache is being opened, without waiting for the server.
    QCOMPARE(m_runtime->boundDeviceId(QStringLiteral("plx")), QStringLiteral("PLX-1"));
    QCOMPARE(m_runtime->boundDeviceId(QStringLiteral("nmb")), kCameraMac);
    QVERIFY(waitForProbe());
    // The bound camera's live connection opens without Device Binding.
    QVERIFY(QTest::qWaitFor([&] { return m_runtime->activeNmbAddress() == addressOf(m_camera); }, 5000));
    QVERIFY(active.count() >= 1);
    QVERIFY(!m_runtime->needsNmbBinding());
    QTRY_VERIFY(m_refreshSource->lists >= 1);
    // Time for the refresh to end either way, so the online state checked next is its result.
    QTest::qWait(300);
    // The server away, this PC's bindings stay shown from the cache.
    QCOMPARE(m_runtime->isOnline(), serverUp);
    QCOMPARE(m_runtime->boundDeviceId(QStringLiteral("plx")), QStringLiteral("PLX-1"));
    QCOMPARE(m_runtime->boundDeviceId(QStringLiteral("nmb")), kCameraMac);
    QVERIFY(tessara::test::useServer(m_server.baseUrl(), m_token));
}

TESSARA_TEST_MAIN(TestDeviceBindingRuntime)
#include "test_device_binding_runtime.moc"
