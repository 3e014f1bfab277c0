#pragma once

#include "app/ports/UserHostPort.h"

#include <QObject>

// The user administration module as the rest of the program reaches it. This
// is the least host the composition root needs until the user module proper
// replaces it: it offers the port and has no windows yet.
class UserModuleHost : public QObject, public UserHostPort
{
    Q_OBJECT
public:
    explicit UserModuleHost(QObject* parent = nullptr);
    ~UserModuleHost() override;

    void openUserManagement() override;
    void openAccountSettings() override;
};
