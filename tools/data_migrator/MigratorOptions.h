#pragma once

#include <QString>
#include <QStringList>

namespace migrator {

// What the command line asks of one run.
struct MigratorOptions {
    QString target;   // target root as passed, "/" separators
    QString account;  // may be empty
    bool silent = false;
};

// Reads the arguments after the program name (arguments.first() is the
// program itself). "--target" and "--account" take the following entry;
// such an option as the last entry, and every unknown entry, is ignored.
// A later occurrence overwrites an earlier one.
MigratorOptions parseMigratorArguments(const QStringList& arguments);

}  // namespace migrator
