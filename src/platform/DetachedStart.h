#pragma once

#include <QByteArray>

class QProcess;

namespace platform {

// Starts the process's program detached (it outlives this one, as
// QProcess::startDetached does, with the process's program, arguments,
// environment, folder and output files) and hands it the bytes on its
// standard input through a pipe that ends after them. Secrets given this
// way are never in its command line, its environment (which others may
// read for its whole life) or a file. The bytes must fit in the pipe at
// once (at most 4096). True once it started; pid, when given, is its id.
bool startDetachedWithInput(QProcess& process, const QByteArray& input, qint64* pid = nullptr);

}  // namespace platform
