// The idle watch: one return to the home screen per idle period, measured on
// the program clock, none while a recording suspends it, and the stored idle
// limit read leniently; the limit from the preferences window takes effect
// at once.
#include "app/AppSettings.h"
#include "app/EventManager.h"
#include "app/utils/UserLogManager.h"
#include "modules/preferences/PreferencesIdleService.h"
#include "modules/preferences/PreferencesModuleHost.h"
#include "modules/preferences/PreferencesWindow.h"
#include "support/ManualClock.h"
#include "support/TestMain.h"

#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QTimer>

using tessara::test::ManualClock;

namespace {

// Drives PreferencesIdleService with a manual program clock while its check timer runs in real
// time. Tests move the clock with advance(), which then waits long enough for a few checks, and
// read the result as counted EVENT_BACKTO_MAIN events and as lines in the user log. Synthetic
// input goes to one line edit that is shown before the first test. The stored limit, the clock and
// the log file outlive a single service, so init() and cleanup() reset them around each test.
constexpr qint64 kMinute = 60000;

// Counts "EVENT_BACKTO_MAIN" as the main window's bridge would see it.
class BackToMainCounter : public QObject
{
public:
    BackToMainCounter() { subscribeEvent(QStringLiteral("EVENT_BACKTO_MAIN"), this, &BackToMainCounter::onEvent); }
    // The counters are locals of the tests, so the subscription must end here, before the event
    // manager could call a destroyed object.
    ~BackToMainCounter() override
    {
        unsubscribeEvent(QStringLiteral("EVENT_BACKTO_MAIN"), this, &BackToMainCounter::onEvent);
    }
    void onEvent(const QString&, const QVariant& data)
    {
        ++count;
        lastDataValid = data.isValid();
    }
    int count = 0;
    // Starts as true so that a false value proves an event arrived, and arrived without data.
    bool lastDataValid = true;
};

// Counts matching text in the current log. A log that cannot be opened counts as 0, which is also
// the state after cleanup() has removed it.
int timedOutEntries()
{
    QFile file(utils::UserLogManager::instance().currentFile());
    if (!file.open(QIODevice::ReadOnly | QIODevice::Text))
        return 0;
    return int(QString::fromUtf8(file.readAll()).count(QStringLiteral("Session timed out — Success")));
}

}  // namespace

class TestIdleService : public QObject
{
    Q_OBJECT

    std::unique_ptr<ManualClock> m_clock;
    std::unique_ptr<QWidget> m_input;

    // Lets a few checks of the shortened timer run.
    static void runChecks() { QTest::qWait(60); }
    // The clock jumps first and the real wait follows, so the checks that run see the new time.
    // With a check every 10 ms, the 60 ms wait leaves room for several.
    void advance(qint64 ms)
    {
        m_clock->advanceMs(ms);
        runChecks();
    }
    // Events are processed before returning, so a queued delivery has reached the service when the
    // caller looks at its state.
    void suspend(bool on)
    {
        EventManager::instance().postEvent(QStringLiteral("EVENT_IDLE_SUSPEND"), on);
        QCoreApplication::processEvents();
    }
    // The short interval is set before start(), so the timer does not begin with the service's own
    // interval.
    std::unique_ptr<PreferencesIdleService> startedService()
    {
        auto service = std::make_unique<PreferencesIdleService>();
        service->setCheckInterval(10);
        service->start();
        return service;
    }

private slots:
    void initTestCase()
    {
        QVERIFY(utils::UserLogManager::instance().initialize(QDir::homePath() + "/logs", 1 << 20, 30));
        m_input = std::make_unique<QLineEdit>();
        m_input->show();
        QVERIFY(QTest::qWaitForWindowExposed(m_input.get()));
    }
    void init()
    {
        m_clock = std::make_unique<ManualClock>(QDateTime(QDate(2026, 3, 2), QTime(8, 0)));
        // Needed for each test, because the preferences test leaves 30 in the settings.
        AppSettings::instance().setRestoreScreenTime(QStringLiteral("5"));
    }
    void cleanup()
    {
        QFile::remove(utils::UserLogManager::instance().currentFile());
        // Destroyed here because the assignment in init() would otherwise build the new clock
        // while the old one still exists.
        m_clock.reset();
    }

    void returnsHomeOncePerIdlePeriod()
    {
        BackToMainCounter home;
        auto service = startedService();
        QCOMPARE(service->idleLimit(), 5);

        // Never before the limit, and not at the limit itself.
        advance(5 * kMinute - 1);
        advance(1);
        QCOMPARE(home.count, 0);
        // The clock stood at 299999 ms and then at exactly 300000 ms without a return; this step
        // makes 300001 ms, the first value over the limit.
        advance(1);
        QTRY_COMPARE(home.count, 1);
        QVERIFY(!home.lastDataValid);
        QCOMPARE(timedOutEntries(), 1);
        // The timer stops with the return, which is why the following hour adds neither an event
        // nor a log entry.
        QVERIFY(!service->isTimerActive());

        // Staying away brings no second return.
        advance(30 * kMinute);
        advance(30 * kMinute);
        QCOMPARE(home.count, 1);
        QCOMPARE(timedOutEntries(), 1);

        // Real input starts the next period.
        QTest::keyClick(m_input.get(), Qt::Key_A);
        QVERIFY(service->isTimerActive());
        // Exactly five minutes after the key press, so again still within the limit.
        advance(5 * kMinute);
        QCOMPARE(home.count, 1);
        advance(1);
        QTRY_COMPARE(home.count, 2);
        QCOMPARE(timedOutEntries(), 2);
    }

    void inputKeepsTheSessionAlive()
    {
        BackToMainCounter home;
        auto service = startedService();
        for (int i = 0; i < 4; ++i) {
            advance(4 * kMinute);
            // The position changes with i, so each call is a real movement. The four rounds add up
            // to 16 minutes, yet no gap between inputs is longer than 4.
            QTest::mouseMove(m_input.get(), QPoint(5 + i, 5));
        }
        QCOMPARE(home.count, 0);
        advance(5 * kMinute + 1);
        QTRY_COMPARE(home.count, 1);
    }

    void noTimeOutWhileSuspended()
    {
        BackToMainCounter home;
        auto service = startedService();
        suspend(true);
        QVERIFY(service->isSuspended());
        QVERIFY(!service->isTimerActive());
        // Input during a recording does not restart the checks.
        QTest::keyClick(m_input.get(), Qt::Key_B);
        QVERIFY(!service->isTimerActive());
        advance(3 * 60 * kMinute);
        QCOMPARE(home.count, 0);

        // After the recording the full limit starts from that moment.
        m_clock->advanceMs(kMinute);
        // The clock moved one more minute without a wait for checks, so the service resumes 181
        // minutes after its last counted moment and must still grant five full minutes.
        suspend(false);
        QVERIFY(service->isTimerActive());
        advance(5 * kMinute);
        QCOMPARE(home.count, 0);
        advance(1);
        QTRY_COMPARE(home.count, 1);
        QCOMPARE(timedOutEntries(), 1);
    }

    // Without start(), input neither starts the timer nor leads to a return, even after an hour on
    // the clock.
    void noticesOnlyWhenStarted()
    {
        BackToMainCounter home;
        PreferencesIdleService service;
        service.setCheckInterval(10);
        QTest::keyClick(m_input.get(), Qt::Key_C);
        QVERIFY(!service.isTimerActive());
        advance(60 * kMinute);
        QCOMPARE(home.count, 0);
    }

    void doubleClickAloneIsNoActivity()
    {
        auto service = startedService();
        const qint64 before = service->lastActivityMs();
        m_clock->advanceMs(1000);
        // Built by hand because QTest's own double click also sends presses and releases, which do
        // count as activity.
        QMouseEvent doubleClick(QEvent::MouseButtonDblClick, QPointF(5, 5), QPointF(5, 5), Qt::LeftButton,
                                Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(m_input.get(), &doubleClick);
        QCOMPARE(service->lastActivityMs(), before);
        // The press and release around it are.
        QTest::mousePress(m_input.get(), Qt::LeftButton, Qt::NoModifier, QPoint(6, 6));
        QCOMPARE(service->lastActivityMs(), before + 1000);
        m_clock->advanceMs(1000);
        QTest::mouseRelease(m_input.get(), Qt::LeftButton, Qt::NoModifier, QPoint(6, 6));
        QCOMPARE(service->lastActivityMs(), before + 2000);
    }

    // Only 5, 10, 15 and 30 pass, with surrounding blanks ignored. Other text gives 5, and so does
    // "10min", since the whole text must be a number.
    void storedLimitReadsLeniently_data()
    {
        QTest::addColumn<QString>("stored");
        QTest::addColumn<int>("minutes");
        QTest::newRow("five") << "5" << 5;
        QTest::newRow("ten") << "10" << 10;
        QTest::newRow("fifteen with blanks") << " 15 " << 15;
        QTest::newRow("thirty") << "30" << 30;
        QTest::newRow("not allowed") << "12" << 5;
        QTest::newRow("seven") << "7" << 5;
        QTest::newRow("zero") << "0" << 5;
        QTest::newRow("negative") << "-10" << 5;
        QTest::newRow("not a number") << "soon" << 5;
        QTest::newRow("empty") << "" << 5;
        QTest::newRow("trailing text") << "10min" << 5;
    }
    void storedLimitReadsLeniently()
    {
        QFETCH(QString, stored);
        QFETCH(int, minutes);
        AppSettings::instance().setRestoreScreenTime(stored);
        PreferencesIdleService service;
        QCOMPARE(service.idleLimit(), minutes);
        // The window applies the same rule as the service, so both agree on what a stored text
        // means.
        QCOMPARE(PreferencesWindow::normalizeRestoreMinutes(stored), minutes);
    }

    void limitFromThePreferencesTakesEffectAtOnce()
    {
        BackToMainCounter home;
        auto service = startedService();
        PreferencesModuleHost host(service.get());
        advance(4 * kMinute);

        // Queued before showPreferences(), so it runs whether that call blocks until the window
        // closes or returns at once. The captured locals stay alive because the test waits below
        // until the window is gone.
        QTimer::singleShot(0, [&]() {
            PreferencesWindow* window = host.window();
            QVERIFY(window && window->isVisible());
            // A second request only brings the open window to the front.
            host.showPreferences();
            QCOMPARE(host.window(), window);
            auto* combo = window->findChild<QComboBox*>(QStringLiteral("resumeComboBox"));
            combo->setCurrentText(QStringLiteral("30"));
            window->close();
        });
        host.showPreferences();
        QTRY_VERIFY(host.window() == nullptr);

        QCOMPARE(service->idleLimit(), 30);
        QCOMPARE(AppSettings::instance().restoreScreenTime(), QStringLiteral("30"));
        // The new period counts from the change, not from the last input.
        advance(29 * kMinute);
        // Four minutes had passed before the change. Counted from the start this would be minute
        // 33 and over the limit; counted from the change it is minute 29.
        QCOMPARE(home.count, 0);
        advance(kMinute + 1);
        QTRY_COMPARE(home.count, 1);
    }
};

TESSARA_TEST_MAIN(TestIdleService)
#include "test_idle_service.moc"
