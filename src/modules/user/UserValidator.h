#pragma once

#include "app/ValidationResult.h"
#include "modules/user/UserTypes.h"

// The field rules of the account forms. The first failing rule decides;
// nothing is trimmed and passwords are compared exactly.
class UserValidator
{
public:
    ValidationResult validateNewUser(const UserProfileRequest& request) const;
    ValidationResult validateUserUpdate(const UserProfileRequest& request) const;
    ValidationResult validatePasswordChange(const PasswordChangeRequest& request) const;

    ValidationResult validateNames(const UserProfileRequest& request) const;
    ValidationResult validatePassword(const QString& password, const QString& confirmation, bool required) const;
};
