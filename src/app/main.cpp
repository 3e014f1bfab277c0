/*
 * Creates the Qt application, then passes the settings' logs path to the user log manager and
 * returns.
 */
#include "app/AppSettings.h"
#include "app/utils/UserLogManager.h"

#include <QApplication>

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    AppSettings& settings = AppSettings::instance();
    utils::UserLogManager::instance().initialize(settings.logsPath(), 512000, 7);
    return 0;
}
