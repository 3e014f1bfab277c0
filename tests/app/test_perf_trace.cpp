/*
 * Checks that PerfTraceScope and UiJankWatchdog log the right lines when tracing is on and nothing
 * when it is off. capture() is installed for the whole run and diverts "[perf]" messages into
 * g_lines, which init() empties before each test. The same tests serve both settings: they do the
 * same work, then expectTrace() decides whether they want lines or an empty list.
 */
#include "app/utils/PerfTraceScope.h"
#include "app/utils/UiJankWatchdog.h"
#include "support/TestMain.h"

#include <QRegularExpression>
#include <QThread>

// Registered several times with different "TESSARA_PERF_TRACE" values;
// "TESSARA_EXPECT_TRACE" tells each run whether tracing must be on.
namespace {
struct Line
{
    QtMsgType type;
    QString text;
};
QList<Line> g_lines;
QtMessageHandler g_previous = nullptr;

void capture(QtMsgType type, const QMessageLogContext& context, const QString& text)
{
    // Trace lines are kept and not handed on; other messages go to the handler installed before,
    // so Qt Test still sees them.
    if (text.startsWith("[perf]"))
        g_lines.append({type, text});
    else if (g_previous)
        g_previous(type, context, text);
}

// Leaves out the scopes' plain "[perf] " lines, so that only the watchdog's reports are counted.
QList<Line> jankLines()
{
    QList<Line> lines;
    for (const Line& line : std::as_const(g_lines)) {
        if (line.text.startsWith("[perf][jank]"))
            lines << line;
    }
    return lines;
}

bool expectTrace()
{
    return qEnvironmentVariable("TESSARA_EXPECT_TRACE") == "1";
}
}  // namespace

class TestPerfTrace : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase()
    {
        // An unset variable would read as "tracing off" in expectTrace(), so a run registered
        // without it must stop here.
        QVERIFY(qEnvironmentVariableIsSet("TESSARA_EXPECT_TRACE"));
        g_previous = qInstallMessageHandler(capture);
    }
    void cleanupTestCase() { qInstallMessageHandler(g_previous); }
    void init() { g_lines.clear(); }

    void switchIsReadOncePerProcess()
    {
        QCOMPARE(isPerfTraceEnabled(), expectTrace());
        // Flips the variable and does not put it back. Later tests in this process rely on the
        // first reading being kept.
        qputenv("TESSARA_PERF_TRACE", expectTrace() ? "0" : "1");
        QCOMPARE(isPerfTraceEnabled(), expectTrace());
        UiJankWatchdog watchdog;
        QCOMPARE(watchdog.isEnabled(), expectTrace());
    }

    void scopeLogsItsDuration()
    {
        {
            // The line is logged when the scope ends at its brace, so quick comes first in g_lines
            // and slow second.
            PerfTraceScope quick("TestPerfTrace::quick");
        }
        {
            PerfTraceScope slow("TestPerfTrace::slow");
            QThread::msleep(30);
        }
        if (!expectTrace()) {
            QVERIFY(g_lines.isEmpty());
            return;
        }
        QCOMPARE(g_lines.size(), 2);
        QCOMPARE(g_lines[0].type, QtInfoMsg);
        QCOMPARE(g_lines[0].text, QStringLiteral("[perf] TestPerfTrace::quick 0 ms"));
        const QRegularExpressionMatch slow =
            QRegularExpression("^\\[perf\\] TestPerfTrace::slow (\\d+) ms$").match(g_lines[1].text);
        QVERIFY2(slow.hasMatch(), qPrintable(g_lines[1].text));
        // A lower bound, as a sleep may last longer than asked.
        QVERIFY(slow.captured(1).toInt() >= 30);
    }

    void watchdogReportsGapsFromTwoHundredMs()
    {
        qint64 now = 1000;
        // The clock is a lambda reading now by reference, so adding to now before onTick() makes a
        // gap of exactly that length without waiting.
        UiJankWatchdog watchdog(nullptr, [&now]() { return now; });
        now += 180;
        watchdog.onTick();
        QVERIFY(g_lines.isEmpty());
        // Each tick moves the starting point, even a silent one: the gap counts from 1180 to 1380,
        // so 200 is reported and not 380.
        now += 200;
        watchdog.onTick();
        watchdog.setContext("Capture", "switchToPage");
        watchdog.setLastEvent("workspaceSync");
        now += 750;
        watchdog.onTick();
        // One below the limit: 499 is still an info, 500 a warning.
        now += 499;
        watchdog.onTick();
        now += 500;
        watchdog.onTick();
        if (!expectTrace()) {
            QVERIFY(g_lines.isEmpty());
            return;
        }
        QCOMPARE(g_lines.size(), 4);
        QCOMPARE(g_lines[0].type, QtInfoMsg);
        QCOMPARE(g_lines[0].text, QStringLiteral("[perf][jank] ui blocked 200 ms page=- operation=- lastEvent=-"));
        QCOMPARE(g_lines[1].type, QtWarningMsg);
        QCOMPARE(g_lines[1].text,
                 QStringLiteral("[perf][jank] ui blocked 750 ms page=Capture operation=switchToPage lastEvent=workspaceSync"));
        QCOMPARE(g_lines[2].type, QtInfoMsg);
        QVERIFY(g_lines[2].text.startsWith("[perf][jank] ui blocked 499 ms"));
        QCOMPARE(g_lines[3].type, QtWarningMsg);
        QVERIFY(g_lines[3].text.startsWith("[perf][jank] ui blocked 500 ms"));
    }

    void realStallOfTheGuiThread_data()
    {
        QTest::addColumn<int>("stallMs");
        QTest::addColumn<int>("type");
        // 250 lies between the limits of 200 and 500 with room for a sleep that overruns; 600 is
        // above both.
        QTest::newRow("250 ms: info") << 250 << int(QtInfoMsg);
        QTest::newRow("600 ms: warning") << 600 << int(QtWarningMsg);
    }
    void realStallOfTheGuiThread()
    {
        QFETCH(int, stallMs);
        QFETCH(int, type);
        UiJankWatchdog watchdog;
        watchdog.setContext("Exam", "switchToPage");
        // Lets the watchdog tick before the stall, so that the gap is counted from a recent tick;
        // lines logged up to then are dropped. The wait after the sleep lets the late tick come
        // and report.
        QTest::qWait(150);
        g_lines.clear();
        QThread::msleep(stallMs);
        QTest::qWait(150);
        const QList<Line> lines = jankLines();
        if (!expectTrace()) {
            QVERIFY(lines.isEmpty());
            return;
        }
        // One stall gives one line, not one for each tick missed.
        QCOMPARE(lines.size(), 1);
        QCOMPARE(int(lines.first().type), type);
        const QRegularExpressionMatch match =
            QRegularExpression("^\\[perf\\]\\[jank\\] ui blocked (\\d+) ms page=Exam operation=switchToPage lastEvent=-$")
                .match(lines.first().text);
        QVERIFY2(match.hasMatch(), qPrintable(lines.first().text));
        QVERIFY(match.captured(1).toInt() >= stallMs);
    }
};

TESSARA_TEST_MAIN(TestPerfTrace)
#include "test_perf_trace.moc"
