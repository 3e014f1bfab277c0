/*
 * Builds a named pool with a thread limit; it has no parent to delete it.
 */
#include "app/utils/LastingThreadPool.h"

#include <QThreadPool>

namespace utils {

QThreadPool* makeLastingThreadPool(const QString& name, int maxThreads)
{
    auto* pool = new QThreadPool();
    pool->setMaxThreadCount(maxThreads);
    pool->setObjectName(name);
    return pool;
}

}  // namespace utils
