/*
 * Takes the user log through its life in one process: writing before initialisation, purging by
 * age, line format and midnight rollover, a file that cannot be opened, and a missing folder. Qt
 * Test runs the slots in the order they are declared, and later ones need the initialised log and
 * the folder left by earlier ones. ManualClock supplies the date and time that appear in file
 * names and lines, while signal spies catch what the log reports. The last slot deletes the
 * folder, so a new test belongs before it.
 */
#include "app/GlobalConfig.h"
#include "app/utils/UserLogManager.h"
#include "support/ManualClock.h"
#include "support/TestMain.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSignalSpy>
#include <QTemporaryDir>

namespace {
// A file that cannot be opened gives an empty list, which then fails the caller's comparison.
// Skipping empty parts drops the piece after the final newline, but it also means that blank lines
// in a log go unnoticed.
QStringList readLines(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly | QIODevice::Text))
        return {};
    return QString::fromUtf8(file.readAll()).split('\n', Qt::SkipEmptyParts);
}

// Creates an empty file. A failed QVERIFY in a helper marks the test as failed but returns only
// from the helper, so the caller carries on.
void touchFile(const QString& path)
{
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    // As an older program left it: readable by every account.
    QVERIFY(file.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ReadGroup |
                                QFileDevice::ReadOther));
}

// Existence is tested first because a missing file reports no permissions at all and would
// otherwise look private. Execute bits are not examined.
bool isPrivate(const QString& path)
{
    return QFileInfo::exists(path) &&
           !(QFile::permissions(path) & (QFileDevice::ReadGroup | QFileDevice::WriteGroup | QFileDevice::ReadOther |
                                         QFileDevice::WriteOther));
}
}  // namespace

// The log is a process-wide singleton that initialises once, so the test
// functions run in order on one log folder.
class TestUserLog : public QObject
{
    Q_OBJECT

    QTemporaryDir m_dir;
    QString m_folder;

private slots:
    // Only names the folder; the first test checks that it does not exist yet.
    void initTestCase() { m_folder = m_dir.filePath("logs"); }

    void writesBeforeInitialisationAreDropped()
    {
        auto& log = utils::UserLogManager::instance();
        QSignalSpy written(&log, &utils::UserLogManager::userLogWritten);
        log.writeLog("Signed in");
        QCOMPARE(written.count(), 0);
        QVERIFY(!QDir(m_folder).exists());
    }

    void initialisationPurgesByAgeOnly()
    {
        QVERIFY(QDir().mkpath(m_folder));
        // With today as 20 May and 7 days kept, 13 May is the oldest day that stays. The others
        // stay because they are recent or carry no valid date: 2024051 has seven digits and
        // 20241350 has month 13.
        const QStringList stays = {"UserLog_20240513.log", "UserLog_2024051.log", "UserLog_20241350.log",
                                   "user-2024-05-19.log", "notes.txt", "user-garbage.log"};
        // 12 May is one day past the limit. The user- names show that a suffix after the date does
        // not protect a file. All files were just created, so only the date in the name can
        // decide.
        const QStringList goes = {"UserLog_20240512.log", "user-2024-05-01_001.log", "user-2024-04-30_12-1.log",
                                  "user-2024-04-01_3_1.2.log"};
        for (const QString& name : stays + goes)
            touchFile(m_folder + "/" + name);

        // Must exist before initialize(), which takes today's file name and the purge limit from
        // the current date.
        tessara::test::ManualClock clock(QDateTime(QDate(2024, 5, 20), QTime(23, 59, 58)));
        auto& log = utils::UserLogManager::instance();
        QVERIFY(log.initialize(m_folder, 512000, 7));
        QVERIFY(log.isInitialized());
        QCOMPARE(log.currentFile(), m_folder + "/UserLog_20240520.log");
        for (const QString& name : stays) {
            QVERIFY2(QFile::exists(m_folder + "/" + name), qPrintable(name));
            // The log files that stay are narrowed to the account.
            if (name.endsWith(".log"))
                QVERIFY2(isPrivate(m_folder + "/" + name), qPrintable(name));
        }
        for (const QString& name : goes)
            QVERIFY2(!QFile::exists(m_folder + "/" + name), qPrintable(name));

        // A second initialisation changes nothing.
        QVERIFY(log.initialize(m_folder + "/other", 1, 1));
        // The second call returned true, yet its folder and its retention of 1 day were ignored.
        QCOMPARE(log.logFolder(), m_folder);
        QCOMPARE(log.retentionDays(), 7);
    }

    void linesHaveTheirFormatAndRollOverAtMidnight()
    {
        tessara::test::ManualClock clock(QDateTime(QDate(2024, 5, 20), QTime(23, 59, 59)));
        auto& log = utils::UserLogManager::instance();
        QSignalSpy written(&log, &utils::UserLogManager::userLogWritten);

        // Passing an account overrides the current one, and the blanks around it are trimmed. The
        // second argument marks a failure, so false is written as Success.
        log.writeLog("Signed in", false, "  alice ");
        UserAccount account;
        account.account = "bob";
        GlobalConfig::instance().setCurrentUserAccount(account);
        log.writeLog("Export exam", true);
        // An empty account makes the next line say unknown. It also clears the global state for
        // the later tests, which expect unknown too.
        GlobalConfig::instance().setCurrentUserAccount(UserAccount{});
        log.writeLog("Session timed out");

        clock.advanceMs(2000);  // 00:00:01 the next day, no restart
        log.writeLog("Patient created");

        const QString day1 = m_folder + "/UserLog_20240520.log";
        const QString day2 = m_folder + "/UserLog_20240521.log";
        // The file is read while the log is still in use, so lines must reach the disk without a
        // close. Comparing the whole list also rules out extra lines.
        QCOMPARE(readLines(day1), (QStringList{
                                      QString::fromUtf8("[2024-05-20 23:59:59] [alice] Signed in — Success"),
                                      QString::fromUtf8("[2024-05-20 23:59:59] [bob] Export exam — Failed"),
                                      QString::fromUtf8("[2024-05-20 23:59:59] [unknown] Session timed out — Success"),
                                  }));
        QCOMPARE(readLines(day2),
                 QStringList{QString::fromUtf8("[2024-05-21 00:00:01] [unknown] Patient created — Success")});
        QCOMPARE(log.currentFile(), day2);
        QVERIFY(isPrivate(day1));
        QVERIFY(isPrivate(day2));

        // One signal for each line, carrying the account first and the complete line second.
        QCOMPARE(written.count(), 4);
        QCOMPARE(written.at(0).at(0).toString(), QStringLiteral("alice"));
        QCOMPARE(written.at(1).at(1).toString(), QString::fromUtf8("[2024-05-20 23:59:59] [bob] Export exam — Failed"));
    }

    void unwritableFileReportsAndDropsTheLine()
    {
        tessara::test::ManualClock clock(QDateTime(QDate(2024, 5, 22), QTime(8, 0)));
        auto& log = utils::UserLogManager::instance();
        // A folder in the place of today's file: it can never be opened for writing.
        QVERIFY(QDir().mkpath(m_folder + "/UserLog_20240522.log"));
        QSignalSpy errors(&log, &utils::UserLogManager::userLogError);
        log.writeLog("Print report");
        QCOMPARE(errors.count(), 1);
        QVERIFY(errors.at(0).at(0).toString().startsWith(QString::fromUtf8("无法打开用户日志文件进行缓存刷新: ")));
        // Once the folder is out of the way the next write succeeds. Only the second line is
        // found, so the failed one was not kept for a retry.
        QDir(m_folder + "/UserLog_20240522.log").removeRecursively();
        log.writeLog("Print report again");
        QCOMPARE(readLines(m_folder + "/UserLog_20240522.log"),
                 QStringList{QString::fromUtf8("[2024-05-22 08:00:00] [unknown] Print report again — Success")});
    }

    void purgeReportsAMissingFolder()
    {
        auto& log = utils::UserLogManager::instance();
        // The same call returns true while the folder exists, so the false below comes from its
        // removal.
        QVERIFY(log.purgeOldLogs());
        QVERIFY(QDir(m_folder).removeRecursively());
        QVERIFY(!log.purgeOldLogs());
    }
};

TESSARA_TEST_MAIN(TestUserLog)
#include "test_user_log.moc"
