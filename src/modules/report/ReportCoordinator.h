#pragma once

#include "app/FeatureCoordinatorBase.h"
#include "database/entities/HospitalInfoEntity.h"

#include <QPointer>
#include <QString>

#include <functional>

class ReportStore;
class ReportUseCases;

// Keeps the session's report settings current and saves edited ones.
// Loads and prefetches are numbered: an answer of an older one is dropped.
class ReportCoordinator : public FeatureCoordinatorBase
{
    Q_OBJECT
public:
    ReportCoordinator(ReportStore* store, ReportUseCases* useCases, QObject* parent = nullptr);

    // Pull and local read after sign-in; one at a time.
    void prefetchSettings();
    // Pull and local read when the settings dialog opens.
    void loadSettings();
    void saveSettings(const HospitalInfoEntity& settings);
    void onSettingsChanged(std::function<void(bool ok)> done);

    bool isLoadPending() const { return m_loadPending; }
    bool isPrefetchPending() const { return m_prefetchPending; }

signals:
    void saveCompleted();
    void operationFailed(const QString& message);

private:
    QPointer<ReportStore> m_store;
    QPointer<ReportUseCases> m_useCases;
    qint64 m_requestId = 0;
    bool m_started = false;
    bool m_loadPending = false;
    bool m_prefetchPending = false;
};
