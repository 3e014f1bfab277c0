#pragma once

#include <QObject>
#include <QPointer>

class RndisDeviceService;

// The RNDIS driver service's listeners on the event bus; they come with the
// driver check, which this bridge then forwards to.
class RndisLegacyEventBridge : public QObject
{
    Q_OBJECT
public:
    RndisLegacyEventBridge(RndisDeviceService* service, QObject* parent = nullptr);
    ~RndisLegacyEventBridge() override;

    RndisDeviceService* target() const { return m_target; }

private:
    QPointer<RndisDeviceService> m_target;
};
