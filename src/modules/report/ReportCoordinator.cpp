/*
 * Loads the report settings, publishes them for the session, and saves changed ones, reporting
 * results through signals, the store and the user log. Prefetch and load each take a new request
 * id, and a result whose id is no longer current is dropped. A change notification reloads under
 * the current id and answers its sender through a callback. Callbacks hold a QPointer because they
 * can arrive after the coordinator is gone.
 */
#include "modules/report/ReportCoordinator.h"

#include "app/utils/UserLogManager.h"
#include "modules/report/ReportSettingsSession.h"
#include "modules/report/ReportStore.h"
#include "modules/report/ReportUseCases.h"

#include <QCoreApplication>

#include <utility>

namespace {

// Does nothing while the user log is not initialised.
void writeUserLog(const QString& action, bool failed)
{
    utils::UserLogManager& log = utils::UserLogManager::instance();
    if (log.isInitialized())
        log.writeLog(action, failed, QString());
}

}  // namespace

ReportCoordinator::ReportCoordinator(ReportStore* store, ReportUseCases* useCases, QObject* parent)
    : FeatureCoordinatorBase(parent)
    , m_store(store)
    , m_useCases(useCases)
{
    if (m_useCases) {
        const QPointer<ReportCoordinator> self(this);
        m_useCases->observeSettingsChanges(this, [self](std::function<void(bool)> done) {
            // If the coordinator is gone, the sender still gets its answer, a false.
            if (self)
                self->onSettingsChanged(std::move(done));
            else if (done)
                done(false);
        });
    }
}

void ReportCoordinator::prefetchSettings()
{
    if (!m_useCases || m_prefetchPending)
        return;
    m_loadPending = true;
    m_prefetchPending = true;
    m_started = true;
    const qint64 id = ++m_requestId;
    if (m_store)
        m_store->setPrefetchState(true, QString());
    m_useCases->requestSettingsPull(this, true);

    const QPointer<ReportCoordinator> self(this);
    m_useCases->loadSettings([self, id](UseCaseResult<HospitalInfoEntity> result) {
        if (!self || self->m_requestId != id)
            return;
        // Cleared before the store is updated and the signal emitted, so that a slot reacting to
        // either can start a new prefetch at once.
        self->m_prefetchPending = false;
        self->m_loadPending = false;
        if (result.success) {
            publishSessionHospitalInfo(result.value);
            if (self->m_store)
                self->m_store->setPrefetchState(false, QString());
            return;
        }
        if (self->m_store)
            self->m_store->setPrefetchState(false, result.errorMessage);
        emit self->operationFailed(result.errorMessage);
    });
}

void ReportCoordinator::loadSettings()
{
    if (!m_useCases)
        return;
    m_started = true;
    m_loadPending = true;
    // If two loads run with ids 4 and 5, the result for 4 is ignored even when it arrives last, so
    // older settings cannot replace newer ones.
    const qint64 id = ++m_requestId;
    m_useCases->requestSettingsPull(this, true);

    const QPointer<ReportCoordinator> self(this);
    m_useCases->loadSettings([self, id](UseCaseResult<HospitalInfoEntity> result) {
        if (!self || self->m_requestId != id)
            return;
        self->m_loadPending = false;
        if (result.success)
            publishSessionHospitalInfo(result.value);
        else
            emit self->operationFailed(result.errorMessage);
    });
}

void ReportCoordinator::onSettingsChanged(std::function<void(bool ok)> done)
{
    // Captures done by reference, so it is for use within this call only; the callback below takes
    // its own copy.
    auto finish = [&done](bool ok) {
        if (done)
            done(ok);
    };
    // Nothing has been loaded yet, so there is nothing to refresh and the change counts as
    // handled.
    if (!m_useCases || !m_started)
        return finish(true);
    // A load under way may have read the settings before this change, so the change is not
    // confirmed as taken over.
    if (m_loadPending)
        return finish(false);
    // Read without being raised: a refresh does not displace a load, but a load started meanwhile
    // makes this refresh stale, and done then gets false.
    const qint64 id = m_requestId;
    const QPointer<ReportCoordinator> self(this);
    m_useCases->loadSettings([self, id, done](UseCaseResult<HospitalInfoEntity> result) {
        const bool current = self && self->m_requestId == id;
        if (current && result.success)
            publishSessionHospitalInfo(result.value);
        // Called even when the coordinator is gone or the result is stale, so the sender is not
        // left waiting.
        if (done)
            done(current && result.success);
    });
}

void ReportCoordinator::saveSettings(const HospitalInfoEntity& settings)
{
    if (!m_useCases) {
        writeUserLog(QStringLiteral("Failed to change report template"), true);
        emit operationFailed(QCoreApplication::translate("ReportCoordinator", "Report operation is unavailable"));
        return;
    }
    const QPointer<ReportCoordinator> self(this);
    m_useCases->saveSettings(settings, [self](UseCaseResult<UseCaseVoid> result) {
        if (!self)
            return;
        if (result.success) {
            // Logged only once the result is in; if the coordinator has been destroyed by then,
            // neither log entry nor signal follows.
            writeUserLog(QStringLiteral("Changed report template"), false);
            emit self->saveCompleted();
            return;
        }
        writeUserLog(QStringLiteral("Failed to change report template"), true);
        emit self->operationFailed(result.errorMessage);
    });
}
