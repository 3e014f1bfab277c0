#pragma once

#include <QByteArray>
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
        TimedOut,   // it did not end within the limit; it may still be running
        Crashed,    // it started and then ended abnormally (a signal, say)
    };
    struct Result
    {
        Outcome outcome = Outcome::Failed;
        int exitCode = -1;
        int errorNumber = 0;
        QString error;
        QByteArray standardOutput{};  // only with RunOptions::captureOutput
        QByteArray standardError{};   // only with RunOptions::captureErrors
        // The program ran with this process's own, ordinary rights: no way
        // to elevate was at hand.
        bool unelevated = false;
    };
    struct RunOptions
    {
        // -1: no limit. Counted from the program's own start, so the time
        // a user takes over the elevation prompt is not counted.
        int timeoutMs = -1;
        bool captureOutput = false;  // else standard output is passed through
        bool captureErrors = false;  // else standard error is passed through
        // The program shows a window of its own: the desktop session's
        // display variables go with it through pkexec (which clears the
        // environment). Such a program must reach the display only with
        // the asking account's rights (PKEXEC_UID), never with root's: the
        // variables name files and addresses of that account's choosing.
        // No other program run as administrator gets them.
        bool withDisplay = false;
    };

    virtual ~ElevatedLauncher() = default;
    virtual Result runAndWait(const QString& program, const QStringList& arguments,
                              const QString& workingDirectory) = 0;
    // With a time limit and, on request, the program's standard output. A
    // launcher that knows no limit runs the plain form.
    virtual Result runAndWait(const QString& program, const QStringList& arguments,
                              const QString& workingDirectory, const RunOptions& options)
    {
        Q_UNUSED(options);
        return runAndWait(program, arguments, workingDirectory);
    }

    static ElevatedLauncher& instance();
    // Tests swap in a recorder; null restores the default.
    static void setInstance(ElevatedLauncher* launcher);
};

// pkexec where the system installs it: never looked up on the user's PATH,
// where a program of the user's own of that name could ask for the
// administrator's password. Empty when it is not installed.
QString systemPkexecPath();
// Whether this process runs in a desktop session (where pkexec can ask).
bool hasDesktopSession();
// The desktop session's display variables ("NAME=value") of this process.
QStringList sessionDisplayVariables();

// Linux: a plain start when already root, else the system's pkexec where a
// desktop session offers it (the display variables are passed on for a
// program that asks for them, since pkexec clears the environment), else a
// plain start.
class PkexecElevatedLauncher : public ElevatedLauncher
{
public:
    // Whether this process already has administrator rights.
    using RootCheck = bool (*)();

    // The rights of this process decide.
    PkexecElevatedLauncher() = default;
    // Tests that run as root model an ordinary account (a check answering
    // false) to reach the path through pkexec, and name a stand-in for
    // pkexec (empty: the system's).
    explicit PkexecElevatedLauncher(RootCheck isRoot, QString pkexecPath = QString());

    Result runAndWait(const QString& program, const QStringList& arguments,
                      const QString& workingDirectory) override;
    Result runAndWait(const QString& program, const QStringList& arguments, const QString& workingDirectory,
                      const RunOptions& options) override;

    // Whether the process started through pkexec (at the path given) now
    // runs the program itself, its command line past pkexec's: read from
    // the process table.
    static bool isPastElevation(qint64 pid, const QString& pkexecPath);

    // The command that would run, for logging and tests.
    static QStringList commandLine(const QString& program, const QStringList& arguments, bool isRoot,
                                   const QString& pkexecPath, const QStringList& displayVariables);

private:
    RootCheck m_isRoot = nullptr;
    QString m_pkexecPath;
};

}  // namespace platform
