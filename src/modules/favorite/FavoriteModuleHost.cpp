/*
 * Wires the favourites store, data source, use cases and coordinator together and runs the modal
 * window on top of them. User actions arrive as window signals and go to the coordinator, whose
 * results reach the window through the store and the binder. A finished mutation leads to a reload
 * with the window's current search text, while a failure is logged and, where the user should
 * know, shown in a message box. The store and coordinator live as long as the host, but the window
 * and binder exist for one opening only.
 */
#include "modules/favorite/FavoriteModuleHost.h"

#include "app/CommonMessageBox.h"
#include "app/EventManager.h"
#include "app/WindowActivation.h"
#include "database/ExamDao.h"
#include "modules/favorite/FavoriteCoordinator.h"
#include "modules/favorite/FavoriteListBinder.h"
#include "modules/favorite/FavoriteListServiceDataSource.h"
#include "modules/favorite/FavoriteStore.h"
#include "modules/favorite/FavoriteWidget.h"
#include "modules/favorite/ServiceFavoriteUseCases.h"
#include "sync/SyncIdentityResolver.h"

#include <QApplication>
#include <QLoggingCategory>
#include <QTimer>
#include <QVariant>

#include <utility>

namespace {
Q_LOGGING_CATEGORY(lcFavorite, "tessara.favorite")
}  // namespace

QVariantMap buildFavoriteOpenPayload(const FavoriteEntity& favorite)
{
    const QString examId = favorite.examId();
    const QString patientId = ExamDao::instance().findById(examId).patientId();
    // The server knows its own ids only, so the local patient and exam ids are each mapped through
    // the table they belong to.
    const quordb::SyncIdentityResolver& ids = quordb::SyncIdentityResolver::instance();
    const qint64 remotePatientId = ids.remoteIdForLocalId(QStringLiteral("patients"), patientId);
    const qint64 remoteExamId = ids.remoteIdForLocalId(QStringLiteral("exams"), examId);
    QVariantMap payload;
    payload.insert(QStringLiteral("localPatientId"), patientId);
    payload.insert(QStringLiteral("remotePatientId"), QVariant::fromValue(remotePatientId));
    payload.insert(QStringLiteral("remoteExamId"), QVariant::fromValue(remoteExamId));
    payload.insert(QStringLiteral("localExamId"), examId);
    return payload;
}

// Members are built in the order the class declares them, not in the order written here. The data
// source must stay declared before the use cases, which take its raw pointer, and the store and
// use cases before the coordinator.
FavoriteModuleHost::FavoriteModuleHost(QObject* parent)
    : QObject(parent)
    , m_store(new FavoriteStore(this))
    , m_dataSource(std::make_unique<FavoriteListServiceDataSource>())
    , m_useCases(new ServiceFavoriteUseCases(m_dataSource.get(), this))
    , m_coordinator(new FavoriteCoordinator(m_store, m_useCases, this))
{
    connect(m_store, &FavoriteStore::listStateChanged, this, [this]() {
        // Recomputed on each state change: loading false with an error text gives true, and the
        // start of the next load, with loading true, gives false again.
        m_loadFailed = !m_store->isLoading() && !m_store->errorMessage().isEmpty();
    });
    connect(m_coordinator, &FavoriteCoordinator::favoriteMutationCompleted, this,
            &FavoriteModuleHost::onFavoriteMutationCompleted);
    connect(m_coordinator, &FavoriteCoordinator::favoriteOperationFailed, this,
            &FavoriteModuleHost::onFavoriteOperationFailed);
}

FavoriteModuleHost::~FavoriteModuleHost()
{
    m_window = nullptr;
    // The binder also has the host as its QObject parent. Deleting it here takes it out of the
    // child list, so it is not deleted a second time with the other children.
    m_binder.reset();
    // The use cases still point at the data source; they go with the
    // host's children right after, and nothing calls them in between.
    m_dataSource.reset();
}

void FavoriteModuleHost::openFavoriteList()
{
    // exec() below runs its own event loop, so a second request can arrive while the first call is
    // still waiting in it.
    if (m_window) {
        m_window->raise();
        m_window->activateWindow();
        return;
    }
    auto* window = new FavoriteWidget;
    // exec() honours this attribute itself and deletes the dialog once its loop has ended. The
    // local pointer must therefore not be used after exec() returns.
    window->setAttribute(Qt::WA_DeleteOnClose);
    m_window = window;

    m_binder = std::make_unique<FavoriteListBinder>(window, m_store, m_coordinator, this);
    // Bound before the load starts, because a list read may answer before the call returns and the
    // binder should already be in place by then.
    m_binder->bind();
    m_coordinator->loadFavorites(true, window->searchText());

    connect(window, &FavoriteWidget::favoriteDeleted, this, [this](const FavoriteEntity& favorite) {
        if (m_coordinator)
            m_coordinator->removeFavorite(favorite.examId());
    });
    connect(window, &FavoriteWidget::favoriteEdited, this, [this](const FavoriteEntity& favorite) {
        if (m_coordinator)
            m_coordinator->updateFavoriteDescription(favorite.id(), favorite.description());
    });
    connect(window, &FavoriteWidget::onOpenFavorite, this, [this, window](const FavoriteEntity& favorite) {
        // Closing ends the modal loop only after control has gone back to it, so the window object
        // still exists while the event is posted.
        window->close();
        postOpenFavorite(favorite);
    });
    // Comes when the dialog is done but not yet deleted. Clearing the pointer at this moment makes
    // a new open request build a fresh window instead of raising the one that is going away.
    connect(window, &QDialog::finished, this, [this]() {
        if (m_binder) {
            m_binder->unbind();
            m_binder.reset();
        }
        m_window = nullptr;
    });

    window->exec();
}

void FavoriteModuleHost::addFavorite(const QVariantMap& payload)
{
    if (!m_coordinator)
        return;
    // The coordinator takes title, description, exam id, patient id, while the data source takes
    // the two ids first. All four are strings, so the compiler does not notice a swap. A key
    // absent from the payload arrives as an empty string.
    m_coordinator->addFavorite(payload.value(QStringLiteral("title")).toString(),
                               payload.value(QStringLiteral("description")).toString(),
                               payload.value(QStringLiteral("examId")).toString(),
                               payload.value(QStringLiteral("patientId")).toString());
}

void FavoriteModuleHost::removeFavorite(const QString& examId)
{
    if (m_coordinator)
        m_coordinator->removeFavorite(examId);
}

void FavoriteModuleHost::reloadFavorites()
{
    if (m_coordinator)
        m_coordinator->reloadFavorites();
}

void FavoriteModuleHost::postOpenFavorite(const FavoriteEntity& favorite)
{
    EventManager::instance().postEvent(QStringLiteral("EXAM_OPEN_FAVORITE"),
                                       QVariant(buildFavoriteOpenPayload(favorite)));
}

void FavoriteModuleHost::onFavoriteMutationCompleted()
{
    // Nothing is reloaded without a window to show the result, or while the coordinator still
    // reports work in progress. The search text is read now, so the new list matches what the
    // field holds at this moment.
    if (m_window && m_coordinator && !m_coordinator->isBusy())
        m_coordinator->loadFavorites(false, m_window->searchText());
}

void FavoriteModuleHost::onFavoriteOperationFailed(const QString& message)
{
    qCWarning(lcFavorite).noquote() << "Favorite operation failed:" << message;
    // Reads the flag and clears it in one step; if it stayed set, a later failed mutation would be
    // taken for a failed load and could go unshown.
    const bool loadFailed = std::exchange(m_loadFailed, false);
    // A reload the user did not ask for (after sign-in, on a reload event)
    // with no window to show it in is only logged; what the user did or
    // sees is told.
    if (loadFailed && !m_window)
        return;
    // Shown on the next turn: the failure arrives inside a use-case answer,
    // which must not wait on a modal box.
    QTimer::singleShot(0, this, [this, message]() {
        // Chosen when the box is about to open, not when the failure came in, since the window may
        // have closed in between.
        QWidget* parent = m_window ? static_cast<QWidget*>(m_window.data())
                                   : findWindowByRole(QApplication::topLevelWidgets(), 2);
        CommonMessageBox::warning(parent, QObject::tr("Error"), message);
    });
}

FavoriteWidget* FavoriteModuleHost::window() const
{
    return m_window;
}
