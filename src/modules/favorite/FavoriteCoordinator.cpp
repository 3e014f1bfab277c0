/*
 * Runs requests for favourites against the use cases and puts the resulting list into the store,
 * which the views read. A load marks the store as loading, takes a new sequence number and stays
 * busy until its answer arrives. Changes to the data come in through the handler registered in the
 * constructor and re-read the local list without taking a number of their own. Mutations report
 * through two signals, and removals and description edits then load the list again. Callbacks hold
 * weak pointers, so an answer that arrives after the coordinator is gone touches nothing.
 */
#include "modules/favorite/FavoriteCoordinator.h"

#include "app/utils/UserLogManager.h"
#include "modules/favorite/FavoriteStore.h"
#include "modules/favorite/FavoriteUseCases.h"

#include <QCoreApplication>

#include <utility>

FavoriteCoordinator::FavoriteCoordinator(FavoriteStore* store, FavoriteUseCases* useCases, QObject* parent)
    : FeatureCoordinatorBase(parent)
    , m_store(store)
    , m_useCases(useCases)
{
    // The handler can be called after this object is destroyed, and it still answers `done` with
    // false so that the notifier is not left waiting.
    if (m_useCases) {
        const QPointer<FavoriteCoordinator> self(this);
        m_useCases->subscribeFavoriteChanges(this, [self](std::function<void(bool)> done) {
            if (self)
                self->onFavoritesChanged(std::move(done));
            else if (done)
                done(false);
        });
    }
}

void FavoriteCoordinator::loadFavorites(bool force, const QString& keyword)
{
    if (!m_store || !m_useCases || m_busy)
        return;
    m_store->setSearchKeyword(keyword);
    m_store->setListState(FavoriteListState{true, QString()});
    const qint64 sequence = ++m_requestSequence;
    m_listRequested = true;
    // Set before the use case is called, so that an answer delivered inside that call can clear
    // it; set afterwards, it would block further loads for good.
    m_busy = true;

    const QPointer<FavoriteCoordinator> self(this);
    auto answer = [self, sequence](UseCaseResult<FavoriteListPage> result) {
        if (!self || self->m_requestSequence != sequence)
            return;
        // Cleared before the store is tested, so a destroyed store does not leave the coordinator
        // busy.
        self->m_busy = false;
        if (!self->m_store)
            return;
        // A failure leaves the rows already in the store untouched; only the state and the signal
        // carry the error text.
        if (!result.success) {
            self->m_store->setListState(FavoriteListState{false, result.errorMessage});
            emit self->favoriteOperationFailed(result.errorMessage);
            return;
        }
        self->m_store->setFavorites(result.value.items);
        self->m_store->setListState(FavoriteListState{false, QString()});
    };

    // A forced load shows the cached list at once and queues a focused
    // pull; the rows it changes come back through the change handler. Only
    // when no pull can be queued is the server's page read directly.
    if (force && !m_useCases->requestFavoritePull(this, true))
        m_useCases->fetchRemoteFavorites(keyword, std::move(answer));
    else
        m_useCases->listLocalFavorites(keyword, std::move(answer));
}

void FavoriteCoordinator::reloadFavorites()
{
    loadFavorites(true, QString());
}

void FavoriteCoordinator::refreshFavorites(bool force)
{
    if (!m_store)
        return;
    loadFavorites(force, m_store->searchKeyword());
}

// Calls `done` once on each path that ends here: true when the change is dealt with or there is no
// list to update, false when the new rows were not applied.
void FavoriteCoordinator::onFavoritesChanged(std::function<void(bool ok)> done)
{
    auto finish = [&done](bool ok) {
        if (done)
            done(ok);
    };
    if (!m_store || !m_useCases || !m_listRequested)
        return finish(true);
    // The running load may have read its rows before this change, so the change is not reported as
    // applied.
    if (m_busy)
        return finish(false);
    // The number is read, not advanced, so a re-read never invalidates a load. If it starts at 4
    // and a search then makes it 5, its rows are dropped and `done` gets false.
    const qint64 sequence = m_requestSequence;
    const QPointer<FavoriteCoordinator> self(this);
    m_useCases->listLocalFavorites(m_store->searchKeyword(),
                                   [self, sequence, done](UseCaseResult<FavoriteListPage> result) {
                                       const bool current =
                                           self && self->m_store && self->m_requestSequence == sequence;
                                       if (current && result.success)
                                           self->m_store->setFavorites(result.value.items);
                                       if (done)
                                           done(current && result.success);
                                   });
}

// Guards the mutations: without use cases it emits the failure signal itself, so callers just
// return.
bool FavoriteCoordinator::checkUseCases()
{
    if (m_useCases)
        return true;
    emit favoriteOperationFailed(QCoreApplication::translate("FavoriteCoordinator", "Favorite operation is unavailable"));
    return false;
}

// Success is only signalled; unlike the other two mutations, no load is started from here.
void FavoriteCoordinator::addFavorite(const QString& title, const QString& description, const QString& examId,
                                      const QString& patientId)
{
    if (!checkUseCases())
        return;
    const QPointer<FavoriteCoordinator> self(this);
    m_useCases->addFavorite(examId, patientId, title, description, [self](UseCaseResult<UseCaseVoid> result) {
        if (!self)
            return;
        if (result.success)
            emit self->favoriteMutationCompleted();
        else
            emit self->favoriteOperationFailed(result.errorMessage);
    });
}

void FavoriteCoordinator::removeFavorite(const QString& examId)
{
    if (!checkUseCases())
        return;
    const QPointer<FavoriteCoordinator> self(this);
    m_useCases->removeFavorite(examId, [self](UseCaseResult<UseCaseVoid> result) {
        if (!self)
            return;
        if (!result.success) {
            emit self->favoriteOperationFailed(result.errorMessage);
            return;
        }
        emit self->favoriteMutationCompleted();
        // Tested again because a slot connected to the signal may have deleted the coordinator.
        if (self)
            self->refreshFavorites(false);
    });
}

void FavoriteCoordinator::updateFavoriteDescription(const QString& favoriteId, const QString& description)
{
    if (!checkUseCases())
        return;
    const QPointer<FavoriteCoordinator> self(this);
    m_useCases->updateFavoriteDescription(favoriteId, description, [self](UseCaseResult<UseCaseVoid> result) {
        if (!self)
            return;
        if (!result.success) {
            emit self->favoriteOperationFailed(result.errorMessage);
            return;
        }
        utils::UserLogManager& log = utils::UserLogManager::instance();
        if (log.isInitialized())
            log.writeLog(QStringLiteral("Updated favorite description"), false, QString());
        emit self->favoriteMutationCompleted();
        if (self)
            self->refreshFavorites(false);
    });
}
