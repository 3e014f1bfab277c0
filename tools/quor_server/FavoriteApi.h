#pragma once

namespace quorserver {

class ApiRouter;
struct ServerContext;

// Favourite exams of the signed-in user under "api/v1/favorites".
void registerFavoriteRoutes(ApiRouter& router, ServerContext& context);

}  // namespace quorserver
