#pragma once

// A patient made through the patient service, as the patient form makes it,
// for the tests over a signed-in session. Header only: the tests that use it
// link the service and cache libraries already.

#include "database/PatientDao.h"
#include "services/PatientService.h"

#include <QTest>

namespace tessara::test {

// Creates the patient and reads it back from the cache; an empty entity when
// it was not created.
inline PatientEntity storedPatient(PatientEntity patient)
{
    bool created = false;
    PatientService::instance().createPatient(patient, [&created](bool ok, const QString&, const PatientEntity&) {
        created = ok;
    });
    if (!QTest::qWaitFor([&created] { return created; }, 10000))
        qWarning("patient not created");
    return PatientDao::instance().findById(patient.id());
}

}  // namespace tessara::test
