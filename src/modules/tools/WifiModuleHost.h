#pragma once

#include <QObject>

// The device Wi-Fi (data sync) wizard module.
// Its window is not part of this build yet: opening it says so.
class WifiModuleHost : public QObject
{
    Q_OBJECT
public:
    explicit WifiModuleHost(QObject* parent = nullptr);
    ~WifiModuleHost() override;

    void openWizard();
};
