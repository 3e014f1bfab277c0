#pragma once

namespace quorserver {

class ApiRouter;
struct ServerContext;

// The clinic's report settings "api/v1/system/hospital-info".
void registerHospitalRoutes(ApiRouter& router, ServerContext& context);

}  // namespace quorserver
