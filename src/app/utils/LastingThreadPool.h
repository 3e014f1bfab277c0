#pragma once

#include <QString>

class QThreadPool;

namespace utils {

// A thread pool for background work that may block for long (files on a
// slow or hung mount, large media). It is never destroyed: Qt's global pool,
// or a pool owned by a static, would make the program's exit wait for a task
// that never returns. Keep the returned pool in a function-local static.
QThreadPool* makeLastingThreadPool(const QString& name, int maxThreads);

}  // namespace utils
