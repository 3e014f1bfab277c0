#pragma once

#include "platform/CrashHandler.h"

#include <QObject>
#include <QString>

#include <memory>

namespace utils {

// The collector behind the manager (the platform's fatal-failure handler).
using CrashpadImpl = platform::CrashHandler;

// Crash dumps of the program. initialize prepares the dump folder, keeps
// its ten newest "*.dmp" files, reports the dumps that earlier runs left
// and not yet reported (crashOccurred, once each), and installs the
// collector, which writes "crash_yyyyMMdd_HHmmss.dmp" into that same folder
// when the process fails. Nothing is announced from the failing process
// itself: it may be in any state. GUI thread only.
class CrashManager : public QObject
{
    Q_OBJECT
public:
    static constexpr int kKeptDumps = 10;

    static CrashManager& instance();

    // A manager with its own collector (tests); instance() uses the platform's.
    explicit CrashManager(std::unique_ptr<CrashpadImpl> collector);
    ~CrashManager() override;

    // An empty folder means the per-user application data folder + "/dumps".
    bool initialize(const QString& dumpFolder, const QString& options = QString());
    void shutdown();
    // False when the dump folder does not exist.
    bool cleanupOldDumps();

    bool isInitialized() const { return m_initialized; }
    QString dumpFolder() const { return m_dumpFolder; }

    // "%1/crash_%2.dmp" with the time as "yyyyMMdd_HHmmss".
    static QString dumpFileName(const QString& folder, const QDateTime& time);

signals:
    void crashOccurred(const QString& dumpFile);
    void error(const QString& message);

private:
    void reportEarlierCrashes();

    QString m_dumpFolder;
    QString m_options;
    bool m_initialized = false;
    std::unique_ptr<CrashpadImpl> m_collector;
};

}  // namespace utils
