#pragma once

#include <QObject>

// The PC network (IP) settings module; its dialog runs through
// showNetworkIpSettingsDialog.
class NetworkModuleHost : public QObject
{
    Q_OBJECT
public:
    explicit NetworkModuleHost(QObject* parent = nullptr);
    ~NetworkModuleHost() override;
};

// Runs the PC network (IP) settings dialog modally.
void showNetworkIpSettingsDialog();
