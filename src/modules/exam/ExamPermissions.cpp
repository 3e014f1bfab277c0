/*
 * Decides whether the signed-in account may edit a patient; the account and the current patient
 * are looked up at call time and not cached here.
 */
#include "modules/exam/ExamPermissions.h"

#include "app/GlobalConfig.h"
#include "database/entities/PatientEntity.h"

bool canModifyPatient(const PatientEntity& patient)
{
    if (patient.id().isEmpty())
        return false;
    const UserAccount& account = GlobalConfig::instance().currentUserAccount();
    if (account.isAdmin)
        return true;
    return patient.createdById() == qint64(account.uid);
}

bool canModifyCurrentPatient()
{
    return canModifyPatient(GlobalConfig::instance().currentPatientInfo());
}
