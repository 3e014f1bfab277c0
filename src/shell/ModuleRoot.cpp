#include "app/ModuleRoot.h"

#include "app/SessionTypes.h"
#include "database/entities/PatientEntity.h"
#include "exam_views/MainMetaTypes.h"
#include "modules/binding/DeviceBindingStartup.h"
#include "modules/capture/ExamListThumbnails.h"
#include "modules/capture/ExamViewerDecoration.h"
#include "modules/login/LoginLegacyEventBridge.h"
#include "modules/login/LoginModuleHost.h"
#include "modules/main/MainLegacyEventBridge.h"
#include "modules/main/MainModuleHost.h"
#include "modules/patient/PatientModuleHost.h"
#include "modules/patient_screen/PatientScreenModuleHost.h"
#include "modules/tools/ToolsModuleHost.h"
#include "modules/user/UserModuleHost.h"

#include <QList>
#include <QMetaType>

#include <atomic>

namespace module_root_detail {
extern std::atomic<ModuleRoot*> g_currentRoot;
}

namespace {
// Each group of meta-types is registered once per process, before the first
// module that passes those types through queued connections or QVariant.
bool g_sessionTypesRegistered = false;
bool g_patientTypesRegistered = false;

void registerSessionTypes()
{
    if (g_sessionTypesRegistered)
        return;
    qRegisterMetaType<UserAccount>("UserAccount");
    g_sessionTypesRegistered = true;
}

void registerPatientTypes()
{
    if (g_patientTypesRegistered)
        return;
    qRegisterMetaType<PatientEntity>("PatientEntity");
    qRegisterMetaType<QList<PatientEntity>>("QList<PatientEntity>");
    g_patientTypesRegistered = true;
}
}  // namespace

ModuleRoot::ModuleRoot() = default;

ModuleRoot::~ModuleRoot()
{
    ModuleRoot* self = this;
    module_root_detail::g_currentRoot.compare_exchange_strong(self, nullptr);

    // Reverse order of declaration: each host goes before its own bridge.
    m_patientScreenPort = nullptr;
    m_patientScreenHost.reset();
    m_toolsPort = nullptr;
    m_toolsHost.reset();
    m_userPort = nullptr;
    m_userHost.reset();
    m_mainPort = nullptr;
    m_mainHost.reset();
    m_mainBridge.reset();
    m_patientPort = nullptr;
    m_patientHost.reset();
    m_loginPort = nullptr;
    m_loginHost.reset();
    m_loginBridge.reset();
}

template <typename Host, typename Port>
void ModuleRoot::replace(std::unique_ptr<QObject>& member, Port*& port, Host* host)
{
    // The port never points at a host that is being deleted.
    port = nullptr;
    member.reset(host);
    port = host;
}

void ModuleRoot::initialize()
{
    module_root_detail::g_currentRoot.store(this);

    registerSessionTypes();
    replace(m_loginHost, m_loginPort, new LoginModuleHost);
    m_loginBridge.reset(new LoginLegacyEventBridge(m_loginPort));

    registerPatientTypes();
    replace(m_patientHost, m_patientPort, new PatientModuleHost);

    // The voice keyword event type registers here when the audio module
    // brings it.
    replace(m_mainHost, m_mainPort, new MainModuleHost);
    m_mainBridge.reset(new MainLegacyEventBridge(m_mainPort));

    replace(m_userHost, m_userPort, new UserModuleHost);
    // Before the tools module, whose binding window and device links read
    // the bindings of this PC.
    registerDeviceBindingServices();
    replace(m_toolsHost, m_toolsPort, new ToolsModuleHost);

    registerMainMetaTypes();
    registerExamListThumbnailSource();
    registerExamViewerServices();
    replace(m_patientScreenHost, m_patientScreenPort, new PatientScreenModuleHost);
}
