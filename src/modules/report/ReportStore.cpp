/*
 * Holds a flag and an error text as one state, writing both before signalling so that slots read
 * the new pair.
 */
#include "modules/report/ReportStore.h"

ReportStore::ReportStore(QObject* parent)
    : QObject(parent)
{
}

void ReportStore::setPrefetchState(bool prefetching, const QString& error)
{
    if (m_prefetching == prefetching && m_prefetchError == error)
        return;
    m_prefetching = prefetching;
    m_prefetchError = error;
    emit prefetchStateChanged();
}
