#include "app/ModuleRoot.h"

#include <atomic>

namespace module_root_detail {
// The root in use; set by initialize, cleared by the root's destructor.
std::atomic<ModuleRoot*> g_currentRoot{nullptr};
}  // namespace module_root_detail

ModuleRoot* ModuleRoot::instance()
{
    return module_root_detail::g_currentRoot.load();
}
