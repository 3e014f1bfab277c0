#pragma once

#include <QProcess>
#include <QString>
#include <QStringList>

namespace tessara::test {

// One figure of a sound file as sox's soxi reads it ("-s" samples, "-r"
// rate, "-D" duration, ...); the error text when soxi fails.
inline QString soxi(const QString& option, const QString& path)
{
    QProcess process;
    process.start(QStringLiteral("soxi"), {option, path});
    if (!process.waitForFinished(10000) || process.exitCode() != 0)
        return QStringLiteral("soxi failed: ") + QString::fromUtf8(process.readAllStandardError());
    return QString::fromUtf8(process.readAllStandardOutput()).trimmed();
}

}  // namespace tessara::test
