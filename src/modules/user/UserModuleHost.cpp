#include "modules/user/UserModuleHost.h"

UserModuleHost::UserModuleHost(QObject* parent)
    : QObject(parent)
{
}

UserModuleHost::~UserModuleHost() = default;

void UserModuleHost::openUserManagement() {}
void UserModuleHost::openAccountSettings() {}
