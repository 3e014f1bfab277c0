/*
 * Looks after the crash dumps in one folder across runs of the program. At start-up it thins out
 * old dumps, announces the ones a text file beside them does not list yet, and only then installs
 * the collector. That list is what carries the memory of reported dumps from one run to the next.
 */
#include "app/utils/CrashManager.h"

#include "app/utils/SaveFileCommit.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QSaveFile>
#include <QSet>
#include <QStandardPaths>

namespace utils {
namespace {
// Names of the dumps already reported, one a line, beside them.
const char kReportedList[] = ".reported_dumps";

QFileInfoList dumpsNewestFirst(const QString& folder)
{
    return QDir(folder).entryInfoList({QStringLiteral("*.dmp")}, QDir::Files, QDir::Time);
}
}  // namespace

CrashManager& CrashManager::instance()
{
    static CrashManager manager(platform::createCrashHandler());
    return manager;
}

CrashManager::CrashManager(std::unique_ptr<CrashpadImpl> collector)
    : m_collector(std::move(collector))
{
}

CrashManager::~CrashManager()
{
    shutdown();
}

QString CrashManager::dumpFileName(const QString& folder, const QDateTime& time)
{
    return QStringLiteral("%1/crash_%2.dmp").arg(folder, time.toString(QStringLiteral("yyyyMMdd_HHmmss")));
}

bool CrashManager::initialize(const QString& dumpFolder, const QString& options)
{
    // A repeated call succeeds without looking at its arguments; a new folder takes effect only
    // after shutdown.
    if (m_initialized)
        return true;
    m_dumpFolder = dumpFolder.isEmpty()
        ? QStandardPaths::writableLocation(QStandardPaths::AppDataLocation) + "/dumps"
        : dumpFolder;
    m_options = options;

    if (!QDir(m_dumpFolder).exists() && !QDir().mkpath(m_dumpFolder)) {
        emit error(QStringLiteral("无法创建dump目录"));
        return false;
    }
    // Clean-up goes first, so a dump beyond the kept number is deleted without being reported.
    // Both steps have run even when the collector then fails to install.
    cleanupOldDumps();
    reportEarlierCrashes();

    if (!m_collector || !m_collector->install(m_dumpFolder, m_options)) {
        emit error(QStringLiteral("初始化崩溃收集器失败"));
        return false;
    }
    m_initialized = true;
    qInfo().noquote() << QStringLiteral("崩溃收集器初始化成功");
    return true;
}

void CrashManager::shutdown()
{
    if (!m_initialized)
        return;
    // m_initialized is set only after install succeeded, so the collector is not null here.
    m_collector->uninstall();
    m_initialized = false;
    qInfo().noquote() << QStringLiteral("崩溃收集器已关闭");
}

bool CrashManager::cleanupOldDumps()
{
    if (m_dumpFolder.isEmpty() || !QDir(m_dumpFolder).exists())
        return false;
    // Keep the newest dumps: the latest failures are the ones worth reading.
    const QFileInfoList dumps = dumpsNewestFirst(m_dumpFolder);
    // The list is newest first: with 12 dumps, indices 10 and 11, the two oldest, are removed.
    for (qsizetype i = kKeptDumps; i < dumps.size(); ++i)
        QFile::remove(dumps[i].absoluteFilePath());
    return true;
}

void CrashManager::reportEarlierCrashes()
{
    const QString listPath = m_dumpFolder + "/" + kReportedList;
    QSet<QString> reported;
    QFile list(listPath);
    if (list.open(QIODevice::ReadOnly | QIODevice::Text)) {
        const QStringList names = QString::fromUtf8(list.readAll()).split('\n', Qt::SkipEmptyParts);
        reported = QSet<QString>(names.begin(), names.end());
        list.close();
    }

    QStringList present;
    QFileInfoList fresh;
    const QFileInfoList dumps = dumpsNewestFirst(m_dumpFolder);
    for (const QFileInfo& dump : dumps) {
        present << dump.fileName();
        if (!reported.contains(dump.fileName()))
            fresh.prepend(dump);  // oldest first
    }
    // With nothing new an existing list stays as it is; a missing one is still written, even
    // without names.
    if (fresh.isEmpty() && QFile::exists(listPath))
        return;

    QSaveFile out(listPath);
    if (out.open(QIODevice::WriteOnly | QIODevice::Text)) {
        // Holds the names of the dumps present now, not the old list plus the new ones, so names
        // of deleted dumps drop out and the list stays short.
        out.write(present.join('\n').toUtf8());
        out.write("\n");
        commitSaveFile(out);
    }
    // Signals go out after the list is written, so a slot that ends the process does not bring the
    // same reports back at the next start.
    for (const QFileInfo& dump : std::as_const(fresh)) {
        qWarning().noquote() << QStringLiteral("An earlier run of the program crashed; report: %1").arg(dump.absoluteFilePath());
        emit crashOccurred(dump.absoluteFilePath());
    }
}

}  // namespace utils
