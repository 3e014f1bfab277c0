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
// The code of a sign-in or renewal that was not sent: a program of another
// account holds this PC's local server port. Its message says so.
constexpr int kLocalServerPortTakenCode = -40001;
using LoginSessionCallback = std::function<void(const LoginSessionResult& result)>;
