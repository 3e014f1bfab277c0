#pragma once

namespace quorserver {

class ApiRouter;
struct ServerContext;

// Exams: "api/v1/patients/{id}/exams", "api/v1/exams/{id}", "api/v1/exams/ids".
void registerExamRoutes(ApiRouter& router, ServerContext& context);

}  // namespace quorserver
