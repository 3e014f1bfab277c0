/*
 * Requests the pairing prompt first, then registers the runtime, creating it if it does not exist.
 */
#include "modules/binding/DeviceBindingStartup.h"

#include "modules/binding/BindingAutoPromptService.h"
#include "modules/binding/DeviceBindingRuntimeService.h"

void registerDeviceBindingServices()
{
    BindingAutoPromptService::instance();
    DeviceBindingLink::registerLink(&DeviceBindingRuntimeService::instance());
}
