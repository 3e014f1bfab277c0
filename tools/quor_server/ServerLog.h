#pragma once

#include <QString>

class QObject;

namespace quorserver {

// The server's own log (--log): what its automatic start at log-in writes to,
// the account's "QuorServer.log", under the one rule of that file (see
// kServerLogName in the client's "app/utils/LogRotation.h"): rotated in place past its limit, before the start
// and now and then while the server runs, and private to the account.

// Rotates the file when it is past its limit, then puts the process's
// standard output and error at its end (appended, as a client that starts the
// server does). False, with the reason, when the file cannot be opened; the
// output is then left where it was.
bool redirectOutputToLog(const QString& path, QString* error);

// While owner lives, looks at the file now and then (every ten minutes, as
// the client does) and rotates it in place once it is past its limit; tests
// give a shorter interval and limit.
void watchServerLog(QObject* owner, const QString& path);
void watchServerLog(QObject* owner, const QString& path, int intervalMs, qint64 maxFileSize, int keptFiles);

}  // namespace quorserver
