#pragma once

namespace quorserver {

class ApiRouter;
struct ServerContext;

// Patients under "api/v1/patients".
void registerPatientRoutes(ApiRouter& router, ServerContext& context);

}  // namespace quorserver
