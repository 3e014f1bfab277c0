#pragma once

#include "app/ValidationResult.h"
#include "database/entities/PatientEntity.h"

#include <QCoreApplication>
#include <QDate>

#include <functional>

// Checks a patient's fields before it is created or changed, and refuses an
// external id that another stored patient already uses. Stateless apart
// from where it takes "today" from, so a test can fix the date.
//
// Codes, in the order the rules are applied (the first failing one
// decides): 1 external id, 2 first name, 3 last name, 4 birth date missing;
// 5 birth date not a "yyyy-MM-dd" date between 1900-01-01 and today;
// 6 external id taken by another patient.
class PatientValidator
{
    Q_DECLARE_TR_FUNCTIONS(PatientValidator)
public:
    using Today = std::function<QDate()>;

    // Without a source, today is the program clock's local date.
    explicit PatientValidator(Today today = {});

    ValidationResult validateFields(const PatientEntity& patient) const;
    // `existing`: the stored patient with the same external id, or an
    // empty patient.
    ValidationResult validateForCreate(const PatientEntity& patient, const PatientEntity& existing) const;
    ValidationResult validateForUpdate(const PatientEntity& patient, const PatientEntity& existing) const;

    bool isValidBirthDate(const QString& text) const;

private:
    QDate today() const;

    Today m_today;
};
