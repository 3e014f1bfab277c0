#pragma once

#include <QObject>
#include <QString>
#include <QVariant>

class QTimer;

// Sends the main window back to its home screen when nobody has touched the
// mouse, the keyboard or the wheel for the idle limit ("user_restore_screen_time",
// 5, 10, 15 or 30 minutes). A running video recording suspends the watch
// ("EVENT_IDLE_SUSPEND" with true until false). After a time-out the timer
// rests until the next activity, so the return happens once per idle period.
// Time is read from utils::Clock. GUI thread only.
class PreferencesIdleService : public QObject
{
    Q_OBJECT
public:
    static constexpr int kCheckIntervalMs = 10000;

    explicit PreferencesIdleService(QObject* parent = nullptr);
    ~PreferencesIdleService() override;

    // Begins watching the application's input; only the first call acts.
    void start();
    // Takes a new limit (normalised) and starts the idle period afresh.
    void setIdleLimit(int minutes);
    // Records user activity and keeps the timer in step.
    void noteActivity();

    bool eventFilter(QObject* watched, QEvent* event) override;

    int idleLimit() const { return m_limitMinutes; }
    bool isStarted() const { return m_started; }
    bool isSuspended() const { return m_suspended; }
    bool isTimerActive() const;
    qint64 lastActivityMs() const { return m_lastActivityMs; }
    // The check interval; tests shorten it instead of waiting 10 s a check.
    void setCheckInterval(int ms);
    int checkInterval() const { return m_checkIntervalMs; }

    // 5, 10, 15 and 30 stay; anything else gives 5.
    static int normalizeIdleMinutes(int minutes);
    // The limit a stored text stands for: trimmed decimal, normalised; 5
    // for text that is not a number.
    static int minutesFromText(const QString& text);

private:
    void onIdleSuspend(const QString& eventName, const QVariant& data);
    void onIdleTimeout();
    void keepTimerInStep();

    QTimer* m_timer = nullptr;
    int m_limitMinutes = 0;
    int m_checkIntervalMs = kCheckIntervalMs;
    qint64 m_lastActivityMs = 0;
    bool m_started = false;
    bool m_suspended = false;
};
