#pragma once

#include <QObject>
#include <QString>

class RestRequest;

// The eye side from the camera's direction text: "OS" when it contains
// "right", else "OD" when it contains "left", else empty (case-insensitive).
// The camera turned to the right looks at the left eye, hence the crossing.
QString eyeSideFromDirection(const QString& direction);
// True when a camera reply contains "success" (case-insensitive).
bool replyReportsSuccess(const QString& reply);

// Speaks to the camera's direction sensor: whether it is on, switching it on
// or off, and which way the camera points. Replies are passed on as text,
// unparsed. Every request stands alone and ends in one signal. GUI thread.
class CaptureOculusAutoService : public QObject
{
    Q_OBJECT
public:
    explicit CaptureOculusAutoService(QObject* parent = nullptr);

    void requestDirectionDeviceStatus();
    void setDirectionDevice(bool on);
    void requestDirectionStatus();

signals:
    void directionDeviceStatusReceived(const QString& response);
    void directionDeviceStatusFailed(int errorCode, const QString& errorMessage);
    void directionDeviceSetCompleted(bool requestedOn, const QString& response);
    void directionDeviceSetFailed(bool requestedOn, int errorCode, const QString& errorMessage);
    void directionStatusReceived(const QString& response);
    void directionStatusFailed(int errorCode, const QString& errorMessage);

private:
    enum RequestKind { DeviceState = 0, SetDevice = 1, Direction = 2 };
    void send(const QString& path, RequestKind kind, bool requestedOn = false);
    void onSuccess(RestRequest* request, const QByteArray& body);
    void onFailure(RestRequest* request, int code, const QString& message);
};
