#pragma once

#include "app/SessionTypes.h"
#include "app/UseCaseResult.h"

#include <QString>

#include <functional>

// The session that a sign-in or a renewal yields.
struct LoginSessionPayload
{
    UserAccount user;
    QString accessToken;
    QString refreshToken;
    QString orgUid;
    QString orgName;
};

using LoginSessionResult = UseCaseResult<LoginSessionPayload>;
using LoginSessionCallback = std::function<void(const LoginSessionResult& result)>;
