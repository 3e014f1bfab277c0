#pragma once

// How other modules reach the patient screen on the second display. Its
// operations come with the patient screen module.
class PatientScreenHostPort
{
public:
    virtual ~PatientScreenHostPort() = default;
};
