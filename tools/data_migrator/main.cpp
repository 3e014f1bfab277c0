// QuorDataMigrator: copies the newest legacy database folder of another
// profile on this machine into the user's data location and gives the user
// access to it. Started once per user by the main program, elevated.

#include "data_migrator/GuiMigration.h"
#include "data_migrator/MigratorOptions.h"
#include "data_migrator/SilentMigration.h"

#include <QApplication>
#include <QCoreApplication>
#include <QStringList>

int main(int argc, char** argv)
{
    QStringList arguments;
    arguments.reserve(argc);
    for (int i = 0; i < argc; ++i)
        arguments << QString::fromLocal8Bit(argv[i]);

    const migrator::MigratorOptions options = migrator::parseMigratorArguments(arguments);
    if (options.target.isEmpty())
        return 1;

    if (options.silent) {
        QCoreApplication app(argc, argv);
        return migrator::runMigrationSilent(options) ? 1 : 0;
    }
    QApplication app(argc, argv);
    return migrator::runMigrationGui(options);
}
