#pragma once

namespace quorserver {

class ApiRouter;
struct ServerContext;

// Patient education: "api/v1/org/edu-token" (a client token for the cloud
// content service, minted with the secret the cloud shares) and
// "api/v1/org/edu-catalog" (the cloud's list with signed addresses).
void registerEducationRoutes(ApiRouter& router, ServerContext& context);

}  // namespace quorserver
