#include "modules/user/UserValidator.h"

#include <QObject>

// The rule texts are translated in the plain QObject context.

ValidationResult UserValidator::validateNewUser(const UserProfileRequest& request) const
{
    if (request.account.compare(QLatin1String("Admin"), Qt::CaseInsensitive) == 0)
        return ValidationResult::failure(1, QObject::tr("Please input the correct account name but not admin"));
    const ValidationResult names = validateNames(request);
    if (!names.ok)
        return names;
    return validatePassword(request.password, request.confirmPassword, true);
}

ValidationResult UserValidator::validateUserUpdate(const UserProfileRequest& request) const
{
    const ValidationResult names = validateNames(request);
    if (!names.ok)
        return names;
    return validatePassword(request.password, request.confirmPassword,
                            !request.password.isEmpty() || !request.confirmPassword.isEmpty());
}

ValidationResult UserValidator::validatePasswordChange(const PasswordChangeRequest& request) const
{
    if (request.currentPassword.isEmpty() || request.newPassword.isEmpty())
        return ValidationResult::failure(6, QObject::tr("Old password and new password cannot be empty."));
    if (request.currentPassword == request.newPassword)
        return ValidationResult::failure(5, QObject::tr("Old password and new password cannot be the same."));
    if (request.newPassword != request.confirmPassword)
        return ValidationResult::failure(4, QObject::tr("New password and confirm password do not match."));
    return ValidationResult::success();
}

ValidationResult UserValidator::validateNames(const UserProfileRequest& request) const
{
    if (request.account.isEmpty() || request.firstName.isEmpty() || request.lastName.isEmpty())
        return ValidationResult::failure(2, QObject::tr("Account name, first name and last name cannot be empty"));
    return ValidationResult::success();
}

ValidationResult UserValidator::validatePassword(const QString& password, const QString& confirmation,
                                                 bool required) const
{
    if (!required)
        return ValidationResult::success();
    if (password.size() < 6)
        return ValidationResult::failure(
            3, QObject::tr("The password can not be less than 6 characters. Please input again"));
    if (password != confirmation)
        return ValidationResult::failure(4, QObject::tr("Oops! Your passwords don't match. Let's try that again?"));
    return ValidationResult::success();
}
