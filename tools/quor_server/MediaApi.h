#pragma once

namespace quorserver {

class ApiRouter;
struct ServerContext;

// Uploaded files ("api/v1/files/upload", downloads under "storage/") and the
// media records of exams ("api/v1/media").
void registerMediaRoutes(ApiRouter& router, ServerContext& context);

}  // namespace quorserver
