#pragma once

#include <QObject>

// The check of the camera's USB network (RNDIS) driver, which offers to
// install or repair it. The check comes with the device links; for now the
// service only exists, so the tools module and its bridge can hold it.
class RndisDeviceService : public QObject
{
    Q_OBJECT
public:
    explicit RndisDeviceService(QObject* parent = nullptr);
    ~RndisDeviceService() override;
};
