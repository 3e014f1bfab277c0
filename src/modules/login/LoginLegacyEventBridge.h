#pragma once

#include <QObject>
#include <QVariant>

class LoginHostPort;

// Turns "EVENT_SHOW_LOGIN" of the event bus into the login window: a payload
// that converts to true shows it, anything else hides it. With a null port it
// does nothing; its destructor only unsubscribes.
class LoginLegacyEventBridge : public QObject
{
    Q_OBJECT
public:
    explicit LoginLegacyEventBridge(LoginHostPort* port, QObject* parent = nullptr);
    ~LoginLegacyEventBridge() override;

private:
    void onShowLoginEvent(const QString& eventName, const QVariant& data);

    LoginHostPort* m_port = nullptr;
};
