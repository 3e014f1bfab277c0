#pragma once

#include <QString>

namespace platform {

// Starts a program with administrator rights and leaves it running on its
// own: the caller does not wait for it (the driver setup).
class ElevatedProgramStarter
{
public:
    virtual ~ElevatedProgramStarter() = default;

    // True when the start was accepted.
    virtual bool startDetached(const QString& program, const QString& workingDirectory) = 0;

    static ElevatedProgramStarter& instance();
    // Tests swap in a recorder; null restores the default.
    static void setInstance(ElevatedProgramStarter* starter);
};

// Linux: the same command as PkexecElevatedLauncher (a plain start when
// already root or without a desktop session, else through pkexec), started
// detached; pkexec gets a small shell as its parent, since it refuses to
// serve a caller that has already gone.
class PkexecProgramStarter : public ElevatedProgramStarter
{
public:
    bool startDetached(const QString& program, const QString& workingDirectory) override;
};

}  // namespace platform
