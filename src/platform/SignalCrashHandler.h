#pragma once

#include "platform/CrashHandler.h"

namespace platform {

// Collector for POSIX systems: a handler of the fatal signals (SIGSEGV,
// SIGBUS, SIGFPE, SIGILL, SIGABRT, SIGTRAP, SIGSYS) writes a readable report
// (signal, fault address, process, thread, stack, executable mappings) and
// then hands the signal to whatever handled it before, so the process still
// ends as it would have. The process ends whatever happens inside the
// handler: a fatal signal while the report is written ends it at once with
// that signal's default action, and a report that takes longer than its
// time limit is ended by SIGALRM. One report per process: a signal of
// another thread meanwhile waits for it and then takes its course.
//
// Everything the handler needs (the folder as bytes, the local time's UTC
// offsets with their daylight-saving changes for the next years, the
// unwinder) is prepared by install; after the signal it only makes
// async-signal-safe system calls on stack buffers: no allocation, no lock,
// no stdio, no Qt. The report is therefore never announced from the failing
// process; the next start finds it in the folder.
class SignalCrashHandler : public CrashHandler
{
public:
    SignalCrashHandler() = default;
    ~SignalCrashHandler() override;

    bool install(const QString& dumpFolder, const QString& options) override;
    void uninstall() override;
    void simulateCrash() override;

    // How long a report may take before the process is ended without it
    // (10 seconds unless set; at least 1). Process-wide.
    static void setReportTimeLimit(unsigned seconds);

private:
    bool m_installed = false;
};

}  // namespace platform
