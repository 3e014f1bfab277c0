/*
 * Flushes and size-checks an open save file, committing only after both checks pass.
 */
#include "app/utils/SaveFileCommit.h"

#include <QSaveFile>

bool commitSaveFile(QSaveFile& file, qint64 expectedSize)
{
    if (!file.isOpen() || !file.flush())
        return false;
    if (expectedSize >= 0 && file.size() != expectedSize)
        return false;
    return file.commit();
}
