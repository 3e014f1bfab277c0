#pragma once

#include "database/entities/PatientEntity.h"

#include <QtGlobal>

#include <functional>

// The local patient of a server patient id, fetched from the server and
// stored when the cache does not know it yet; an empty patient when it
// cannot be had. Answers later, or at once when the cache knows the id.
void lookupPatientByRemoteId(qint64 remotePatientId, std::function<void(const PatientEntity&)> callback);
