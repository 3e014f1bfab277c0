#pragma once

namespace platform {
class MessageChannel;
}

namespace migrator {

struct MigratorOptions;

// Window mode: decides on the main thread whether there is anything to
// migrate, then has the progress window shown and copies on a worker
// thread, telling the window's process (at the other end of `window`; not
// open: none) each progress. Opens no display itself: the window is
// another process's, which runs with the asking account's rights. Needs a
// QCoreApplication. Returns the exit code: 0 for success and for every
// skip, 1 when the worker failed.
int runMigrationGui(const MigratorOptions& options, platform::MessageChannel& window);

}  // namespace migrator
