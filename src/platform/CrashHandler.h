#pragma once

#include <QString>

#include <memory>

namespace platform {

// The process's collector of fatal failures: once installed, a failure that
// would end the process (an access violation, an abort, ...) first leaves a
// report file "crash_yyyyMMdd_HHmmss.dmp" (local time of the failure) in the
// dump folder given to install. Process-wide: one collector is active at a
// time, the last install decides the folder, uninstall switches it off.
class CrashHandler
{
public:
    virtual ~CrashHandler() = default;

    // The option text is handed through for collectors that need one.
    virtual bool install(const QString& dumpFolder, const QString& options) = 0;
    virtual void uninstall() = 0;
    // Provokes an access violation (writes to address 0), for testing dump
    // writing; nothing in the program calls it.
    virtual void simulateCrash() = 0;
};

// The collector of the platform the program is built for.
std::unique_ptr<CrashHandler> createCrashHandler();

}  // namespace platform
