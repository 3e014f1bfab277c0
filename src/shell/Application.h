#pragma once

#include <QApplication>
#include <QVariant>

#include <memory>

class ApplicationSetupView;
class LoginHostPort;
class ModuleRoot;

// The program: single instance, process services and module root at
// start-up, the start-up dialog while the local server, the phone proxy and
// the automatic sign-in get ready, and the ordered stop on "EVENT_QUIT_APP".
class Application : public QApplication
{
    Q_OBJECT
public:
    static constexpr int kAutoLoginWatchdogMs = 30000;
    static constexpr int kActivationRetryMs = 200;

    Application(int& argc, char** argv);
    ~Application() override;

    // True when the program is to enter its event loop.
    bool initialize();
    // Runs the start-up dialog; true when the main or login window has been
    // requested, false when the start-up failed.
    bool start();
    // The work done inside the start-up dialog's loop.
    void runStartupTasks();
    // The automatic sign-in watchdog.
    void onAutoLoginTimeout();
    // Listener of "EVENT_QUIT_APP": stops the long-lived services in order and
    // leaves the event loop. Stops no module.
    void onQuitRequested(const QString& eventName, const QVariant& data);

    // True for the primary instance; a secondary has sent "activate" to it.
    bool ensureSingleInstance();
    // Brings the current window to the front (activation by a second start).
    void activateMainWindow();

    ModuleRoot* moduleRoot() const { return m_moduleRoot.get(); }
    bool isActivationRetryPending() const { return m_activationRetryPending; }

    // The style sheet applied to the whole program.
    static QString globalStyleSheet();

    // Tests shorten the sign-in watchdog.
    void setAutoLoginWatchdogMs(int ms) { m_autoLoginWatchdogMs = ms; }

protected:
    // The login module's port, or null when there is none.
    virtual LoginHostPort* loginHostPort() const;

private:
    // The flags of one run of the start-up dialog.
    struct StartupState
    {
        bool serverReady = false;
        // The server PC's local server belongs to another account, or to
        // nobody yet: what this account is told.
        QString serverNotice;
        bool signedIn = false;
        bool autoLoginFinished = false;
        bool setupInitialized = false;
        ApplicationSetupView* dialog = nullptr;
    };

    void onAutoLoginCompleted(bool signedIn);
    void closeSetupWhenReady();
    void retryActivation();

    std::unique_ptr<ModuleRoot> m_moduleRoot;
    bool m_activationRetryPending = false;
    // Set only while start() runs its dialog.
    StartupState* m_startup = nullptr;
    int m_autoLoginWatchdogMs = kAutoLoginWatchdogMs;
};
