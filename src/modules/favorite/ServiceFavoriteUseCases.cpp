/*
 * Forwards the favourite use cases to a list data source and brings its answers into the result
 * types the callers expect. List answers pass through asPage, which repacks a plain list as a
 * page, while add, remove and update hand the caller's callback straight on. With a null data
 * source, failList or failVoid answers inside the call itself, so a callback can run before the
 * method returns.
 */
#include "modules/favorite/ServiceFavoriteUseCases.h"

#include "modules/favorite/FavoriteListDataSource.h"

#include <utility>

namespace {

const QString kNoDataSource = QStringLiteral("Favorite data source unavailable");

// Hands a data-source list answer on as a page.
FavoriteListDataSource::ListCallback asPage(FavoriteUseCases::ListCallback callback)
{
    // The callback moves into the closure because the wrapper is called after asPage has returned.
    // With an empty callback the answer is dropped before a page is built.
    return [callback = std::move(callback)](UseCaseResult<QList<FavoriteEntity>> result) {
        if (!callback)
            return;
        UseCaseResult<FavoriteListPage> page;
        page.success = result.success;
        // Success, items and error are taken over side by side, so a failed answer stays failed
        // and keeps whatever items it carried.
        page.value.items = std::move(result.value);
        page.errorMessage = result.errorMessage;
        page.errorCode = result.errorCode;
        callback(std::move(page));
    };
}

// Needs the callback still intact. The methods below therefore test the data source first and move
// the callback only when they forward it.
void failList(const FavoriteUseCases::ListCallback& callback)
{
    if (callback)
        callback(UseCaseResult<FavoriteListPage>::fail(kNoDataSource));
}

void failVoid(const FavoriteUseCases::VoidCallback& callback)
{
    if (callback)
        callback(UseCaseResult<UseCaseVoid>::fail(kNoDataSource));
}

}  // namespace

ServiceFavoriteUseCases::ServiceFavoriteUseCases(FavoriteListDataSource* dataSource, QObject* parent)
    : FavoriteUseCases(parent)
    , m_dataSource(dataSource)
{
}

void ServiceFavoriteUseCases::fetchRemoteFavorites(const QString& keyword, ListCallback callback)
{
    if (!m_dataSource)
        return failList(callback);
    m_dataSource->fetchRemoteFavorites(keyword, asPage(std::move(callback)));
}

void ServiceFavoriteUseCases::listLocalFavorites(const QString& keyword, ListCallback callback)
{
    if (!m_dataSource)
        return failList(callback);
    m_dataSource->loadLocalFavorites(keyword, asPage(std::move(callback)));
}

void ServiceFavoriteUseCases::subscribeFavoriteChanges(QObject* owner, ChangeHandler handler)
{
    if (m_dataSource)
        m_dataSource->subscribeChanges(owner, std::move(handler));
}

bool ServiceFavoriteUseCases::requestFavoritePull(QObject* owner, bool force)
{
    // The null test short-circuits: without a data source the answer is false and nothing is
    // called.
    return m_dataSource && m_dataSource->requestPull(owner, force);
}

void ServiceFavoriteUseCases::addFavorite(const QString& examId, const QString& patientId, const QString& title,
                                          const QString& description, VoidCallback callback)
{
    if (!m_dataSource)
        return failVoid(callback);
    m_dataSource->addFavorite(examId, patientId, title, description, std::move(callback));
}

void ServiceFavoriteUseCases::removeFavorite(const QString& examId, VoidCallback callback)
{
    if (!m_dataSource)
        return failVoid(callback);
    m_dataSource->removeFavorite(examId, std::move(callback));
}

// The entry is addressed by favoriteId here but by examId in removeFavorite. Both are plain
// QStrings, so the compiler does not notice a mix-up.
void ServiceFavoriteUseCases::updateFavoriteDescription(const QString& favoriteId, const QString& description,
                                                        VoidCallback callback)
{
    if (!m_dataSource)
        return failVoid(callback);
    m_dataSource->updateFavorite(favoriteId, description, std::move(callback));
}
