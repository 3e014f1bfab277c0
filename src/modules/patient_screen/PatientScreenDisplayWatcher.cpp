/*
 * Builds the list of attached displays from Qt's screens and the platform's display configuration,
 * and resolves a key to one of the secondary displays. A screen signal leads to
 * scheduleTopologyRefresh(), which marks the picture as changing and starts the debounce timer;
 * its timeout runs refresh(), which rebuilds the list, resolves the target again and emits
 * snapshotChanged(). Lookups by key go through indexForKey() and see the list of the last refresh.
 */
#include "modules/patient_screen/PatientScreenDisplayWatcher.h"

#include "platform/DisplayConfig.h"

#include <QCryptographicHash>
#include <QGuiApplication>
#include <QTimer>

QString displayKey(const QString& manufacturer, const QString& model, const QString& serialNumber,
                   const QString& devicePath, const QString& screenName)
{
    const auto clean = [](const QString& text) { return text.trimmed().toLower(); };
    const QString maker = clean(manufacturer);
    const QString product = clean(model);
    const QString serial = clean(serialNumber);
    const QString path = clean(devicePath);
    // The leading word keeps the three kinds apart, so a path that reads like a serial number
    // cannot give the same identity. Maker, product and serial go in with one arg() call, so a
    // "%1" inside a model name is not replaced.
    QString identity;
    if (!serial.isEmpty())
        identity = QStringLiteral("serial|%1|%2|%3").arg(maker, product, serial);
    else if (!path.isEmpty())
        identity = QStringLiteral("path|%1").arg(path);
    else
        identity = QStringLiteral("screen|%1|%2|%3").arg(maker, product, clean(screenName));
    const QByteArray digest = QCryptographicHash::hash(identity.toUtf8(), QCryptographicHash::Sha256).toHex();
    return QStringLiteral("v2:") + QString::fromLatin1(digest);
}

QString displayLabel(const QScreen* screen, const QString& friendlyName)
{
    if (!screen)
        return QString();
    const QString base = screen->name().isEmpty() ? QStringLiteral("Display") : screen->name();
    const QString friendly = friendlyName.trimmed();
    const QString label = friendly.isEmpty() ? base : friendly;
    // Qt reports device-independent pixels: a 3840x2160 display that Qt scales to 200% is listed
    // as 1920x1080.
    const QRect geometry = screen->geometry();
    return QStringLiteral("%1 (%2x%3)").arg(label).arg(geometry.width()).arg(geometry.height());
}

PatientScreenDisplayWatcher::PatientScreenDisplayWatcher(QObject* parent)
    : QObject(parent)
{
    m_debounce = new QTimer(this);
    m_debounce->setSingleShot(true);
    m_debounce->setInterval(debounceMs);
    connect(m_debounce, &QTimer::timeout, this, &PatientScreenDisplayWatcher::refresh);
    if (auto* app = qobject_cast<QGuiApplication*>(QCoreApplication::instance())) {
        connect(app, &QGuiApplication::screenAdded, this, &PatientScreenDisplayWatcher::scheduleTopologyRefresh);
        connect(app, &QGuiApplication::screenRemoved, this, &PatientScreenDisplayWatcher::scheduleTopologyRefresh);
        connect(app, &QGuiApplication::primaryScreenChanged, this,
                &PatientScreenDisplayWatcher::scheduleTopologyRefresh);
    }
    refresh();
}

PatientScreenDisplayWatcher::~PatientScreenDisplayWatcher() = default;

// Each call restarts the timer: changes at 0, 100 and 300 ms lead to one refresh at about 550 ms.
void PatientScreenDisplayWatcher::scheduleTopologyRefresh()
{
    ++m_generation;
    m_changing = true;
    // The target is given up at once, as its QScreen may be about to go; refresh() looks it up
    // again.
    if (m_targetScreen) {
        m_targetScreen.clear();
        emit targetScreenChanged(nullptr);
    }
    emit topologyChanging(m_generation);
    m_debounce->start();
}

void PatientScreenDisplayWatcher::refresh()
{
    ++m_generation;
    const bool wasAvailable = m_available;
    const DisplayConfig config = queryDisplayConfig();
    m_displays.clear();
    QScreen* primary = QGuiApplication::primaryScreen();
    const QList<QScreen*> screens = QGuiApplication::screens();
    for (QScreen* screen : screens) {
        if (!screen)
            continue;
        QString devicePath;
        QString friendlyName;
        // A screen without a match keeps an empty path and friendly name, so its key rests on the
        // serial number or, failing that, on the names Qt reports.
        for (const DisplayTarget& target : config.targets) {
            if (target.deviceName.compare(screen->name(), Qt::CaseInsensitive) == 0) {
                devicePath = target.devicePath;
                friendlyName = target.friendlyName;
                break;
            }
        }
        PatientScreenDisplay display;
        display.key = displayKey(screen->manufacturer(), screen->model(), screen->serialNumber(), devicePath,
                                 screen->name());
        display.label = displayLabel(screen, friendlyName);
        const QRect g = screen->geometry();
        display.geometrySignature =
            QStringLiteral("%1|%2x%3@%4,%5").arg(screen->name()).arg(g.width()).arg(g.height()).arg(g.x()).arg(g.y());
        display.screen = screen;
        display.primary = screen == primary;
        m_displays.append(display);
        // The connects run again at each refresh, also for screens already known. Without
        // UniqueConnection one geometry change would call the slot several times.
        connect(screen, &QScreen::geometryChanged, this, &PatientScreenDisplayWatcher::scheduleTopologyRefresh,
                Qt::UniqueConnection);
        connect(screen, &QScreen::logicalDotsPerInchChanged, this,
                &PatientScreenDisplayWatcher::scheduleTopologyRefresh, Qt::UniqueConnection);
    }
    m_displayModeKnown = config.ok;
    m_extendMode = config.ok && config.extendMode;
    // With a known configuration the active targets are counted, not Qt's screens, so two mirrored
    // displays count as available even where Qt lists a single screen. Otherwise the number of
    // screens has to do.
    m_available = (config.ok ? config.activeTargetCount : int(screens.size())) >= 2;
    // Cleared before the signals, as their receivers check isChanging(). Stopping the timer saves
    // a second rebuild when refresh() is called directly during a change.
    m_changing = false;
    m_debounce->stop();
    resolveTarget();
    if (m_available != wasAvailable)
        emit availabilityChanged(m_available);
    emit snapshotChanged();
}

void PatientScreenDisplayWatcher::setTargetKey(const QString& key)
{
    const QString wanted = key.isEmpty() ? QStringLiteral("auto") : key;
    // The same key is not resolved again here; a changed set of displays is dealt with by
    // refresh().
    if (wanted == m_targetKey)
        return;
    m_targetKey = wanted;
    resolveTarget();
}

void PatientScreenDisplayWatcher::resolveTarget()
{
    QScreen* screen = screenForKey(m_targetKey);
    if (screen == m_targetScreen.data())
        return;
    m_targetScreen = screen;
    emit targetScreenChanged(screen);
}

// Gives a position in m_displays, or -1. With a list of primary, B and C, "auto" gives 1, the
// first that is not primary, while the primary display's own key gives -1 unless another display
// shares it.
int PatientScreenDisplayWatcher::indexForKey(const QString& key) const
{
    if (m_displays.size() < 2)
        return -1;
    int primary = -1;
    for (int i = 0; i < m_displays.size(); ++i) {
        if (m_displays.at(i).primary)
            primary = i;
    }
    if (key.isEmpty() || key == QLatin1String("auto")) {
        for (int i = 0; i < m_displays.size(); ++i) {
            if (i != primary)
                return i;
        }
        return -1;
    }
    // Two secondary displays with the same value give -1: a key shared by identical monitors
    // cannot tell them apart, and picking one could put the content on the wrong display.
    const auto uniqueMatch = [&](auto field) {
        int found = -1;
        for (int i = 0; i < m_displays.size(); ++i) {
            if (i == primary || field(m_displays.at(i)) != key)
                continue;
            if (found >= 0)
                return -1;
            found = i;
        }
        return found;
    };
    const int byKey = uniqueMatch([](const PatientScreenDisplay& d) { return d.key; });
    if (byKey >= 0)
        return byKey;
    // Lets a geometry signature serve as a key too; it matches only while name, size and position
    // stay the same.
    return uniqueMatch([](const PatientScreenDisplay& d) { return d.geometrySignature; });
}

QScreen* PatientScreenDisplayWatcher::screenForKey(const QString& key) const
{
    const int index = indexForKey(key);
    return index >= 0 ? m_displays.at(index).screen.data() : nullptr;
}

QString PatientScreenDisplayWatcher::canonicalKey(const QString& key) const
{
    const int index = indexForKey(key);
    return index >= 0 ? m_displays.at(index).key : QString();
}

QList<PatientScreenMonitor> PatientScreenDisplayWatcher::secondaryDisplays() const
{
    QList<PatientScreenMonitor> monitors;
    for (const PatientScreenDisplay& display : m_displays) {
        // The screen pointer turns null if Qt deletes the screen before the next refresh; such an
        // entry is not offered.
        if (!display.primary && display.screen)
            monitors.append(PatientScreenMonitor{display.key, display.label});
    }
    return monitors;
}
