/*
 * Prepares hospital settings for the session in two separate steps that do not call each other:
 * one copies a logo file and records its name in the settings, the other hands settings to
 * GlobalConfig. A logo recorded by the first step becomes visible to the session only once the
 * settings are published.
 */
#include "modules/report/ReportSettingsSession.h"

#include "app/GlobalConfig.h"
#include "app/ReportLogoStore.h"
#include "database/entities/HospitalInfoEntity.h"

#include <QDir>
#include <QFileInfo>
#include <QLoggingCategory>

namespace {
Q_LOGGING_CATEGORY(lcReportSettings, "tessara.report.settings")
}  // namespace

void publishSessionHospitalInfo(const HospitalInfoEntity& settings)
{
    GlobalConfig::instance().setHospitalInfo(settings);
}

bool persistSelectedReportLogo(const QString& sourcePath, const QString& logoFolder, HospitalInfoEntity& settings,
                               QString& storedPath, bool& changed)
{
    if (sourcePath.isEmpty() || logoFolder.isEmpty())
        return false;
    const QFileInfo source(sourcePath);
    if (!source.exists() || !source.isFile()) {
        qCWarning(lcReportSettings).noquote() << "Selected logo does not exist:" << sourcePath;
        return false;
    }
    // A source "/tmp/a/logo.png" with the folder "/data/logos" gives "/data/logos/logo.png", while
    // the settings get just "logo.png".
    const QString target = QDir(logoFolder).filePath(source.fileName());
    if (!ReportLogoStore::copyLogoFile(source.absoluteFilePath(), target)) {
        qCWarning(lcReportSettings).noquote()
            << "Failed to persist selected report logo from" << sourcePath << "to" << target;
        return false;
    }
    // Runs only after the copy succeeded, so the settings never name a file that failed to arrive.
    settings.setLogoPath(source.fileName());
    settings.setLogo(QString());
    storedPath = target;
    changed = true;
    return true;
}
