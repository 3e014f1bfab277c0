#pragma once

#include "app/ports/PatientScreenHostPort.h"

#include <QObject>

// The patient screen module as the rest of the program reaches it. This is
// the least host the composition root needs until the patient screen module
// proper replaces it with its windows on the second display.
class PatientScreenModuleHost : public QObject, public PatientScreenHostPort
{
    Q_OBJECT
public:
    explicit PatientScreenModuleHost(QObject* parent = nullptr);
    ~PatientScreenModuleHost() override;
};
