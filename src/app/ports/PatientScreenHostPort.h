#pragma once

#include <QtGlobal>

struct PresentationSnapshot;

// How other modules reach the patient screen on the second display: whether
// it takes snapshots now, the output generation a snapshot must carry, and
// the delivery (0 accepted, 2 stale, 3 not accepting, 4 invalid).
class PatientScreenHostPort
{
public:
    virtual ~PatientScreenHostPort() = default;
    virtual bool canPresent() const = 0;
    virtual quint64 presentationGeneration() const = 0;
    virtual int present(const PresentationSnapshot& snapshot) = 0;
};
