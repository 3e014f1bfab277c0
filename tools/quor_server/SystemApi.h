#pragma once

namespace quorserver {

class ApiRouter;
struct ServerContext;

// "api/v1/system/health", "system/version", "system/data-version" and the
// administration settings "api/v1/admin/system/configs".
void registerSystemRoutes(ApiRouter& router, ServerContext& context);

}  // namespace quorserver
