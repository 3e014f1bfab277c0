/*
 * Watches application input and posts an event once the user has been idle for longer than the
 * limit. Input moves a time mark, and a coarse repeating timer compares that mark with the clock.
 * Suspension and a passed time-out both stop the timer, and noteActivity brings it back through
 * keepTimerInStep. The watch begins with start(), but suspend events are taken from construction
 * on.
 */
#include "modules/preferences/PreferencesIdleService.h"

#include "app/AppSettings.h"
#include "app/EventManager.h"
#include "app/utils/Clock.h"
#include "app/utils/UserLogManager.h"

#include <QCoreApplication>
#include <QEvent>
#include <QTimer>

namespace {
const QString kIdleSuspendEvent = QStringLiteral("EVENT_IDLE_SUSPEND");
const QString kBackToMainEvent = QStringLiteral("EVENT_BACKTO_MAIN");
}  // namespace

PreferencesIdleService::PreferencesIdleService(QObject* parent)
    : QObject(parent)
    , m_timer(new QTimer(this))
{
    m_limitMinutes = minutesFromText(AppSettings::instance().restoreScreenTime());
    m_lastActivityMs = utils::Clock::nowMs();
    connect(m_timer, &QTimer::timeout, this, &PreferencesIdleService::onIdleTimeout);
    subscribeEvent(kIdleSuspendEvent, this, &PreferencesIdleService::onIdleSuspend);
}

PreferencesIdleService::~PreferencesIdleService()
{
    unsubscribeEvent(kIdleSuspendEvent, this, &PreferencesIdleService::onIdleSuspend);
    // The filter is installed by start() alone, and the application object may already be gone.
    if (m_started) {
        if (QCoreApplication* app = QCoreApplication::instance())
            app->removeEventFilter(this);
    }
}

int PreferencesIdleService::normalizeIdleMinutes(int minutes)
{
    switch (minutes) {
    case 5:
    case 10:
    case 15:
    case 30:
        return minutes;
    default:
        return 5;
    }
}

int PreferencesIdleService::minutesFromText(const QString& text)
{
    bool ok = false;
    const int minutes = text.trimmed().toInt(&ok, 10);
    return ok ? normalizeIdleMinutes(minutes) : 5;
}

bool PreferencesIdleService::isTimerActive() const
{
    return m_timer->isActive();
}

void PreferencesIdleService::setCheckInterval(int ms)
{
    m_checkIntervalMs = qMax(1, ms);
    // Restarting applies the new interval at once; a resting timer picks it up at its next start.
    if (m_timer->isActive())
        m_timer->start(m_checkIntervalMs);
}

void PreferencesIdleService::start()
{
    if (m_started)
        return;
    m_started = true;
    // A suspend event can arrive before start(), so the state is checked here. The idle mark is
    // not moved.
    if (m_suspended)
        m_timer->stop();
    else if (!m_timer->isActive())
        m_timer->start(m_checkIntervalMs);
    if (QCoreApplication* app = QCoreApplication::instance())
        app->installEventFilter(this);
}

void PreferencesIdleService::keepTimerInStep()
{
    if (!m_started || m_suspended) {
        m_timer->stop();
        return;
    }
    // A running timer keeps its phase: activity only has to move the mark.
    if (!m_timer->isActive())
        m_timer->start(m_checkIntervalMs);
}

void PreferencesIdleService::noteActivity()
{
    m_lastActivityMs = utils::Clock::nowMs();
    keepTimerInStep();
}

void PreferencesIdleService::setIdleLimit(int minutes)
{
    m_limitMinutes = normalizeIdleMinutes(minutes);
    m_lastActivityMs = utils::Clock::nowMs();
    keepTimerInStep();
}

bool PreferencesIdleService::eventFilter(QObject* watched, QEvent* event)
{
    switch (event->type()) {
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonRelease:
    case QEvent::MouseMove:
    case QEvent::KeyPress:
    case QEvent::KeyRelease:
    case QEvent::Wheel:
        noteActivity();
        break;
    default:
        break;
    }
    // Input is only observed: the base class returns false, so the event goes on to its receiver.
    return QObject::eventFilter(watched, event);
}

void PreferencesIdleService::onIdleSuspend(const QString&, const QVariant& data)
{
    m_suspended = data.toBool();
    if (m_suspended)
        m_timer->stop();
    else
        noteActivity();
}

void PreferencesIdleService::onIdleTimeout()
{
    const qint64 now = utils::Clock::nowMs();
    if (m_suspended) {
        m_lastActivityMs = now;
        return;
    }
    if (m_limitMinutes < 1)
        return;
    // The limit must be exceeded: with 5 minutes, 300000 ms idle still waits and the next check,
    // 10 s later, fires.
    if (now - m_lastActivityMs <= qint64(m_limitMinutes) * 60000)
        return;
    utils::UserLogManager& log = utils::UserLogManager::instance();
    if (log.isInitialized())
        log.writeLog(QStringLiteral("Session timed out"), false, QString());
    EventManager::instance().postEvent(kBackToMainEvent, QVariant());
    // The mark moves as well, so a later restart does not measure from the old activity.
    m_lastActivityMs = now;
    // Rest until the next activity: one return per idle period.
    m_timer->stop();
}
