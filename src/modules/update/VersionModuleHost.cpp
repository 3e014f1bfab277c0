/*
 * Plain QObject construction and destruction; the host adds no state.
 */
#include "modules/update/VersionModuleHost.h"

VersionModuleHost::VersionModuleHost(QObject* parent) : QObject(parent) {}

VersionModuleHost::~VersionModuleHost() = default;
