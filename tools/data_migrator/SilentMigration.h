#pragma once

namespace migrator {

struct MigratorOptions;

// Runs the migration inline, without a window or progress. Returns true
// when the copy failed (the program then exits with 1), false for success
// and for every skip.
bool runMigrationSilent(const MigratorOptions& options);

}  // namespace migrator
