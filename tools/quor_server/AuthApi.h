#pragma once

#include "quor_server/ApiRequest.h"

#include <QJsonObject>

namespace quorserver {

class ApiRouter;
class ServerDatabase;
struct ServerContext;

// Sign-in, token refresh and the session check under "api/v1/auth/".
void registerAuthRoutes(ApiRouter& router, ServerContext& context);

// The JSON form of an account as sign-in and the user calls give it.
QJsonObject userToJson(const AuthUser& user, const QString& createdAt = QString(),
                       const QString& updatedAt = QString());

}  // namespace quorserver
