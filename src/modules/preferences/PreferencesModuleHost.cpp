/*
 * Creates the preferences window on demand and tracks it through a guarded pointer. While a window
 * is open, a further request raises it, and its idle time signal is turned into minutes for the
 * idle service.
 */
#include "modules/preferences/PreferencesModuleHost.h"

#include "modules/preferences/PreferencesIdleService.h"
#include "modules/preferences/PreferencesWindow.h"

PreferencesModuleHost::PreferencesModuleHost(PreferencesIdleService* idleService, QObject* parent)
    : QObject(parent)
    , m_idleService(idleService)
{
}

PreferencesModuleHost::~PreferencesModuleHost() = default;

void PreferencesModuleHost::showPreferences()
{
    if (m_window) {
        m_window->raise();
        m_window->activateWindow();
        return;
    }
    auto* window = new PreferencesWindow(nullptr);
    window->setAttribute(Qt::WA_DeleteOnClose);
    m_window = window;
    if (m_idleService) {
        // The service is the context object, so the connection ends if it is destroyed first.
        connect(window, &PreferencesWindow::onRestoreScreenTimeChanged, m_idleService,
                [service = m_idleService](const QString& text) {
                    service->setIdleLimit(PreferencesIdleService::minutesFromText(text));
                });
    }
    // Closing clears the pointer before the window is deleted, so a request in between opens a new
    // one.
    connect(window, &QDialog::finished, this, [this]() { m_window = nullptr; });
    window->showModal();
}

PreferencesWindow* PreferencesModuleHost::window() const
{
    return m_window;
}
