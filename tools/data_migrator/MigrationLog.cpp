#include "data_migrator/MigrationLog.h"

#include <QDateTime>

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
    m_file.setFileName(filePath);
    if (m_file.open(QIODevice::WriteOnly | QIODevice::Append | QIODevice::Text)) {
        m_stream.setDevice(&m_file);
        m_stream.setEncoding(QStringConverter::Utf8);
    } else {
        m_stream.setDevice(nullptr);
    }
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
