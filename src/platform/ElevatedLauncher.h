#pragma once

#include <QString>
#include <QStringList>

namespace platform {

// Starts a helper program with administrator rights and waits for it.
// Arguments travel as a list, never through a shell or a command string.
class ElevatedLauncher
{
public:
    enum class Outcome {
        Finished,   // the program ran and ended (its exit code is in exitCode)
        Cancelled,  // the user declined the elevation prompt
        Failed,     // it could not be started (error holds the reason)
    };
    struct Result
    {
        Outcome outcome = Outcome::Failed;
        int exitCode = -1;
        int errorNumber = 0;
        QString error;
    };

    virtual ~ElevatedLauncher() = default;
    virtual Result runAndWait(const QString& program, const QStringList& arguments,
                              const QString& workingDirectory) = 0;

    static ElevatedLauncher& instance();
    // Tests swap in a recorder; null restores the default.
    static void setInstance(ElevatedLauncher* launcher);
};

// Linux: a plain start when already root, else pkexec where a desktop
// session offers it (the display variables are passed on, since pkexec
// clears the environment), else a plain start.
class PkexecElevatedLauncher : public ElevatedLauncher
{
public:
    Result runAndWait(const QString& program, const QStringList& arguments,
                      const QString& workingDirectory) override;

    // The command that would run, for logging and tests.
    static QStringList commandLine(const QString& program, const QStringList& arguments, bool isRoot,
                                   const QString& pkexecPath, const QStringList& displayVariables);
};

}  // namespace platform
