#pragma once

namespace quorserver {

class ApiRouter;
struct ServerContext;

// The device bindings "api/v1/devices/...": which device each owner (a PC)
// has bound, one per binding slot ("nmb", "plx", "mobile").
void registerDeviceRoutes(ApiRouter& router, ServerContext& context);

}  // namespace quorserver
