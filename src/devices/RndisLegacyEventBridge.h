#pragma once

#include <QObject>
#include <QPointer>
#include <QString>

class RndisDeviceService;

// Starts the camera's USB link service once the main window is shown
// ("EVENT_SHOW_MAIN"); a second showing changes nothing.
class RndisLegacyEventBridge : public QObject
{
    Q_OBJECT
public:
    RndisLegacyEventBridge(RndisDeviceService* service, QObject* parent = nullptr);
    ~RndisLegacyEventBridge() override;

    RndisDeviceService* target() const { return m_target; }
    // The bridge's key on the event bus.
    QString listenerKey() const;

private:
    QPointer<RndisDeviceService> m_target;
};
