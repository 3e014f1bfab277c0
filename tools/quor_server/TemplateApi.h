#pragma once

namespace quorserver {

class ApiRouter;
struct ServerContext;

// Diagnosis templates of the signed-in user under "api/v1/templates".
void registerTemplateRoutes(ApiRouter& router, ServerContext& context);

}  // namespace quorserver
