#pragma once

#include <QObject>

// The PC network (IP) settings module; the tools module owns one and opens
// the dialog through showNetworkIpSettingsDialog while it exists.
class NetworkModuleHost : public QObject
{
    Q_OBJECT
public:
    explicit NetworkModuleHost(QObject* parent = nullptr);
    ~NetworkModuleHost() override;
};
