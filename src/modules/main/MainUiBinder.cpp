/*
 * Switches the main window's page along two routes that end in the same two view calls: the
 * coordinator's navigation signals, and the store's page value, read once at binding and again at
 * each change.
 */
#include "modules/main/MainUiBinder.h"

#include "modules/main/MainCoordinator.h"
#include "modules/main/MainStore.h"
#include "modules/main/MainView.h"

MainUiBinder::MainUiBinder(MainView* view, MainStore* store, MainCoordinator* coordinator, QObject* parent)
    : UiBinderBase(parent)
    , m_view(view)
    , m_store(store)
    , m_coordinator(coordinator)
{
}

void MainUiBinder::applyPage()
{
    if (!m_view || !m_store)
        return;
    // Any other value, such as None, leaves the window on the page it has.
    if (m_store->shellPage() == MainShellPage::MainDashboard)
        m_view->showMainView(MainShellPage::MainDashboard);
    else if (m_store->shellPage() == MainShellPage::ClinicWorkspace)
        m_view->showClinicExamView();
}

void MainUiBinder::bind()
{
    if (m_bound || !m_view || !m_store || !m_coordinator)
        return;
    m_bound = true;
    // The store raises no signal for a page set earlier, so that page is applied here.
    applyPage();
    connect(m_coordinator, &MainCoordinator::navigateToMainDashboard, this, [this] {
        if (m_view)
            m_view->showMainView(MainShellPage::MainDashboard);
    });
    connect(m_coordinator, &MainCoordinator::navigateToClinicWorkspace, this, [this] {
        if (m_view)
            m_view->showClinicExamView();
    });
    connect(m_store, &MainStore::shellPageChanged, this, &MainUiBinder::applyPage);
}

void MainUiBinder::unbind()
{
    if (!m_bound || !m_store || !m_coordinator)
        return;
    // The null signal and slot also drop the lambdas, which were connected with this binder as
    // their context.
    disconnect(m_coordinator, nullptr, this, nullptr);
    disconnect(m_store, nullptr, this, nullptr);
    m_bound = false;
}
