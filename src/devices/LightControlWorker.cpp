/*
 * Runs the light modules' protocol on top of BluetoothDeviceManager. A command becomes a frame,
 * sendFrame() queues it and gets the device connected, onDeviceReady() asks for the light service,
 * and onServiceReady() writes the queue. Notifications come back through handleDeviceFrame(),
 * which checks the frame and emits the matching signal. Device and connection changes end in a
 * snapshot of both lists. The queue belongs to one address at a time, and offline reports caused
 * by the worker's own disconnects are told apart from real losses.
 */
#include "devices/LightControlWorker.h"

#include "devices/bluetooth/BluetoothDeviceManager.h"
#include "devices/bluetooth/BluetoothTypes.h"

#include <QHash>
#include <QSet>

#include <cmath>

namespace {
const QString kService = QString::fromLatin1(kLightServiceUuid);
const QString kCharacteristic = QString::fromLatin1(kLightCharacteristicUuid);

// A reply code is its request's code with the top bit set: 0x03 asks for the light state and 0x83
// answers, as 0x04 and 0x84 do for the firmware. 0x82 and 0x85 arrive unasked and are answered
// with the same code.
enum : quint8 {
    WhiteCommand = 0x00,
    RedCommand = 0x01,
    WorkStateCommand = 0x03,
    FirmwareCommand = 0x04,
    TimeoutResetReply = 0x82,
    LightStateReply = 0x83,
    FirmwareReply = 0x84,
    LowBatteryReply = 0x85,
};

quint8 byteAt(const QByteArray& frame, int index)
{
    return static_cast<quint8>(frame.at(index));
}
}  // namespace

QDebug operator<<(QDebug debug, const LightDevice& device)
{
    // Restores the caller's spacing and quoting settings when the function returns.
    QDebugStateSaver saver(debug);
    debug.nospace().noquote() << device.name << "," << device.address;
    return debug;
}

void registerLightMetaTypes()
{
    qRegisterMetaType<LightDevice>("LightDevice");
    qRegisterMetaType<QList<LightDevice>>("QList<LightDevice>");
    registerBluetoothMetaTypes();
}

QByteArray buildLightFrame(quint8 code, quint8 sub, const QByteArray& payload)
{
    QByteArray frame;
    frame.append(char(0x55)).append(char(0xAA)).append(char(code)).append(char(sub));
    frame.append(char(payload.size() & 0xFF));
    frame.append(payload);
    // The sum wraps at 256. Red on gives 55 AA 01 01 00, which adds up to 0x101, so the checksum
    // is 01. White on at 0.5 gives 55 AA 00 01 01 32, sum 0x133, checksum 33.
    quint8 sum = 0;
    for (char byte : std::as_const(frame))
        sum = quint8(sum + quint8(byte));
    frame.append(char(sum));
    // Header, checksum and a payload of four bytes fill the 10 exactly; a longer payload is
    // neither padded nor cut.
    while (frame.size() < 10)
        frame.append('\0');
    return frame;
}

quint8 whiteLightPayload(float percent)
{
    // NaN fails every comparison, so it needs its own test; past this point it would reach the
    // integer conversion, which is undefined for it.
    if (std::isnan(percent) || percent <= 0.0f)
        return 0;
    if (percent > 1.0f)
        percent = 1.0f;
    // The fraction is dropped, not rounded: 0.505 gives 50.
    return quint8(std::trunc(percent * 100.0f));
}

bool isLightDeviceName(const QString& name)
{
    return name.startsWith(QLatin1String("PLX")) || name == QLatin1String("Pellix_app");
}

QString decodeLightFirmwareVersion(const QByteArray& frame, QString* problem)
{
    auto fail = [problem](const char* kind) {
        if (problem)
            *problem = QString::fromLatin1(kind);
        return QString();
    };
    // The version characters sit at indexes 6 to 8, so nine bytes are the least that can be read.
    if (frame.size() < 9)
        return fail("firmware-response-length");
    if (byteAt(frame, 2) != FirmwareReply || byteAt(frame, 4) != 0x00 || byteAt(frame, 5) != 0x03)
        return fail("firmware-response");
    const char v = frame.at(6), major = frame.at(7), minor = frame.at(8);
    if (v != 'V' || major < '0' || major > '9' || minor < '0' || minor > '9')
        return fail("firmware-version-format");
    // The bytes 56 31 32 at index 6 give "V12".
    return QStringLiteral("V%1%2").arg(QLatin1Char(major)).arg(QLatin1Char(minor));
}

struct LightControlWorker::Private
{
    BluetoothDeviceManager* manager = nullptr;
    QList<LightDevice> devices;
    QSet<QString> connectedAddresses;
    QSet<QString> loggedWarnings;
    // Frames for pendingAddress alone, in the order they were asked for.
    QList<QByteArray> pendingFrames;
    QString pendingAddress;
    // True from the start of a connection until the service is ready or the queue is dropped; it
    // stops further frames from connecting again.
    bool connecting = false;
    bool stopped = false;
    // The worker's own reset of a stale connection record: its offline
    // report says nothing about the device and must not drop the frames
    // queued for the new connection. Reported during the reset call, or
    // later by a backend that reports on a later turn.
    QString resetting;
    // Set by onDeviceOffline() when the report arrives while releaseLink() is still running.
    bool resetOfflineSeen = false;
    // Per address, how many of the worker's own disconnects still have a report to come.
    QHash<QString, int> expectedResetOfflines;
};

LightControlWorker::LightControlWorker(BluetoothBackend* backend, QObject* parent)
    : QObject(parent)
    , d(std::make_unique<Private>())
{
    registerLightMetaTypes();
    d->manager = backend ? new BluetoothDeviceManager(backend, this) : new BluetoothDeviceManager(this);
    connect(d->manager, &BluetoothDeviceManager::devicesUpdated, this, &LightControlWorker::merge);
    connect(d->manager, &BluetoothDeviceManager::deviceScanFinished, this, &LightControlWorker::onScanFinished);
    connect(d->manager, &BluetoothDeviceManager::deviceReady, this, &LightControlWorker::onDeviceReady);
    connect(d->manager, &BluetoothDeviceManager::deviceOffline, this, &LightControlWorker::onDeviceOffline);
    connect(d->manager, &BluetoothDeviceManager::deviceServiceReady, this, &LightControlWorker::onServiceReady);
    connect(d->manager, &BluetoothDeviceManager::deviceServiceCharacteristicChanged, this,
            &LightControlWorker::onCharacteristicChanged);
    connect(d->manager, &BluetoothDeviceManager::hostStatusChanged, this, &LightControlWorker::hostStatusChanged);
}

LightControlWorker::~LightControlWorker()
{
    if (!d->stopped) {
        d->stopped = true;
        d->manager->shutdown();
        reset();
    }
}

void LightControlWorker::startDiscovery()
{
    if (!d->stopped && !d->manager->isShutDown())
        d->manager->startDiscovery();
}

void LightControlWorker::stopDiscovery()
{
    d->manager->stopDiscovery();
}

void LightControlWorker::disconnectFromDevice(const QString& address)
{
    if (address.isEmpty())
        return;
    releaseLink(address);
    d->connectedAddresses.remove(address);
    // The offline report of the worker's own disconnect leaves the queue alone, so it is emptied
    // here; otherwise the old frames would go out with the next command.
    if (address == d->pendingAddress) {
        dropQueue();
        d->pendingAddress.clear();
    }
    sendSnapshot();
}

void LightControlWorker::turnOnOffRed(const QString& address, bool on)
{
    const QByteArray frame = buildLightFrame(RedCommand, on ? 1 : 0);
    qCDebug(lcBluetoothProtocol) << "PLX red command" << address << frame.toHex(' ');
    sendFrame(address, frame);
}

void LightControlWorker::turnOnOffWhite(const QString& address, float percent, bool on)
{
    const QByteArray frame =
        on ? buildLightFrame(WhiteCommand, 1, QByteArray(1, char(whiteLightPayload(percent))))
           : buildLightFrame(WhiteCommand, 0);
    qCDebug(lcBluetoothProtocol) << "PLX white command" << address << frame.toHex(' ');
    sendFrame(address, frame);
}

void LightControlWorker::fetchWorkState(const QString& address)
{
    sendFrame(address, buildLightFrame(WorkStateCommand, 0));
}

void LightControlWorker::fetchFirmwareVersion(const QString& address)
{
    sendFrame(address, buildLightFrame(FirmwareCommand, 0));
}

void LightControlWorker::shutdown()
{
    if (d->stopped)
        return;
    // Set before the manager stops, so sendFrame() and startDiscovery() refuse whatever is asked
    // for meanwhile.
    d->stopped = true;
    d->manager->shutdown();
    reset();
    sendSnapshot();
}

void LightControlWorker::reset()
{
    d->devices.clear();
    d->connectedAddresses.clear();
    d->loggedWarnings.clear();
    d->pendingFrames.clear();
    d->pendingAddress.clear();
    d->connecting = false;
    d->expectedResetOfflines.clear();
}

void LightControlWorker::dropQueue()
{
    d->pendingFrames.clear();
    d->connecting = false;
}

void LightControlWorker::sendFrame(const QString& address, const QByteArray& frame)
{
    if (d->stopped || address.isEmpty())
        return;
    // A command for another device gives up the frames still waiting for the previous one, and
    // clears the connecting flag so that the new address gets its own connection.
    if (!d->pendingAddress.isEmpty() && d->pendingAddress != address)
        dropQueue();
    d->pendingAddress = address;
    d->pendingFrames.append(frame);
    d->manager->stopDiscovery();
    // Even on a ready link the frame is not written here: the service's ready report leads to
    // onServiceReady(), which writes the whole queue.
    if (d->manager->isDeviceReady(address)) {
        d->manager->initializeService(address, kService);
        return;
    }
    // The frame is already queued and goes out with the others once the running connection has its
    // service.
    if (d->connecting)
        return;
    d->connecting = true;
    // Clear a stale connection record before connecting anew.
    releaseLink(address);
    d->manager->connectToDevice(address);
}

bool LightControlWorker::releaseLink(const QString& address)
{
    // The backend reports a link this program drops as the device going
    // offline, now or later; the device is still there, so that report
    // keeps it in the list.
    d->resetting = address;
    d->resetOfflineSeen = false;
    const bool hadRecord = d->manager->disconnectFromDevice(address);
    d->resetting.clear();
    // The report did not come during the call, so one is noted as due. Without this, a late report
    // would look like a lost device and remove it from the list with its queued frames.
    if (hadRecord && !d->resetOfflineSeen)
        ++d->expectedResetOfflines[address];
    return hadRecord;
}

void LightControlWorker::onDeviceReady(const QString& address)
{
    // A connection that completes after shutdown is dropped again instead of being recorded.
    if (d->stopped) {
        d->manager->disconnectFromDevice(address);
        return;
    }
    // A reset's report comes before the new link's readiness; one still
    // expected now will not come.
    d->expectedResetOfflines.remove(address);
    d->connectedAddresses.insert(address);
    sendSnapshot();
    d->manager->initializeService(address, kService);
}

void LightControlWorker::onServiceReady(const QString& address, const QString& serviceUuid)
{
    // A service that becomes ready on a device other than the queue's owner must not receive its
    // frames.
    if (serviceUuid != kService || address != d->pendingAddress)
        return;
    // Works on a copy and empties the queue first, so a frame queued during the writes stays for
    // the next round and none is written twice. pendingAddress is kept, so later frames for this
    // device extend the same queue.
    const QList<QByteArray> frames = d->pendingFrames;
    d->pendingFrames.clear();
    d->connecting = false;
    for (const QByteArray& frame : frames)
        d->manager->writeCharacteristic(address, kService, kCharacteristic, frame, true);
}

void LightControlWorker::onDeviceOffline(const QString& address)
{
    bool ownReset = false;
    // The worker's own reset is recognised in two ways: its report comes during releaseLink(), or
    // it comes later and uses up one expected count. With a count of 1, the next report is taken
    // as the reset and the one after as a real loss.
    if (!d->resetting.isEmpty() && address == d->resetting) {
        d->resetOfflineSeen = true;
        ownReset = true;
    } else if (d->expectedResetOfflines.value(address) > 0) {
        if (--d->expectedResetOfflines[address] == 0)
            d->expectedResetOfflines.remove(address);
        ownReset = true;
    }
    d->connectedAddresses.remove(address);
    if (ownReset) {
        // The device is still there and its frames wait for the new link.
        sendSnapshot();
        return;
    }
    // Runs backwards so that removing an entry does not shift those still to be checked.
    for (qsizetype i = d->devices.size() - 1; i >= 0; --i) {
        if (d->devices.at(i).address == address)
            d->devices.removeAt(i);
    }
    // The device is really gone, so its frames are discarded and the next command starts with a
    // new connection.
    if (address == d->pendingAddress) {
        dropQueue();
        d->pendingAddress.clear();
    }
    sendSnapshot();
}

void LightControlWorker::onCharacteristicChanged(const QString& address, const QString& serviceUuid,
                                                 const QString& characteristicUuid, const QByteArray& value)
{
    Q_UNUSED(characteristicUuid)
    qCDebug(lcBluetoothProtocol) << "PLX notification" << address << serviceUuid << value.toHex(' ');
    if (serviceUuid == kService)
        handleDeviceFrame(address, value);
}

void LightControlWorker::warnOnce(const QString& kind, const QString& message)
{
    // The kind alone is the key, shared by all devices: a second bad length is not logged even if
    // its number differs, until reset() clears the set.
    if (d->loggedWarnings.contains(kind))
        return;
    d->loggedWarnings.insert(kind);
    qCWarning(lcBluetooth).noquote() << message;
}

void LightControlWorker::handleDeviceFrame(const QString& address, const QByteArray& frame)
{
    // The header and the code take three bytes, all read below without another length check.
    if (frame.size() < 3) {
        warnOnce(QStringLiteral("response-length"), QStringLiteral("Invalid PLX response length %1").arg(frame.size()));
        return;
    }
    if (byteAt(frame, 0) != 0x55 || byteAt(frame, 1) != 0xAA) {
        warnOnce(QStringLiteral("response-header"), QStringLiteral("Invalid PLX response header"));
        return;
    }
    switch (byteAt(frame, 2)) {
    case LightStateReply:
        if (frame.size() < 9) {
            warnOnce(QStringLiteral("light-state-length"), QStringLiteral("Invalid PLX light-state response"));
            return;
        }
        // Byte 6 is 1 for red and anything else counts as white, byte 7 is 1 for on, and byte 8 is
        // the brightness in hundredths: 0x32 gives 0.5.
        emit deviceLightUpdated(address, byteAt(frame, 6) != 1, byteAt(frame, 7) == 1, byteAt(frame, 8) / 100.0f);
        return;
    case FirmwareReply: {
        QString problem;
        const QString version = decodeLightFirmwareVersion(frame, &problem);
        // A frame that is too short ends here without a signal. The other two problems are logged,
        // but deviceVersionInfo still goes out with an empty version.
        if (problem == QLatin1String("firmware-response-length")) {
            warnOnce(problem, QStringLiteral("Invalid PLX firmware response length %1").arg(frame.size()));
            return;
        }
        if (problem == QLatin1String("firmware-response"))
            warnOnce(problem, QStringLiteral("Invalid PLX firmware response"));
        else if (problem == QLatin1String("firmware-version-format"))
            warnOnce(problem, QStringLiteral("Invalid PLX firmware version format"));
        emit deviceVersionInfo(address, version);
        return;
    }
    case TimeoutResetReply:
        sendFrame(address, buildLightFrame(TimeoutResetReply, 0));
        emit deviceTimeoutResetted(address);
        return;
    case LowBatteryReply: {
        if (frame.size() < 4) {
            warnOnce(QStringLiteral("battery-response-length"), QStringLiteral("Invalid PLX low-battery response"));
            return;
        }
        // The status goes back to the device in the sub byte. A value other than 0 or 1 is
        // answered too, but raises no signal.
        const quint8 status = byteAt(frame, 3);
        sendFrame(address, buildLightFrame(LowBatteryReply, status));
        if (status == 0)
            emit deviceLowBatteryWarned(address);
        else if (status == 1)
            emit deviceLowBatteryDismissed(address);
        return;
    }
    default:
        return;
    }
}

void LightControlWorker::merge()
{
    // Known addresses are updated in place, so a changed name replaces the old one and the order
    // holds. Entries the manager does not list are left alone here.
    for (const BluetoothDevice& device : d->manager->devices()) {
        if (!isLightDeviceName(device.name))
            continue;
        const LightDevice light{device.name, device.address};
        bool found = false;
        for (LightDevice& known : d->devices) {
            if (known.address == light.address) {
                known = light;
                found = true;
                break;
            }
        }
        if (!found)
            d->devices.append(light);
    }
    sendSnapshot();
}

void LightControlWorker::onScanFinished()
{
    // Emptied first, so devices the manager no longer lists disappear. merge() sends the new
    // snapshot before the finished signal, so a listener to that signal has already been sent the
    // final list.
    d->devices.clear();
    merge();
    emit deviceScanFinished();
}

void LightControlWorker::sendSnapshot()
{
    // The addresses come from a hash set, so their order carries no meaning.
    emit stateSnapshotChanged(d->devices, QStringList(d->connectedAddresses.cbegin(), d->connectedAddresses.cend()));
}
