#pragma once

#include <QList>
#include <QString>

namespace platform {

// One running process as the process list shows it.
struct ProcessEntry
{
    qint64 pid = 0;
    // Full path of the executable image; empty when it cannot be read (a
    // process of another user, a kernel thread, a process that has just ended).
    QString imagePath;
    // File name of the image ("QuorServer"); empty with the path.
    QString imageName;
    // The image file was deleted or replaced while the process ran (an
    // update put a new program in its place); imagePath names its former
    // path. Such a process runs the program as it was, not the file there now.
    bool imageDeleted = false;
    // The account the process runs as (its effective user id); -1 when it
    // cannot be read.
    qint64 account = -1;
    // The program as the process's command line names it (its first
    // argument), read only where imagePath cannot be (another account's
    // process): it is what the starter wrote, not a checked path.
    QString launchPath;
};

// The running processes of this PC and a graceful way to end one of them.
class ProcessTable
{
public:
    enum class StopOutcome {
        Ended,     // it ended after the stop request
        Killed,    // it ignored the request for the grace time and was killed
        NotFound,  // it had already ended, or the pid now belongs to another program
        Failed,    // it could not be signalled, or it still runs after the kill
    };

    virtual ~ProcessTable() = default;

    // A snapshot of the running processes; false (and an empty list) when
    // the list cannot be taken.
    virtual bool snapshot(QList<ProcessEntry>* processes) const = 0;

    // Asks the process to end (so that it can close its files and databases),
    // waits up to graceMs for it, then kills it and waits up to killWaitMs.
    // When expectedImagePath is not empty, a process whose image is no
    // longer that file is left alone (NotFound): the pid was reused.
    virtual StopOutcome stop(qint64 pid, const QString& expectedImagePath, int graceMs, int killWaitMs) = 0;

    static ProcessTable& instance();
    // Tests may script failures; null restores the default.
    static void setInstance(ProcessTable* table);
};

// Linux: the list comes from /proc (image path from the "exe" link); the
// stop request is SIGTERM, the kill SIGKILL, and the waits follow the
// process through a pidfd where the kernel has one.
class ProcFsProcessTable : public ProcessTable
{
public:
    bool snapshot(QList<ProcessEntry>* processes) const override;
    StopOutcome stop(qint64 pid, const QString& expectedImagePath, int graceMs, int killWaitMs) override;

    // The image path of one process, or an empty text. A deleted or
    // replaced image (an update swapped the file while it ran) is named by
    // its former path, without the kernel's " (deleted)" mark; deleted, when
    // given, tells whether the mark was there.
    static QString imagePathOf(qint64 pid, bool* deleted = nullptr);
};

}  // namespace platform
