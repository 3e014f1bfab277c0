/*
 * Keeps the list of devices bound to this PC and derives from it, together with the probe's camera
 * record, which camera connection is active. A list comes from the local cache at construction and
 * when a new cache is ready, and from the server through refresh, sendListRequest and applyList; a
 * failed request falls back to the cache. New lists and probe changes then pass through
 * updateActiveNmbConnection, which may report the connection, and a successful report asks for
 * another refresh. A device marked unbound stays filtered out until a server list no longer
 * contains it.
 */
#include "modules/binding/DeviceBindingRuntimeService.h"

#include "app/AppSettings.h"
#include "app/GlobalConfig.h"
#include "database/DeviceBindingLocalStore.h"
#include "modules/binding/BindingAutoPromptService.h"
#include "modules/binding/BindingServiceDataSource.h"
#include "modules/binding/DeviceKinds.h"
#include "modules/binding/NmbDeviceProbe.h"
#include "modules/binding/ServiceBindingUseCases.h"
#include "sync/QuorDBSyncManager.h"

#include <QTimer>

namespace {

const QString kOwnerType = QStringLiteral("pc");

// The id under which an item is compared and cached: the device id, or the serial when that is
// empty. The result is empty when the item has neither.
QString deviceIdOf(const DeviceBindingItem& item)
{
    return item.deviceId.isEmpty() ? item.deviceSerial : item.deviceId;
}

// A slot given with the item wins; the kind derived from the model stands in when the slot is
// empty.
QString slotOf(const DeviceBindingItem& item)
{
    return item.bindingSlot.isEmpty() ? deviceKindForModel(item.model) : item.bindingSlot;
}

// Keys are normalized ids, so spellings that normalize alike share one entry and the last item
// wins. Items without an id or with a blank SSID are left out, so merging the result cannot blank
// a known SSID.
QHash<QString, QString> ssidMapOf(const QList<DeviceBindingItem>& list)
{
    QHash<QString, QString> map;
    for (const DeviceBindingItem& item : list) {
        const QString key = normalizeNmbDeviceId(deviceIdOf(item));
        const QString value = item.ssid.trimmed();
        if (!key.isEmpty() && !value.isEmpty())
            map.insert(key, value);
    }
    return map;
}

QList<DeviceBindingItem> withoutDevice(const QList<DeviceBindingItem>& list, const QString& deviceId)
{
    const QString normalized = normalizeNmbDeviceId(deviceId);
    QList<DeviceBindingItem> kept;
    for (const DeviceBindingItem& item : list) {
        if (normalizeNmbDeviceId(deviceIdOf(item)) != normalized)
            kept.append(item);
    }
    return kept;
}

// For type "usb" and id "CAM1" the key is "usb|CAM1". markUnbound depends on the id coming last,
// after the bar.
QString reportKey(const QString& connType, const QString& deviceId)
{
    return QStringLiteral("%1|%2").arg(connType, deviceId);
}

}  // namespace

QString usbFallbackAddress(const QString& boundId, bool hasRecord, const ProbedDevice& record,
                           const QString& usbSetting)
{
    // A camera bound under a temporary id has no stable identity to match,
    // so it is followed on the USB link only.
    if (!isTemporaryNmbId(boundId) || !hasRecord || record.connType != QLatin1String("usb"))
        return {};
    // The record has to carry the bound id itself. A different id passes only when the record is
    // unidentified and its id has the placeholder prefix; an identified camera with another id
    // yields no address.
    if (record.deviceId != boundId &&
        (record.identified || !record.deviceId.startsWith(QLatin1String("UNIDENTIFIED-NMB@"))))
        return {};
    // The setting fills in for a USB record without an address; if both are blank the result is
    // empty and the caller sees no connection.
    const QString address = record.address.trimmed();
    return address.isEmpty() ? usbSetting.trimmed() : address;
}

DeviceBindingRuntimeService& DeviceBindingRuntimeService::instance()
{
    // Kept to the end of the process: the device links and the capture page
    // may still ask it while the program shuts down.
    static DeviceBindingRuntimeService* service = new DeviceBindingRuntimeService;
    return *service;
}

// Sources passed in stay with the caller, while the ones made here are children of this object.
// Listing and reporting get a source each because BindingServiceDataSource refuses a call while
// another is in flight: with a shared one, a report could make a refresh fail and fall back to the
// cache.
DeviceBindingRuntimeService::DeviceBindingRuntimeService(const Parts& parts) : m_prompt(parts.prompt)
{
    BindingDataSource* refreshSource = parts.refreshSource;
    if (!refreshSource)
        refreshSource = m_ownRefreshSource = new BindingServiceDataSource(this);
    BindingDataSource* reportSource = parts.reportSource;
    if (!reportSource)
        reportSource = m_ownReportSource = new BindingServiceDataSource(this);
    m_refreshUseCases = new ServiceBindingUseCases(refreshSource, this);
    m_reportUseCases = new ServiceBindingUseCases(reportSource, this);
    m_nmbProbe = new NmbDeviceProbe(this);
    m_machineId = AppSettings::instance().machineId();

    // The machine id must be set by now, as cachedBindings loads the rows of that owner. The list
    // is usable from here on, though m_online stays false until a server answer arrives.
    m_bindings = cachedBindings();
    m_ssidByDevice = ssidMapOf(m_bindings);

    // The cache of a server opens at sign-in, well after start-up, and is
    // replaced at a server change or reset: each time one becomes ready,
    // this PC's bindings are read from it and asked of the server once.
    quordb::QuorDBSyncManager& engine = quordb::QuorDBSyncManager::instance();
    // The cache was just read above, so its epoch is recorded and a later readiness signal for the
    // same cache changes nothing.
    if (engine.isCacheReady())
        m_readCacheEpoch = engine.cacheEpoch();
    connect(&engine, &quordb::QuorDBSyncManager::remoteReadinessChanged, this,
            &DeviceBindingRuntimeService::onCacheReadinessChanged);
    // Both signals may come for one cache change; the epoch check in the slot lets the first one
    // through and ignores the second.
    connect(&engine, &quordb::QuorDBSyncManager::databaseReset, this,
            &DeviceBindingRuntimeService::onCacheReadinessChanged);

    connect(m_nmbProbe, &NmbDeviceProbe::deviceChanged, this, &DeviceBindingRuntimeService::updateActiveNmbConnection);
    if (parts.startProbe) {
        // Deferred to the next event loop turn: the static in instance() is set only after the
        // constructor returns, so code called from here that asks for instance() would re-enter
        // its initialization.
        QTimer::singleShot(0, this, [this] {
            m_nmbProbe->start();
            updateActiveNmbConnection();
        });
    }
}

DeviceBindingRuntimeService::~DeviceBindingRuntimeService()
{
    // The probe drops its camera when it goes; nothing is to be re-evaluated
    // by then.
    disconnect(m_nmbProbe, nullptr, this, nullptr);
}

// Resolved at each call, so setPromptService takes effect at any time and the process-wide prompt
// is not requested before it is needed.
BindingAutoPromptService* DeviceBindingRuntimeService::prompt() const
{
    return m_prompt ? m_prompt : &BindingAutoPromptService::instance();
}

// The first item whose slot equals the kind wins. Without a match a default item is returned,
// whose id and serial are empty.
DeviceBindingItem DeviceBindingRuntimeService::bindingFor(const QString& kind) const
{
    for (const DeviceBindingItem& item : m_bindings) {
        if (slotOf(item) == kind)
            return item;
    }
    return {};
}

// Empty means that nothing is bound for this kind; needsNmbBinding and updateActiveNmbConnection
// rely on that.
QString DeviceBindingRuntimeService::boundDeviceId(const QString& kind) const
{
    return deviceIdOf(bindingFor(kind));
}

// True only for an identified camera with an id while the "nmb" slot is free. An unidentified
// camera does not count, as there is no settled id to bind.
bool DeviceBindingRuntimeService::needsNmbBinding() const
{
    if (!m_nmbProbe->hasDevice())
        return false;
    const ProbedDevice device = m_nmbProbe->currentDevice();
    return device.identified && !device.deviceId.isEmpty() && boundDeviceId(QStringLiteral("nmb")).isEmpty();
}

QList<DeviceBindingItem> DeviceBindingRuntimeService::cachedBindings() const
{
    const QString orgUid = GlobalConfig::instance().orgUid();
    QList<DeviceBindingItem> list;
    const QList<DeviceBindingLocalRow> rows =
        DeviceBindingLocalStore::instance().loadOwnerBindings(kOwnerType, m_machineId);
    for (const DeviceBindingLocalRow& row : rows) {
        // A row is skipped only when both sides name an orgUid and they differ. With the current
        // one "A", a row of "B" is dropped and a row with none is kept; with no current one, all
        // rows are kept.
        if (!orgUid.isEmpty() && !row.orgUid.isEmpty() && row.orgUid != orgUid)
            continue;
        DeviceBindingItem item;
        item.ownerType = row.ownerType;
        item.ownerId = row.ownerId;
        item.model = row.model;
        item.bindingSlot = row.bindingSlot;
        // A row holds a single id, so it goes into both fields and deviceIdOf gives back what
        // writeCache stored.
        item.deviceId = row.deviceSerial;
        item.deviceSerial = row.deviceSerial;
        item.ssid = row.ssid;
        item.connType = row.connType;
        item.boundAt = row.boundAt;
        item.lastConnectedAt = row.lastConnectedAt;
        item.status = QStringLiteral("bound");
        list.append(item);
    }
    return list;
}

void DeviceBindingRuntimeService::writeCache(const QList<DeviceBindingItem>& list)
{
    // Has to be read before the rows are replaced below. The server sends no SSID, so a listed
    // item without one takes it from the row about to be overwritten.
    const QHash<QString, QString> cachedSsids = ssidMapOf(cachedBindings());
    const QString orgUid = GlobalConfig::instance().orgUid();
    QList<DeviceBindingLocalRow> rows;
    for (const DeviceBindingItem& item : list) {
        const QString slot = slotOf(item);
        const QString deviceId = deviceIdOf(item);
        // Without a slot or an id the item gets no row; it still stays in the list in memory.
        if (slot.isEmpty() || deviceId.isEmpty())
            continue;
        QString ssid = item.ssid.trimmed();
        if (ssid.isEmpty())
            ssid = cachedSsids.value(normalizeNmbDeviceId(deviceId));
        DeviceBindingLocalRow row;
        row.ownerType = kOwnerType;
        row.ownerId = m_machineId;
        row.model = item.model;
        row.bindingSlot = slot;
        // The id from deviceIdOf is stored, not the serial as such: an item with id "A" and serial
        // "B" is written as "A" and comes back from the cache with "A" in both fields.
        row.deviceSerial = deviceId;
        row.ssid = ssid;
        row.connType = item.connType;
        row.boundAt = item.boundAt;
        row.lastConnectedAt = item.lastConnectedAt;
        row.orgUid = orgUid;
        rows.append(row);
    }
    // A failed write keeps the previous rows; the list in memory is current.
    DeviceBindingLocalStore::instance().replaceOwnerBindings(kOwnerType, m_machineId, orgUid, rows);
}

// Adds or replaces entries and never removes one; blank values are passed over. Entries leave the
// map in markUnbound.
void DeviceBindingRuntimeService::mergeSsids(const QHash<QString, QString>& map)
{
    for (auto it = map.begin(); it != map.end(); ++it) {
        const QString value = it.value().trimmed();
        if (!it.key().isEmpty() && !value.isEmpty())
            m_ssidByDevice.insert(it.key(), value);
    }
}

void DeviceBindingRuntimeService::onCacheReadinessChanged()
{
    const quordb::QuorDBSyncManager& engine = quordb::QuorDBSyncManager::instance();
    if (!engine.isCacheReady() || engine.cacheEpoch() == m_readCacheEpoch)
        return;
    // Recorded before anything is emitted, so a readiness signal raised by a listener finds the
    // epoch already read and returns.
    m_readCacheEpoch = engine.cacheEpoch();
    QList<DeviceBindingItem> list = cachedBindings();
    // The new cache may still hold a device that was unbound here while the server has not yet
    // confirmed it.
    for (const QString& id : std::as_const(m_pendingUnbinds))
        list = withoutDevice(list, id);
    m_bindings = list;
    mergeSsids(ssidMapOf(m_bindings));
    updateActiveNmbConnection();
    emit bindingsChanged();
    // If a request is already out, this queues a second one, since the first was asked before this
    // cache was ready.
    refresh();
}

void DeviceBindingRuntimeService::refresh(RefreshCallback done)
{
    // A callback hears the answer of a request made after it asked: one
    // that arrives while a request is out waits for the next one.
    if (m_refreshInFlight) {
        if (done)
            m_queuedCallbacks.append(std::move(done));
        // Set even without a callback. Three asks during one request lead to a single follow-up
        // request, whose answer serves all three.
        m_refreshAgain = true;
        return;
    }
    if (done)
        m_pendingCallbacks.append(std::move(done));
    // Set before sending, because a source may refuse at once and applyList then runs inside this
    // call. Setting it afterwards would leave the flag on with no request out, and later refreshes
    // would wait forever.
    m_refreshInFlight = true;
    sendListRequest();
}

// Success and failure both end in applyList, so waiting callbacks are called either way; on
// failure they get the cached list and online false.
void DeviceBindingRuntimeService::sendListRequest()
{
    m_refreshUseCases->listBindings(kOwnerType, m_machineId,
                                    [this](const UseCaseResult<QList<DeviceBindingItem>>& result) {
                                        if (result.success)
                                            applyList(true, result.value);
                                        else
                                            applyList(false, cachedBindings());
                                    });
}

// Takes over one answer: hides pending unbinds, fills in SSIDs, updates the cache, publishes the
// list and at last tells the callbacks. With online false the list came from the cache, so neither
// the cache nor the pending unbinds are touched.
void DeviceBindingRuntimeService::applyList(bool online, const QList<DeviceBindingItem>& list)
{
    // Only the callbacks of this request: a refresh asked for while this
    // answer is applied (the pairing prompt's, for one) waits for its own.
    const QList<RefreshCallback> callbacks = std::exchange(m_pendingCallbacks, {});
    const bool wasOnline = m_online;
    m_online = online;

    QList<DeviceBindingItem> filtered = list;
    for (const QString& id : std::as_const(m_pendingUnbinds))
        filtered = withoutDevice(filtered, id);

    // The order decides which SSID wins: the one in the answer, merged second, replaces the cached
    // one for the same device.
    mergeSsids(ssidMapOf(cachedBindings()));
    mergeSsids(ssidMapOf(filtered));
    for (DeviceBindingItem& item : filtered) {
        if (item.ssid.trimmed().isEmpty())
            item.ssid = m_ssidByDevice.value(normalizeNmbDeviceId(deviceIdOf(item)));
    }

    if (online) {
        // Checked against the raw list, because the filtered one lacks the pending ids by
        // construction and would release them at once. Example: "CAM1" is marked unbound but still
        // listed, so it stays hidden and pending; the next server list without it erases the id,
        // and a later binding of "CAM1" shows again.
        QSet<QString> listed;
        for (const DeviceBindingItem& item : list)
            listed.insert(deviceIdOf(item));
        for (auto it = m_pendingUnbinds.begin(); it != m_pendingUnbinds.end();) {
            if (!listed.contains(*it))
                it = m_pendingUnbinds.erase(it);
            else
                ++it;
        }
        writeCache(filtered);
    }

    m_bindings = filtered;
    // Still in flight while the answer is applied: a refresh asked for from
    // here is queued behind it rather than sent at once.
    updateActiveNmbConnection();

    // Emitted after the active connection is worked out, so a listener that reads both sees a list
    // and a connection that belong together.
    emit bindingsChanged();
    if (m_online != wasOnline)
        emit onlineChanged(m_online);

    for (const RefreshCallback& callback : callbacks)
        callback(m_online);

    if (!m_refreshAgain) {
        m_refreshInFlight = false;
        return;
    }
    // The request asked for meanwhile goes out on the next turn; until then
    // it counts as in flight, so further asks join it.
    m_refreshAgain = false;
    m_pendingCallbacks = std::exchange(m_queuedCallbacks, {});
    QTimer::singleShot(0, this, [this] { sendListRequest(); });
}

// Removes the device locally at once, without asking the server. The pending entry keeps it out of
// lists that still contain it, and forgetting its SSID stops applyList from reusing the old one.
void DeviceBindingRuntimeService::markUnbound(const QString& deviceId)
{
    const QString id = deviceId.trimmed();
    if (id.isEmpty())
        return;
    m_pendingUnbinds.insert(id);
    m_ssidByDevice.remove(normalizeNmbDeviceId(id));
    m_bindings = withoutDevice(m_bindings, id);
    writeCache(m_bindings);
    // The suffix "|CAM1" matches the reports of that device for every connection type, and the bar
    // keeps "XCAM1" from matching. With the entry gone, a report still in flight is ignored when
    // answered, and the device can be reported anew after another binding.
    const QString suffix = QLatin1Char('|') + id;
    for (auto it = m_connectedReports.begin(); it != m_connectedReports.end();) {
        if (it.key().endsWith(suffix))
            it = m_connectedReports.erase(it);
        else
            ++it;
    }
    updateActiveNmbConnection();
    emit bindingsChanged();
}

// The SSID is remembered even for a device that is not bound. The cache is written only if a bound
// item really changed, since updateActiveNmbConnection calls this on every pass while the bound
// camera is seen.
void DeviceBindingRuntimeService::rememberDeviceSsid(const QString& deviceId, const QString& ssid)
{
    const QString key = normalizeNmbDeviceId(deviceId);
    const QString value = ssid.trimmed();
    if (key.isEmpty() || value.isEmpty())
        return;
    m_ssidByDevice.insert(key, value);
    bool changed = false;
    for (DeviceBindingItem& item : m_bindings) {
        if (normalizeNmbDeviceId(deviceIdOf(item)) == key && item.ssid != value) {
            item.ssid = value;
            changed = true;
        }
    }
    if (changed)
        writeCache(m_bindings);
}

// Sends one report per connection type and id until resetConnectedReport or markUnbound clears the
// state. A failed report leaves done false, so the next call tries again.
void DeviceBindingRuntimeService::reportDeviceConnected(const QString& deviceId, const QString& connType)
{
    const QString id = deviceId.trimmed();
    if (id.isEmpty() || isFallbackNmbId(id))
        return;
    const bool bound = std::any_of(m_bindings.cbegin(), m_bindings.cend(),
                                   [&id](const DeviceBindingItem& item) { return deviceIdOf(item) == id; });
    if (!bound)
        return;
    const QString key = reportKey(connType, id);
    ConnectedReportState& state = m_connectedReports[key];
    state.wanted = true;
    if (state.inFlight || state.done)
        return;
    // Marked before sending, as the answer may come within the call. The state reference is not
    // used after that: the callback can change the hash, so it looks the entry up by key.
    state.inFlight = true;
    const qint64 seq = m_nextReportSeq++;
    state.seq = seq;
    m_reportUseCases->reportDeviceConnected(
        DeviceConnectedRequest{kOwnerType, m_machineId, id, connType},
        [this, key, seq](const UseCaseResult<UseCaseVoid>& result) {
            auto it = m_connectedReports.find(key);
            // Drops answers to an attempt that was reset or replaced. A report sent with number 5
            // and then reset leaves 6 in the entry, and a new report takes 7; the late answer to 5
            // no longer matches.
            if (it == m_connectedReports.end() || !it->wanted || !it->inFlight || it->seq != seq)
                return;
            it->inFlight = false;
            it->done = result.success;
            if (result.success)
                refresh();
        });
}

// Makes the next reportDeviceConnected send again. The entry stays, but its new number invalidates
// an answer still on the way.
void DeviceBindingRuntimeService::resetConnectedReport(const QString& deviceId, const QString& connType)
{
    auto it = m_connectedReports.find(reportKey(connType, deviceId.trimmed()));
    if (it == m_connectedReports.end())
        return;
    it->wanted = false;
    it->inFlight = false;
    it->done = false;
    it->seq = m_nextReportSeq++;
}

// Works out address, type and id of the bound camera from the list and the probe's record, and
// publishes them only when one of the three differs. Repeated calls with the same input therefore
// send no new report, which ends the chain from report to refresh and back to here.
void DeviceBindingRuntimeService::updateActiveNmbConnection()
{
    const QString boundId = normalizeNmbDeviceId(boundDeviceId(QStringLiteral("nmb")));

    const bool hasRecord = m_nmbProbe->hasDevice();
    ProbedDevice record;
    if (hasRecord) {
        record = m_nmbProbe->currentDevice();
        // The SSID is taken over only if the seen camera is the bound one; another camera's name
        // must not end up on the binding.
        if (!record.ssid.trimmed().isEmpty() && !boundId.isEmpty() && normalizeNmbDeviceId(record.deviceId) == boundId)
            rememberDeviceSsid(boundId, record.ssid);
    }

    // A fallback id is not something the probe can match, so it gets an empty id instead.
    m_nmbProbe->setExpectedDeviceId(isFallbackNmbId(boundId) ? QString() : boundId);

    QString address;
    QString type;
    QString id;
    // The normal case: the probe has identified the camera and its normalized id equals the bound
    // one. Anything else leaves the address empty and goes on to the USB fallback below.
    if (!boundId.isEmpty() && !isFallbackNmbId(boundId) && hasRecord && record.identified &&
        normalizeNmbDeviceId(record.deviceId) == boundId) {
        address = record.address;
        type = record.connType;
        id = normalizeNmbDeviceId(record.deviceId);
    }
    if (address.isEmpty()) {
        address = usbFallbackAddress(boundId, hasRecord, record, AppSettings::instance().deviceVirtualIp());
        if (!address.isEmpty()) {
            type = QStringLiteral("usb");
            id = boundId;
        }
    }

    // The prompt's handled mark is cleared once a camera is bound or none is seen. An unbound
    // camera is offered only when identified; until then the prompt is left as it is.
    if (!boundId.isEmpty() || !hasRecord)
        prompt()->clearNmbPromptHandled();
    else if (record.identified)
        prompt()->offerNmbDevice(record.deviceId, record.ssid, record.connType);

    if (address != m_activeNmbAddress || type != m_activeNmbConnType || id != m_activeNmbDeviceId) {
        // Uses the old id and type, so it must come before they are overwritten. When the camera
        // moves from USB to another link and back, the USB connection is reported a second time.
        if (!m_activeNmbDeviceId.isEmpty())
            resetConnectedReport(m_activeNmbDeviceId, m_activeNmbConnType);
        m_activeNmbAddress = address;
        m_activeNmbConnType = type;
        m_activeNmbDeviceId = id;
        emit activeNmbConnectionChanged();
        if (!address.isEmpty() && !id.isEmpty())
            reportDeviceConnected(id, type);
    }
}

void DeviceBindingRuntimeService::requestNmbDeviceInfo()
{
    prompt()->requestNmbDeviceInfo();
}

void DeviceBindingRuntimeService::clearNmbPromptHandled()
{
    prompt()->clearNmbPromptHandled();
}
