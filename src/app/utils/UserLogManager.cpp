/*
 * Appends each user action as a timestamped line to a file named after the day, and deletes day
 * files past the retention period. initialize() must succeed first: it fixes the folder, purges
 * old files and enables writeLog(), which queues a line and flushes it at once. Purging runs from
 * initialize() or a direct call, not when the day changes.
 */
#include "app/utils/UserLogManager.h"

#include "app/GlobalConfig.h"
#include "app/utils/Clock.h"
#include "app/utils/LogRotation.h"

#include <QDir>
#include <QFile>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTextStream>

#include <cstdio>

namespace utils {

UserLogManager& UserLogManager::instance()
{
    static UserLogManager manager;
    return manager;
}

UserLogManager::~UserLogManager()
{
    if (m_initialized) {
        flush();
        m_initialized = false;
    }
}

QString UserLogManager::fileNameFor(const QString& folder, const QDate& date)
{
    return QStringLiteral("%1/UserLog_%2.log").arg(folder, date.toString(QStringLiteral("yyyyMMdd")));
}

bool UserLogManager::initialize(const QString& logFolder, qint64 maxFileSize, int retentionDays)
{
    // A repeated call succeeds but ignores its arguments, so the first folder and retention stay
    // in force.
    if (m_initialized)
        return true;
    m_logFolder = logFolder.isEmpty()
                      ? QStandardPaths::writableLocation(QStandardPaths::AppDataLocation) + QStringLiteral("/logs")
                      : logFolder;
    m_maxFileSize = maxFileSize;
    m_retentionDays = retentionDays;

    QDir dir(m_logFolder);
    if (!dir.exists() && !dir.mkpath(QStringLiteral("."))) {
        emit userLogError(QStringLiteral("无法创建用户日志目录: %1").arg(m_logFolder));
        return false;
    }
    m_currentFile = fileNameFor(m_logFolder, Clock::today());
    // Needs the folder and retention set above; its result does not affect initialization.
    purgeOldLogs();
    // Set only once the folder exists, so a failed call leaves writeLog() doing nothing and can be
    // repeated.
    m_initialized = true;
    const QByteArray line = "UserLogManager initialized: " + m_currentFile.toLocal8Bit() + "\n";
    std::fwrite(line.constData(), 1, size_t(line.size()), stdout);
    std::fflush(stdout);
    return true;
}

void UserLogManager::writeLog(const QString& action, bool failed, const QString& userId)
{
    if (!m_initialized)
        return;
    const QDateTime now = Clock::now();
    const QString todayFile = fileNameFor(m_logFolder, now.date());
    // The name comes from the same instant as the line's timestamp, so an entry just after
    // midnight goes to the new day's file.
    if (todayFile != m_currentFile)
        m_currentFile = todayFile;

    QString user = userId.trimmed();
    if (user.isEmpty())
        user = GlobalConfig::instance().currentUserAccount().account.trimmed();
    if (user.isEmpty())
        user = QStringLiteral("unknown");

    // All four texts are filled in by one arg() call, so a "%1" inside an action or user name
    // stays literal.
    const QString line = QStringLiteral("[%1] [%2] %3 \u2014 %4")
                             .arg(now.toString(QStringLiteral("yyyy-MM-dd HH:mm:ss")), user, action,
                                  failed ? QStringLiteral("Failed") : QStringLiteral("Success"));
    m_pendingLines.append(line);
    flush();
    emit userLogWritten(user, line);
}

void UserLogManager::flush()
{
    if (m_pendingLines.isEmpty())
        return;
    // Who did what, and when, is this account's alone, as in its other logs.
    makePrivateLogFile(m_currentFile);
    QFile file(m_currentFile);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Append | QIODevice::Text)) {
        emit userLogError(QStringLiteral("无法打开用户日志文件进行缓存刷新: %1").arg(file.errorString()));
        // Lines that find the file unopenable are dropped, not retried, so the queue cannot grow
        // while the problem lasts.
        m_pendingLines.clear();
        return;
    }
    QTextStream stream(&file);
    stream.setEncoding(QStringConverter::Utf8);
    for (const QString& line : std::as_const(m_pendingLines)) {
        stream << line << '\n';
        if (stream.status() != QTextStream::Ok) {
            emit userLogError(QStringLiteral("缓存刷新时写入用户日志失败"));
            break;
        }
    }
    stream.flush();
    file.close();
    m_pendingLines.clear();
}

bool UserLogManager::purgeOldLogs()
{
    QDir dir(m_logFolder);
    if (m_logFolder.isEmpty() || !dir.exists())
        return false;
    static const QRegularExpression currentScheme(QStringLiteral("^UserLog_(\\d{8})\\.log$"));
    static const QRegularExpression olderScheme(
        QStringLiteral("^user-(\\d{4}-\\d{2}-\\d{2})(?:_\\d{3}|_[\\d\\-]+)?(?:_[\\d\\-\\.]+)?\\.log$"));

    // With 7 days kept and today 10 January, the cut-off is 3 January: that day's file stays, the
    // one of 2 January goes.
    const QDate cutOff = Clock::today().addDays(-m_retentionDays);
    const QStringList files =
        dir.entryList({QStringLiteral("UserLog_*.log"), QStringLiteral("user-*.log")}, QDir::Files);
    for (const QString& name : files) {
        QDate date;
        const auto current = currentScheme.match(name);
        if (current.hasMatch()) {
            date = QDate::fromString(current.captured(1), QStringLiteral("yyyyMMdd"));
        } else {
            const auto older = olderScheme.match(name);
            if (older.hasMatch())
                date = QDate::fromString(older.captured(1), QStringLiteral("yyyy-MM-dd"));
        }
        // A name that matches neither scheme, or holds an impossible date such as 20241399, leaves
        // the date invalid, so the file is kept whatever its age.
        if (date.isValid() && date < cutOff)
            dir.remove(name);
        else
            makePrivateLogFile(dir.filePath(name));  // one an older program left readable by others
    }
    return true;
}

}  // namespace utils
