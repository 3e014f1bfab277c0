#pragma once

namespace migrator {

struct MigratorOptions;

// Window mode: decides on the main thread whether there is anything to
// migrate, then shows the progress window while a worker thread copies.
// Needs a QApplication. Returns the exit code: 0 for success and for every
// skip, 1 when the worker failed.
int runMigrationGui(const MigratorOptions& options);

}  // namespace migrator
