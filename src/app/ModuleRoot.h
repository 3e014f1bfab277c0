#pragma once

#include <QObject>

#include <memory>

class LoginHostPort;
class MainHostPort;
class PatientHostPort;
class PatientScreenHostPort;
class ToolsHostPort;
class UserHostPort;

// Creates the top-level modules, keeps them alive and is the only way by
// which one module reaches another: ModuleRoot::instance() and a port
// accessor, both checked for null.
class ModuleRoot
{
public:
    ModuleRoot();
    ~ModuleRoot();
    ModuleRoot(const ModuleRoot&) = delete;
    ModuleRoot& operator=(const ModuleRoot&) = delete;

    // Makes this root the current one and creates the modules.
    void initialize();
    static ModuleRoot* instance();

    LoginHostPort* loginHostPort() const { return m_loginPort; }
    MainHostPort* mainHostPort() const { return m_mainPort; }
    PatientHostPort* patientHostPort() const { return m_patientPort; }
    PatientScreenHostPort* patientScreenHostPort() const { return m_patientScreenPort; }
    ToolsHostPort* toolsHostPort() const { return m_toolsPort; }
    UserHostPort* userHostPort() const { return m_userPort; }

private:
    template <typename Host, typename Port>
    void replace(std::unique_ptr<QObject>& member, Port*& port, Host* host);

    // Declared in this order; destroyed in the reverse order, so that each
    // host goes before its own event bridge.
    std::unique_ptr<QObject> m_loginBridge;
    std::unique_ptr<QObject> m_loginHost;
    std::unique_ptr<QObject> m_patientHost;
    std::unique_ptr<QObject> m_mainBridge;
    std::unique_ptr<QObject> m_mainHost;
    std::unique_ptr<QObject> m_userHost;
    std::unique_ptr<QObject> m_toolsHost;
    std::unique_ptr<QObject> m_patientScreenHost;

    LoginHostPort* m_loginPort = nullptr;
    MainHostPort* m_mainPort = nullptr;
    PatientHostPort* m_patientPort = nullptr;
    PatientScreenHostPort* m_patientScreenPort = nullptr;
    ToolsHostPort* m_toolsPort = nullptr;
    UserHostPort* m_userPort = nullptr;
};
