#pragma once

#include <QString>
#include <QStringList>

// Certificates that this installation trusts besides the system's own: the
// program setting "network/extraCaCertificates" names PEM files (a list).
// They are added to the default TLS configuration of the process, so every
// HTTPS connection of the program accepts servers that they sign; the
// machine's trust store is not touched. Used where a clinic runs a content
// server with its own authority, and by the miniature clinic of the
// run script for its cloud stand-in.
namespace ExtraCaCertificates {

// Reads the setting and installs its certificates. Returns the number of
// certificates added; each file that cannot be read or holds none is
// reported in `problems` (and in the log) and skipped.
int install(QStringList* problems = nullptr);

// The same for a given list of files (the setting's value).
int installFiles(const QStringList& files, QStringList* problems = nullptr);

} // namespace ExtraCaCertificates
