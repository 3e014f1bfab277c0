/*
 * Applies the field rules in a fixed order and stops at the first failure, so a caller gets one
 * code and one message at a time. Creating and updating share those rules and then judge the
 * external id against a patient the caller has looked up beforehand; nothing is read from storage
 * here.
 */
#include "modules/patient/PatientValidator.h"

#include "app/utils/Clock.h"

PatientValidator::PatientValidator(Today today)
    : m_today(std::move(today))
{
}

QDate PatientValidator::today() const
{
    // Asked anew for each check, so the upper limit moves on when the day changes.
    return m_today ? m_today() : utils::Clock::today();
}

bool PatientValidator::isValidBirthDate(const QString& text) const
{
    const QString trimmed = text.trimmed();
    // Refuses short forms before parsing: "2024-2-3" has 8 characters. "2024-02-30" passes this
    // test but is no valid date and fails below.
    if (trimmed.size() != 10)
        return false;
    const QDate date = QDate::fromString(trimmed, QStringLiteral("yyyy-MM-dd"));
    // Both ends are included: 1900-01-01 and today pass, 1899-12-31 and tomorrow do not.
    return date.isValid() && date.year() >= 1900 && date <= today();
}

ValidationResult PatientValidator::validateFields(const PatientEntity& patient) const
{
    if (patient.externalId().trimmed().isEmpty())
        return ValidationResult::failure(1, tr("Patient external ID is required"));
    if (patient.firstName().trimmed().isEmpty())
        return ValidationResult::failure(2, tr("Patient first name is required"));
    if (patient.lastName().trimmed().isEmpty())
        return ValidationResult::failure(3, tr("Patient last name is required"));
    if (patient.birthDate().trimmed().isEmpty())
        return ValidationResult::failure(4, tr("Patient birth date is required"));
    if (!isValidBirthDate(patient.birthDate()))
        return ValidationResult::failure(5, tr("Patient birth date is invalid"));
    return ValidationResult::success();
}

ValidationResult PatientValidator::validateForCreate(const PatientEntity& patient, const PatientEntity& existing) const
{
    const ValidationResult fields = validateFields(patient);
    if (!fields.ok)
        return fields;
    // A new patient has no stored record of its own, so any holder of the external id is a
    // conflict.
    if (!existing.id().isEmpty())
        return ValidationResult::failure(6, tr("Patient external ID already exists"));
    return ValidationResult::success();
}

ValidationResult PatientValidator::validateForUpdate(const PatientEntity& patient, const PatientEntity& existing) const
{
    const ValidationResult fields = validateFields(patient);
    if (!fields.ok)
        return fields;
    // Finding the patient's own record is normal when the external id is unchanged: ids 7 and 7
    // pass, 8 against 7 gives code 6.
    if (!existing.id().isEmpty() && existing.id() != patient.id())
        return ValidationResult::failure(6, tr("Patient external ID already exists"));
    return ValidationResult::success();
}
