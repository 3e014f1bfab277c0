#pragma once

#include <QObject>
#include <QPointer>

class PreferencesIdleService;
class PreferencesWindow;

// Opens the preferences window, keeps at most one of it, and hands a
// changed idle limit from that window to the idle service at once.
class PreferencesModuleHost : public QObject
{
    Q_OBJECT
public:
    // The idle service is not owned and may be null.
    explicit PreferencesModuleHost(PreferencesIdleService* idleService, QObject* parent = nullptr);
    ~PreferencesModuleHost() override;

    // Opens the window modally and returns when it is closed, or brings the
    // open one to the front.
    void showPreferences();

    PreferencesWindow* window() const;
    PreferencesIdleService* idleService() const { return m_idleService; }

private:
    PreferencesIdleService* m_idleService = nullptr;
    QPointer<PreferencesWindow> m_window;
};
