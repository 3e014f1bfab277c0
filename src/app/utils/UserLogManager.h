#pragma once

#include <QObject>
#include <QStringList>

namespace utils {

// The audit trail of what users did at this workstation: one UTF-8 text file
// a day, "UserLog_yyyyMMdd.log" in the per-user logs folder, one line per
// action. Writing never fails towards the caller; problems are reported on
// userLogError. GUI thread only.
class UserLogManager : public QObject
{
    Q_OBJECT
public:
    static UserLogManager& instance();

    bool initialize(const QString& logFolder, qint64 maxFileSize, int retentionDays);
    bool isInitialized() const { return m_initialized; }

    void writeLog(const QString& action, bool failed = false, const QString& userId = QString());
    void flush();
    bool purgeOldLogs();

    QString logFolder() const { return m_logFolder; }
    QString currentFile() const { return m_currentFile; }
    qint64 maxFileSize() const { return m_maxFileSize; }
    int retentionDays() const { return m_retentionDays; }

    // Today's file name for a log folder (the date comes from utils::Clock).
    static QString fileNameFor(const QString& folder, const QDate& date);

signals:
    void userLogWritten(const QString& userId, const QString& message);
    void userLogError(const QString& error);

private:
    UserLogManager() = default;
    ~UserLogManager() override;

    QString m_logFolder;
    QString m_currentFile;
    qint64 m_maxFileSize = 512000;
    int m_retentionDays = 7;
    bool m_initialized = false;
    QStringList m_pendingLines;
};

}  // namespace utils
