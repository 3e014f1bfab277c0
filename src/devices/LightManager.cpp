/*
 * Runs the light worker on a thread of its own and stands between it and the GUI thread. Requests
 * leave as signals of the dispatch object and are queued to the worker; its answers come back as
 * queued signals that are passed straight on, except the state snapshot, which is stored first.
 * Queries read that stored copy, so they can lag behind the worker. Destruction cuts both
 * directions, queues a shutdown and waits a limited time for the thread.
 */
#include "devices/LightManager.h"

#include "devices/bluetooth/BluetoothBackend.h"
#include "devices/bluetooth/BluetoothTypes.h"

#include <QThread>

namespace {
LightManager::BackendFactory& backendFactory()
{
    static LightManager::BackendFactory factory;
    return factory;
}
int& shutdownWaitMs()
{
    static int ms = LightManager::ShutdownWaitMs;
    return ms;
}
}  // namespace

void LightManager::setShutdownWaitMs(int ms)
{
    shutdownWaitMs() = ms > 0 ? ms : ShutdownWaitMs;
}

void LightManager::setBackendFactory(BackendFactory factory)
{
    backendFactory() = std::move(factory);
}

LightManager::LightManager(QObject* parent)
    : QObject(parent)
{
    BluetoothBackend* backend = backendFactory() ? backendFactory()() : nullptr;
    m_worker = new LightControlWorker(backend);
    m_dispatch = new LightManagerDispatch(this);
    // The thread gets no parent: child cleanup would destroy it even while it still ran after a
    // timed-out wait, and Qt aborts the program on that.
    m_thread = new QThread;
    m_thread->setObjectName(QStringLiteral("BluetoothWorker"));
    registerLightMetaTypes();

    // Only a parentless object can change threads. The connections below are automatic, so a
    // signal emitted on one thread for an object on the other is queued.
    m_worker->moveToThread(m_thread);
    // Qt runs pending deferred deletes as a thread finishes, so the worker is destroyed on its own
    // thread and the destructor here does not delete it.
    connect(m_thread, &QThread::finished, m_worker, &QObject::deleteLater);

    connect(m_worker, &LightControlWorker::stateSnapshotChanged, this, &LightManager::onStateSnapshot);
    connect(m_worker, &LightControlWorker::deviceVersionInfo, this, &LightManager::deviceVersionInfo);
    connect(m_worker, &LightControlWorker::deviceLightUpdated, this, &LightManager::deviceLightUpdated);
    connect(m_worker, &LightControlWorker::deviceTimeoutResetted, this, &LightManager::deviceTimeoutResetted);
    connect(m_worker, &LightControlWorker::deviceLowBatteryWarned, this, &LightManager::deviceLowBatteryWarned);
    connect(m_worker, &LightControlWorker::deviceLowBatteryDismissed, this,
            &LightManager::deviceLowBatteryDismissed);
    connect(m_worker, &LightControlWorker::deviceScanFinished, this, &LightManager::deviceScanFinished);
    connect(m_worker, &LightControlWorker::hostStatusChanged, this, &LightManager::hostStatusChanged);

    connect(m_dispatch, &LightManagerDispatch::startDiscoveryTriggered, m_worker,
            &LightControlWorker::startDiscovery);
    connect(m_dispatch, &LightManagerDispatch::stopDiscoveryTriggered, m_worker, &LightControlWorker::stopDiscovery);
    connect(m_dispatch, &LightManagerDispatch::disconnectFromDeviceTriggered, m_worker,
            &LightControlWorker::disconnectFromDevice);
    connect(m_dispatch, &LightManagerDispatch::turnOnOffRedTriggered, m_worker, &LightControlWorker::turnOnOffRed);
    connect(m_dispatch, &LightManagerDispatch::turnOnOffWhiteTriggered, m_worker,
            &LightControlWorker::turnOnOffWhite);
    connect(m_dispatch, &LightManagerDispatch::fetchWorkStateTriggered, m_worker,
            &LightControlWorker::fetchWorkState);
    connect(m_dispatch, &LightManagerDispatch::fetchFirmwareVersionTriggered, m_worker,
            &LightControlWorker::fetchFirmwareVersion);

    m_thread->start(QThread::InheritPriority);
}

LightManager::~LightManager()
{
    LightControlWorker* worker = m_worker;
    QThread* thread = m_thread;
    m_worker = nullptr;
    m_thread = nullptr;
    if (worker && thread) {
        disconnect(m_dispatch, nullptr, worker, nullptr);
        disconnect(worker, nullptr, this, nullptr);
        if (thread->isRunning()) {
            // Posted events keep their order, so a request sent just before destruction still runs
            // ahead of shutdown(). quit() follows on the worker's thread, so the event loop ends
            // after the shutdown has returned.
            const bool queued = QMetaObject::invokeMethod(
                worker,
                [worker] {
                    worker->shutdown();
                    QThread::currentThread()->quit();
                },
                Qt::QueuedConnection);
            if (!queued)
                thread->quit();
            // On a timeout the thread and worker are left behind, with just the log line to tell
            // of it.
            if (thread->wait(shutdownWaitMs())) {
                delete thread;
            } else {
                qCCritical(lcBluetooth) << "Bluetooth worker did not stop during application shutdown";
            }
        } else {
            delete thread;
        }
    } else if (thread) {
        delete thread;
    }
}

void LightManager::startDiscovery()
{
    if (m_dispatch)
        emit m_dispatch->startDiscoveryTriggered();
}

void LightManager::stopDiscovery()
{
    if (m_dispatch)
        emit m_dispatch->stopDiscoveryTriggered();
}

void LightManager::disconnectFromDevice(const QString& address)
{
    if (m_dispatch)
        emit m_dispatch->disconnectFromDeviceTriggered(address);
}

void LightManager::turnOnOffRed(const QString& address, bool on)
{
    if (m_dispatch)
        emit m_dispatch->turnOnOffRedTriggered(address, on);
}

void LightManager::turnOnOffWhite(const QString& address, float percent, bool on)
{
    if (m_dispatch)
        emit m_dispatch->turnOnOffWhiteTriggered(address, percent, on);
}

void LightManager::fetchFirmwareVersion(const QString& address)
{
    if (m_dispatch)
        emit m_dispatch->fetchFirmwareVersionTriggered(address);
}

// Runs on the manager's thread, so the two fields need no lock. Both are replaced before the
// signal, so a listener that queries from it sees the lights and connections of one snapshot.
void LightManager::onStateSnapshot(const QList<LightDevice>& devices, const QStringList& connectedAddresses)
{
    m_devices = devices;
    m_connectedAddresses = QSet<QString>(connectedAddresses.cbegin(), connectedAddresses.cend());
    emit devicesStateChanged();
}
