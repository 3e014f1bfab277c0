#include "data_migrator/MigrationLog.h"

#include "data_migrator/MigrationFolders.h"
#include "data_migrator/MigratorEnvironment.h"

#include <QDateTime>
#include <QFileInfo>

#include <cstdio>

namespace migrator {

MigrationLog::MigrationLog(const QString& filePath, bool silent)
{
    open(filePath, silent);
}

void MigrationLog::open(const QString& filePath, bool silent)
{
    m_silent = silent;
    m_file = platform::HeldFile();
    const QFileInfo info(filePath);
    const platform::HeldFolder folder = openTargetRoot(info.absolutePath(), false);
    if (!folder.isOpen())
        return;
    reachStep(QStringLiteral("log"), filePath);
    bool created = false;
    m_file = folder.openForAppending(info.fileName(), 0666, &created);
    // A new log belongs to whoever owns its folder (the user), like every
    // folder the migration makes.
    if (created)
        m_file.setOwner(folder.status().owner);
}

QString escapedLogText(QString text)
{
    return text.replace(QLatin1Char('\n'), QLatin1String("\\n")).replace(QLatin1Char('\r'), QLatin1String("\\r"));
}

void appendMigrationLog(MigrationLog& log, const QString& text)
{
    const QString line =
        QStringLiteral("[%1] %2\n").arg(QDateTime::currentDateTime().toString(Qt::ISODate), escapedLogText(text));
    if (!log.m_silent) {
        // One call per line, so lines of the two threads do not interleave.
        const QByteArray bytes = line.toLocal8Bit();
        std::fwrite(bytes.constData(), 1, size_t(bytes.size()), stdout);
        std::fflush(stdout);
    }
    if (log.m_file.isOpen()) {
        const QByteArray bytes = line.toUtf8();
        log.m_file.write(bytes.constData(), bytes.size());
    }
}

}  // namespace migrator
