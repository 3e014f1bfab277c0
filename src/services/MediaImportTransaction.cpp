/*
 * Ties imported files to the lifetime of one batch, which removes them on destruction unless
 * committed.
 */
#include "services/MediaImportTransaction.h"

#include "services/CaptureService.h"

MediaImportTransaction::MediaImportTransaction(const QString& storeRoot)
    : m_batch(storeRoot)
{
}

bool MediaImportTransaction::importMediaFile(const QString& source, const QString& target)
{
    return CaptureService::importMediaFile(m_batch, source, target);
}
