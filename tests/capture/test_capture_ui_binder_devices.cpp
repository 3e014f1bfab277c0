// The capture binder with the devices: on the camera simulator at the
// camera's own ports, a still asked for on the tool bar goes through the real
// page and the snapshot service to the coordinator, with the image mode of
// the session's exam device, and ends up as an item of the session's exam;
// with a simulated light module that is not bound, the binding question
// comes once and its light is remembered.
#include "database/ClinicalFixture.h"

#include "app/GlobalConfig.h"
#include "devices/DeviceBindingLink.h"
#include "devices/LightManager.h"
#include "devices/PellixDeviceService.h"
#include "devices/bluetooth/BluetoothHostStatus.h"
#include "devices/bluetooth/SimulatedBluetoothBackend.h"
#include "modules/binding/BindingAutoPromptService.h"
#include "modules/clinic/CaptureLightCoordinator.h"
#include "modules/capture/CaptureCoordinator.h"
#include "modules/capture/CaptureLivePanel.h"
#include "modules/capture/CapturePageWidget.h"
#include "modules/capture/CaptureServiceDataSource.h"
#include "modules/capture/CaptureUiBinder.h"
#include "modules/capture/ServiceCaptureUseCases.h"
#include "modules/clinic/CaptureStore.h"
#include "modules/clinic/ClinicMediaToolHost.h"
#include "modules/clinic/ExamStore.h"
#include "services/MediaPaths.h"

#include "support/CameraSimProcess.h"
#include "support/MessageBoxScript.h"
#include "support/TestMain.h"

#include <QFileInfo>
#include <QTemporaryDir>
#include <QSignalSpy>
#include <QtTest>

#include <memory>

using namespace clinicalfixture;
using tessara::test::CameraSimProcess;

namespace {

const QString kLight = QStringLiteral("0A:00:00:00:00:0B");

// The bound camera at the simulator's loopback address.
class SimulatorLink : public DeviceBindingLink
{
public:
    QString activeNmbAddress() const override { return QStringLiteral("127.0.0.1"); }
    bool needsNmbBinding() const override { return false; }
};

}  // namespace

class TestCaptureUiBinderDevices : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase()
    {
        CameraSimProcess::Options options;
        options.fixedPorts = true;
        m_camera = std::make_unique<CameraSimProcess>(options);
        QVERIFY2(m_camera->start(), qPrintable(m_camera->errorString()));
        QCOMPARE(m_camera->snapPort(), quint16(6010));
        LightManager::setBackendFactory([] {
            auto* backend = new SimulatedBluetoothBackend;
            backend->setDiscoveryWindow(100);
            backend->addModule(QStringLiteral("PLX-100"), kLight)->present = true;
            return backend;
        });
    }

    void init()
    {
        resetCachedBluetoothHostStatusForTest();
        PellixDeviceService::instance().shutdown();
        DeviceBindingLink::registerLink(&m_link);
        m_dir = std::make_unique<QTemporaryDir>();
        QVERIFY(openOwnedCache(m_dir->path()));
        m_store = std::make_unique<CaptureStore>();
        m_examStore = std::make_unique<ExamStore>();
        m_source = std::make_unique<CaptureServiceDataSource>();
        m_useCases = std::make_unique<ServiceCaptureUseCases>(m_source.get());
        m_coordinator = std::make_unique<CaptureCoordinator>(m_store.get(), m_useCases.get());
        m_page = std::make_unique<CapturePageWidget>();
        m_tools = std::make_unique<ClinicMediaToolHost>();
        m_binder = std::make_unique<CaptureUiBinder>(m_page.get(), m_tools.get(), m_store.get(), m_examStore.get(),
                                                     m_coordinator.get(), nullptr, nullptr, nullptr);
    }

    void cleanup()
    {
        m_binder.reset();
        m_tools.reset();
        m_page.reset();
        m_coordinator.reset();
        m_useCases.reset();
        m_source.reset();
        m_examStore.reset();
        m_store.reset();
        closeOwnedCache();
        m_dir.reset();
        PellixDeviceService::instance().shutdown();
        DeviceBindingLink::registerLink(nullptr);
    }

    void stillTakesTheExamDevicesMode_data()
    {
        QTest::addColumn<QString>("device");
        QTest::addColumn<QString>("mode");
        QTest::newRow("Orvanta") << "Orvanta" << "meibo";
        QTest::newRow("Orvanta in other letters") << " ORVANTA " << "meibo";
        QTest::newRow("another device") << "TS-1" << "";
    }

    void stillTakesTheExamDevicesMode()
    {
        QFETCH(QString, device);
        QFETCH(QString, mode);
        PatientEntity person = patient(QStringLiteral("STILL-1"));
        QVERIFY(PatientDao::instance().createWithSync(person));
        ExamEntity exam;
        exam.setPatientId(person.id());
        exam.setDevice(device);
        exam.setExamDate(QStringLiteral("2025-05-01 10:00:00"));
        QVERIFY(ExamDao::instance().createWithSync(exam));

        m_binder->bind();
        m_coordinator->startExistingExamCapture(person, exam);
        QTRY_VERIFY(!m_page->livePanel()->sessionId().isEmpty());
        QCOMPARE(m_binder->stillImageMode(), mode);

        // In a session for a patient the still goes on into the exam at once.
        QSignalSpy persisted(m_coordinator.get(), &CaptureCoordinator::captureItemPersisted);
        m_tools->requestCaptureImage();
        QVERIFY(m_store->stillCaptureInFlight());
        QTRY_COMPARE_WITH_TIMEOUT(persisted.count(), 1, 10000);
        const ExamItemEntity item = persisted.at(0).at(0).value<ExamItemEntity>();
        QCOMPARE(item.examId(), exam.id());
        QCOMPARE(item.imageMode(), mode);
        QVERIFY(QFileInfo(resolveCaptureMediaPath(item.itemLocalPath())).size() > 0);
        // The request is over: nothing in flight, the button released.
        QVERIFY(!m_store->stillCaptureInFlight());
        QVERIFY(!m_tools->isCapturePending());
    }

    // A light module that is not bound is asked about once; answering Later
    // remembers it, so the next visit of the page asks no more.
    void unboundLightIsAskedAboutOnce()
    {
        CaptureLightCoordinator light(m_tools.get());
        CaptureUiBinder binder(m_page.get(), m_tools.get(), m_store.get(), m_examStore.get(), m_coordinator.get(),
                               &light, nullptr, nullptr);
        QVERIFY(!BindingAutoPromptService::instance().wasPrompted(kLight));
        tessara::test::MessageBoxScript boxes;
        boxes.answer(8);
        binder.bind();
        m_coordinator->startQuickCapture();
        QTRY_COMPARE_WITH_TIMEOUT(boxes.boxes().size(), 1, 5000);
        QCOMPARE(boxes.boxes().at(0).title, QStringLiteral("Device Binding"));
        QVERIFY(boxes.boxes().at(0).lines.join(QLatin1Char(' ')).contains(
            QStringLiteral("A Pellix lighting module is connected but not bound to this PC.")));
        QVERIFY(BindingAutoPromptService::instance().wasPrompted(kLight));

        // The page is left and shown again, and the light is found again.
        binder.setCaptureActive(false);
        binder.setCaptureActive(true);
        QSignalSpy found(&light, &CaptureLightCoordinator::discoveredPlxDevicesChanged);
        PellixDeviceService::instance().startDiscoveryIfIdle();
        QVERIFY(found.wait(3000));
        QTest::qWait(100);
        QCOMPARE(boxes.boxes().size(), 1);
        QCOMPARE(boxes.unexpected(), 0);
    }

private:
    std::unique_ptr<CameraSimProcess> m_camera;
    SimulatorLink m_link;
    std::unique_ptr<QTemporaryDir> m_dir;
    std::unique_ptr<CaptureStore> m_store;
    std::unique_ptr<ExamStore> m_examStore;
    std::unique_ptr<CaptureServiceDataSource> m_source;
    std::unique_ptr<ServiceCaptureUseCases> m_useCases;
    std::unique_ptr<CaptureCoordinator> m_coordinator;
    std::unique_ptr<CapturePageWidget> m_page;
    std::unique_ptr<ClinicMediaToolHost> m_tools;
    std::unique_ptr<CaptureUiBinder> m_binder;
};

TESSARA_TEST_MAIN(TestCaptureUiBinderDevices)
#include "test_capture_ui_binder_devices.moc"
