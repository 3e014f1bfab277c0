#pragma once

class PatientEntity;

// Whether the signed-in user may change the patient's records: never for a
// patient without an id; an administrator any other; anyone else exactly
// the patients they created.
bool canModifyPatient(const PatientEntity& patient);
// The same for the session's current patient.
bool canModifyCurrentPatient();
