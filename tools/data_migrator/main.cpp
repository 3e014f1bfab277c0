// QuorDataMigrator: copies the newest legacy database folder of another
// profile on this machine into the user's data location and gives the user
// access to it. Started once per user by the main program, elevated.

#include "data_migrator/GuiMigration.h"
#include "data_migrator/MigratorEnvironment.h"
#include "data_migrator/MigratorOptions.h"
#include "data_migrator/SilentMigration.h"
#include "data_migrator/WindowProcess.h"

#include <QCoreApplication>
#include <QStringList>

int main(int argc, char** argv)
{
    QStringList arguments;
    arguments.reserve(argc);
    for (int i = 0; i < argc; ++i)
        arguments << QString::fromLocal8Bit(argv[i]);

#ifdef TESSARA_MIGRATOR_TEST_BUILD
    // The test build only, never the shipped program: "--profiles-root"
    // points the profile search at a test tree.
    const qsizetype profilesOption = arguments.indexOf(QStringLiteral("--profiles-root"));
    if (profilesOption > 0 && profilesOption + 1 < arguments.size()) {
        migrator::setProfilesRoot(arguments.at(profilesOption + 1));
        arguments.remove(profilesOption, 2);
    }
#endif
    const migrator::MigratorOptions options = migrator::parseMigratorArguments(arguments);
    if (options.target.isEmpty())
        return 1;

    // Whatever the run starts (the access tool, the window and what they
    // start in turn) stays this process's to end, even once it has left
    // its parent.
    platform::adoptOrphanedDescendants();
    platform::ForkedChild window;
    // The window is another process's, started while this one runs a
    // single thread; this one never opens a display.
    if (!options.silent)
        window = migrator::startWindowProcess(argc, argv);
    int code = 0;
    {
        QCoreApplication app(argc, argv);
        code = options.silent ? (migrator::runMigrationSilent(options) ? 1 : 0)
                              : migrator::runMigrationGui(options, window.channel);
    }
    migrator::endRunProcesses(window);
    return code;
}
