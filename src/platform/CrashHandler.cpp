#include "platform/CrashHandler.h"

#include "platform/SignalCrashHandler.h"

namespace platform {

std::unique_ptr<CrashHandler> createCrashHandler()
{
    return std::make_unique<SignalCrashHandler>();
}

}  // namespace platform
