#pragma once

// The two stand-ins of patient education for the tests: the cloud content
// service and the local server that mints its tokens and lists its catalog,
// and the program setting that points the client at the cloud.

#include "app/AppSettings.h"

#include "support/CloudServerProcess.h"
#include "support/QuorServerProcess.h"

#include <QDir>
#include <QFile>
#include <QSettings>
#include <QStandardPaths>

namespace tessara::test {

// "cloud/educationBaseUrl" of "Tessara.exe.ini" beside this test program.
inline bool setEducationCloudUrl(const QString& url)
{
    QSettings settings(AppSettings::instance().programSettingsFilePath(), QSettings::IniFormat);
    settings.setValue(QStringLiteral("cloud/educationBaseUrl"), url);
    settings.sync();
    return settings.status() == QSettings::NoError;
}

// The local server shares the cloud's secret and catalog folder.
inline void configureEducation(QuorServerProcess& server, const CloudServerProcess& cloud, bool catalogMissing = false)
{
    server.setConfigValue(QStringLiteral("edu"), QStringLiteral("secret"), QString::fromLatin1(cloud.secret()));
    server.setConfigValue(QStringLiteral("edu"), QStringLiteral("cloud_url"), cloud.origin());
    server.setConfigValue(QStringLiteral("edu"), QStringLiteral("catalog_folder"), cloud.folder());
    server.setConfigValue(QStringLiteral("edu"), QStringLiteral("catalog_missing"),
                          catalogMissing ? QStringLiteral("true") : QStringLiteral("false"));
}

inline QString educationFolder()
{
    return QStandardPaths::writableLocation(QStandardPaths::AppDataLocation) + QStringLiteral("/pe");
}

inline void clearEducationFolder() { QDir(educationFolder()).removeRecursively(); }

inline QByteArray readAll(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

}  // namespace tessara::test
