#pragma once

#include "network_helper/NetworkIpConfigurationBackend.h"

#include <QJsonObject>

class QIODevice;

// One adapter as an object of the listing document.
QJsonObject adapterToJson(const NetworkAdapterState& adapter);
// The whole listing document, compact UTF-8 without a trailing line break;
// excluded adapters are left out.
QByteArray adapterListDocument(const QList<NetworkAdapterState>& adapters);
// Writes the document to standard output (or the given device) and returns
// the exit code 0.
int printAdapterList(const QList<NetworkAdapterState>& adapters, QIODevice* out = nullptr);
