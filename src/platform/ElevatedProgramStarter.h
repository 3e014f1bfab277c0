#pragma once

#include <QString>
#include <QStringList>

namespace platform {

// Starts a program with administrator rights and leaves it running on its
// own: the caller does not wait for it (the driver setup).
class ElevatedProgramStarter
{
public:
    virtual ~ElevatedProgramStarter() = default;

    // True when the program was started with administrator rights; false
    // when the user dismissed or was refused the elevation, when no
    // elevation is offered, or when it could not be started.
    virtual bool startDetached(const QString& program, const QString& workingDirectory) = 0;

    static ElevatedProgramStarter& instance();
    // Tests swap in a recorder; null restores the default.
    static void setInstance(ElevatedProgramStarter* starter);
};

// Linux: a plain detached start when already root; otherwise through pkexec
// where a desktop session offers it, and no start at all without it (the
// program would run without the rights it needs). pkexec runs a small shell
// with administrator rights that starts the program in the background and
// ends at once, so the answer to the prompt is known when pkexec ends (126:
// the prompt was dismissed, 127: not authorised) while the program goes on
// by itself.
class PkexecProgramStarter : public ElevatedProgramStarter
{
public:
    // How a start gets its rights.
    struct Elevation
    {
        bool isRoot = false;
        QString pkexecPath;                // empty: no elevation offered
        QStringList displayVariables;      // "NAME=value", passed through pkexec
    };

    // The elevation of this process and session.
    PkexecProgramStarter();
    explicit PkexecProgramStarter(Elevation elevation);

    bool startDetached(const QString& program, const QString& workingDirectory) override;

    // The elevation this session offers to a process with or without
    // administrator rights.
    static Elevation sessionElevation(bool isRoot);

private:
    Elevation m_elevation;
    bool m_fromSession = true;
};

}  // namespace platform
