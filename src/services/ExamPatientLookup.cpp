/*
 * Passes the lookup to the patient service, which calls the callback itself.
 */
#include "services/ExamPatientLookup.h"

#include "services/PatientService.h"

void lookupPatientByRemoteId(qint64 remotePatientId, std::function<void(const PatientEntity&)> callback)
{
    PatientService::instance().findByRemoteId(remotePatientId, std::move(callback));
}
