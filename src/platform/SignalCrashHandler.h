#pragma once

#include "platform/CrashHandler.h"

namespace platform {

// Collector for POSIX systems: a handler of the fatal signals (SIGSEGV,
// SIGBUS, SIGFPE, SIGILL, SIGABRT, SIGTRAP, SIGSYS) writes a readable report
// (signal, fault address, process, thread, stack, executable mappings) and
// then hands the signal to whatever handled it before, so the process still
// ends as it would have.
//
// Everything the handler needs (the folder as bytes, the UTC offset for the
// file name, the unwinder) is prepared by install; after the signal it only
// makes async-signal-safe system calls on stack buffers: no allocation, no
// lock, no stdio, no Qt. The report is therefore never announced from the
// failing process; the next start finds it in the folder.
class SignalCrashHandler : public CrashHandler
{
public:
    SignalCrashHandler() = default;
    ~SignalCrashHandler() override;

    bool install(const QString& dumpFolder, const QString& options) override;
    void uninstall() override;
    void simulateCrash() override;

private:
    bool m_installed = false;
};

}  // namespace platform
