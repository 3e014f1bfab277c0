#pragma once

namespace quorserver {

class ApiRouter;
struct ServerContext;

// The own account ("api/v1/users/...") and the user administration
// ("api/v1/admin/users").
void registerUserRoutes(ApiRouter& router, ServerContext& context);

}  // namespace quorserver
