/*
 * Checks that a manual clock replaces the program's clock only while its scope lasts, and that
 * home and application data paths lie under the test profile root.
 */
#include "app/utils/Clock.h"
#include "support/ManualClock.h"
#include "support/TestMain.h"

#include <QStandardPaths>

class TestClock : public QObject
{
    Q_OBJECT
private slots:
    void manualClockReplacesAndRestoresTheProgramClock()
    {
        // One second before midnight, so advancing by 1000 ms has to turn the date as well.
        const QDateTime start(QDate(2024, 5, 19), QTime(23, 59, 59));
        {
            tessara::test::ManualClock clock(start);
            QCOMPARE(utils::Clock::now(), start);
            clock.advanceMs(1000);
            QCOMPARE(utils::Clock::today(), QDate(2024, 5, 20));
        }
        // Five seconds of slack absorb the gap between the two readings.
        QVERIFY(qAbs(utils::Clock::now().secsTo(QDateTime::currentDateTime())) < 5);
    }

    void profileIsIsolated()
    {
        const QString home = QDir::homePath();
        QVERIFY(home.startsWith(tessara::test::profileRoot()));
        QVERIFY(QStandardPaths::writableLocation(QStandardPaths::AppDataLocation)
                    .startsWith(tessara::test::profileRoot()));
    }
};

TESSARA_TEST_MAIN(TestClock)
#include "test_clock.moc"
