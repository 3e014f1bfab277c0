#include "platform/PackageDatabase.h"

#include <QProcess>
#include <QStringList>

namespace platform {
namespace {
PackageDatabase* g_override = nullptr;

constexpr int kQueryTimeoutMs = 30000;

// The standard output of a short query; empty when it did not end well.
QString run(const QString& program, const QStringList& arguments)
{
    QProcess process;
    process.setProcessChannelMode(QProcess::SeparateChannels);
    process.setStandardInputFile(QProcess::nullDevice());
    process.start(program, arguments);
    if (!process.waitForFinished(kQueryTimeoutMs)) {
        process.kill();
        process.waitForFinished(1000);
        return QString();
    }
    if (process.exitStatus() != QProcess::NormalExit || process.exitCode() != 0)
        return QString();
    return QString::fromUtf8(process.readAllStandardOutput());
}
}  // namespace

PackageDatabase& PackageDatabase::instance()
{
    if (g_override)
        return *g_override;
    static DpkgPackageDatabase database;
    return database;
}

void PackageDatabase::setInstance(PackageDatabase* database)
{
    g_override = database;
}

DpkgPackageDatabase::DpkgPackageDatabase(QString adminFolder) : m_adminFolder(std::move(adminFolder)) {}

PackageDatabase::PackageFile DpkgPackageDatabase::readPackageFile(const QString& filePath)
{
    // The control fields one a line, "Name: value", in the order asked.
    const QStringList lines = run(QStringLiteral("dpkg-deb"),
                                  {QStringLiteral("--field"), filePath, QStringLiteral("Package"),
                                   QStringLiteral("Version")})
                                  .split(QLatin1Char('\n'));
    PackageFile file;
    for (const QString& line : lines) {
        if (line.startsWith(QLatin1String("Package:")))
            file.name = line.mid(8).trimmed();
        else if (line.startsWith(QLatin1String("Version:")))
            file.version = line.mid(8).trimmed();
    }
    if (file.version.isEmpty())
        file.name.clear();
    return file;
}

QString DpkgPackageDatabase::installedVersion(const QString& name)
{
    if (name.isEmpty())
        return QString();
    QStringList arguments;
    if (!m_adminFolder.isEmpty())
        arguments << QStringLiteral("--admindir=") + m_adminFolder;
    // A package that was removed but not purged is known with its last
    // version; only "installed" counts.
    arguments << QStringLiteral("--show") << QStringLiteral("--showformat=${db:Status-Status} ${Version}\\n")
              << QStringLiteral("--") << name;
    const QStringList fields = run(QStringLiteral("dpkg-query"), arguments).trimmed().split(QLatin1Char(' '));
    if (fields.size() != 2 || fields.first() != QLatin1String("installed"))
        return QString();
    return fields.at(1);
}

}  // namespace platform
