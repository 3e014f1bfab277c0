#include "data_migrator/MigrationLog.h"

#include "platform/FileOwnership.h"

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
    if (m_file.isOpen())
        m_file.close();
    m_stream.setDevice(nullptr);
    m_file.setFileName(filePath);
    // The elevated program never appends through a link planted in the
    // user's folder.
    const QFileInfo info(filePath);
    if (info.isSymLink())
        return;
    const bool created = !info.exists();
    if (!m_file.open(QIODevice::WriteOnly | QIODevice::Append | QIODevice::Text))
        return;
    // A new log belongs to whoever owns its folder (the user), like every
    // folder the migration makes.
    if (created)
        platform::setOwner(filePath, platform::ownerOf(info.absolutePath()));
    m_stream.setDevice(&m_file);
    m_stream.setEncoding(QStringConverter::Utf8);
}

void appendMigrationLog(MigrationLog& log, const QString& text)
{
    const QString line =
        QStringLiteral("[%1] %2").arg(QDateTime::currentDateTime().toString(Qt::ISODate), text);
    if (!log.m_silent) {
        // One call per line, so lines of the two threads do not interleave.
        const QByteArray bytes = (line + QLatin1Char('\n')).toLocal8Bit();
        std::fwrite(bytes.constData(), 1, size_t(bytes.size()), stdout);
        std::fflush(stdout);
    }
    if (log.m_file.isOpen()) {
        log.m_stream << line << '\n';
        log.m_stream.flush();
    }
}

}  // namespace migrator
