/*
 * Runs page loads, writes and table-change refreshes against the use cases and puts the resulting
 * pages into the store. A load records its query in the store, and reload() and the refreshes read
 * it back from there, so whoever changes that query decides what the next reload shows. m_busy
 * keeps loads from overlapping, and m_sequence lets a refresh notice that a load started after it.
 * Callbacks hold a QPointer to the coordinator because they may run after it is deleted.
 */
#include "modules/template/TemplateCoordinator.h"

#include "app/utils/UserLogManager.h"
#include "modules/template/TemplateStore.h"
#include "modules/template/TemplateUseCases.h"

#include <utility>

namespace {

// The line is dropped while the log is not initialised, so a template write does not depend on
// logging.
void writeLog(const QString& text, bool failed)
{
    utils::UserLogManager& log = utils::UserLogManager::instance();
    if (log.isInitialized())
        log.writeLog(text, failed, QString());
}

}  // namespace

TemplateCoordinator::TemplateCoordinator(TemplateStore* store, TemplateUseCases* useCases,
                                         const TemplateValidator* validator, QObject* parent)
    : FeatureCoordinatorBase(parent)
    , m_store(store)
    , m_useCases(useCases)
    , m_validator(validator ? validator : &m_ownValidator)
{
    // The change handler can outlive the coordinator; in that case it answers true, since there is
    // nothing left to refresh.
    if (m_useCases) {
        QPointer<TemplateCoordinator> self(this);
        m_useCases->subscribeChanges(this, [self](std::function<void(bool)> completion) {
            if (self)
                self->onTemplatesTableChanged(std::move(completion));
            else if (completion)
                completion(true);
        });
    }
}

// The module host starts from this query too and replaces only the page size, so preload and first
// list fill share page 0 and the sort order.
TemplateListQuery TemplateCoordinator::defaultQuery()
{
    TemplateListQuery query;
    query.page = 0;
    query.pageSize = 50;
    query.sortBy = QStringLiteral("created_at");
    query.sortOrder = QStringLiteral("desc");
    return query;
}

void TemplateCoordinator::loadTemplates(bool pullFirst, TemplateListQuery query)
{
    // A request made during a running load is dropped, not queued.
    if (!m_store || !m_useCases || m_busy)
        return;
    m_store->setQuery(query);
    m_store->setListState(TemplateListState{true, QString()});
    // Raising the number also outdates a table refresh that is still waiting for its rows.
    const qint64 sequence = ++m_sequence;
    // Set when the load starts, not when it succeeds; until then table changes are ignored.
    m_hasLoaded = true;
    m_loadInFlight = true;
    m_busy = true;

    QPointer<TemplateCoordinator> self(this);
    auto completion = [self, sequence](const UseCaseResult<TemplateListPage>& result) {
        if (!self || self->m_sequence != sequence)
            return;
        // The flags fall before the store and the signal are touched, so code reacting to either
        // can already start another load.
        self->m_busy = false;
        self->m_loadInFlight = false;
        if (!self->m_store)
            return;
        if (result.success) {
            self->m_store->setPage(result.value.items, result.value.total);
            self->m_store->setListState(TemplateListState{false, QString()});
        } else {
            self->m_store->setListState(TemplateListState{false, result.errorMessage});
            emit self->templateOperationFailed(result.errorMessage);
        }
    };

    // When the pull is accepted, the local page is shown at once and later table changes arrive
    // through onTemplatesTableChanged(). The remote page is fetched only if the pull was refused;
    // without pullFirst no pull is requested at all.
    if (pullFirst && !m_useCases->requestPull(this, true)) {
        m_useCases->fetchRemotePage(query, completion);
        return;
    }
    m_useCases->loadLocalPage(query, completion);
}

void TemplateCoordinator::reload(bool pullFirst)
{
    if (m_store)
        loadTemplates(pullFirst, m_store->query());
}

void TemplateCoordinator::loadDefaultPage()
{
    loadTemplates(true, defaultQuery());
}

// Refreshes the current page quietly: no list state and no failure signal, only the completion's
// answer. True means the page was refreshed or there was nothing to refresh; false means the
// change did not reach the store.
void TemplateCoordinator::onTemplatesTableChanged(std::function<void(bool ok)> completion)
{
    auto finish = [&completion](bool ok) {
        if (completion)
            completion(ok);
    };
    if (!m_store || !m_useCases || !m_hasLoaded)
        return finish(true);
    // The running load may have read the table before this change, so the change is not reported
    // as handled.
    if (m_loadInFlight)
        return finish(false);
    const qint64 sequence = m_sequence;
    QPointer<TemplateCoordinator> self(this);
    m_useCases->loadLocalPage(m_store->query(), [self, sequence, completion](
                                                    const UseCaseResult<TemplateListPage>& result) {
        // If the refresh began at sequence 4 and a load has since made it 5, the rows belong to an
        // older query; they are dropped and the answer is false.
        const bool current = self && self->m_store && self->m_sequence == sequence;
        if (result.success && current)
            self->m_store->setPage(result.value.items, result.value.total);
        if (completion)
            completion(result.success && current);
    });
}

bool TemplateCoordinator::createTemplate(TemplateFields fields, Done done)
{
    return write(true, QString(), std::move(fields), std::move(done));
}

bool TemplateCoordinator::updateTemplate(QString id, TemplateFields fields, Done done)
{
    return write(false, id, std::move(fields), std::move(done));
}

bool TemplateCoordinator::write(bool creating, const QString& id, TemplateFields fields, Done done)
{
    auto finish = [&done](bool ok) {
        if (done)
            done(ok);
    };
    if (!m_useCases || !m_validator) {
        emit templateOperationFailed(tr("Template operation is unavailable"));
        finish(false);
        return false;
    }
    // On an update the template's own id is passed for exclusion, so saving it with an unchanged
    // code does not count as a duplicate.
    const bool duplicate = m_useCases->codeExists(id, fields.type, fields.code, fields.description);
    const TemplateValidator::Result check = m_validator->validate(fields, duplicate);
    if (!check.ok) {
        // The signal precedes done(false), so the user is told the reason before the caller learns
        // of the failure.
        emit templateOperationFailed(check.message);
        finish(false);
        return false;
    }

    QPointer<TemplateCoordinator> self(this);
    // The log entry and done do not need the coordinator, so both still happen if it has been
    // deleted; only the signals and the reload depend on self.
    auto answer = [self, creating, done](const UseCaseResult<UseCaseVoid>& result) {
        if (result.success) {
            writeLog(creating ? QStringLiteral("Created diagnosis template") : QStringLiteral("Updated diagnosis template"),
                     false);
            if (self) {
                // Emitting before reloading matters: the host's slot puts the list's page size
                // into the stored query, and reload() then uses it.
                emit self->templateMutationCompleted();
                self->reload(false);
            }
        } else {
            writeLog(creating ? QStringLiteral("Failed to create diagnosis template")
                              : QStringLiteral("Failed to update diagnosis template"),
                     true);
            if (self)
                emit self->templateOperationFailed(result.errorMessage);
        }
        if (done)
            done(result.success);
    };
    if (creating)
        m_useCases->createTemplate(std::move(fields), std::move(answer));
    else
        m_useCases->updateTemplate(id, std::move(fields), std::move(answer));
    // True does not mean the write succeeded; that answer goes to done, which may already have run
    // by now.
    return true;
}

void TemplateCoordinator::deleteTemplate(QString id)
{
    if (!m_useCases || !m_store) {
        emit templateOperationFailed(tr("Template operation is unavailable"));
        return;
    }
    QPointer<TemplateCoordinator> self(this);
    m_useCases->deleteTemplate(std::move(id), [self](const UseCaseResult<UseCaseVoid>& result) {
        if (!self)
            return;
        if (!result.success) {
            emit self->templateOperationFailed(result.errorMessage);
            return;
        }
        // Same order as in write(): listeners may adjust the stored query before the reload reads
        // it.
        emit self->templateMutationCompleted();
        self->reload(false);
    });
}
