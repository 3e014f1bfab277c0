#pragma once

#include <QObject>
#include <QVariant>

class MainHostPort;

// Turns the event-bus events of sign-in, sign-out, idle return and opening a
// favourite exam into calls of the main module's port. With a null port it
// does nothing; its destructor only unsubscribes.
class MainLegacyEventBridge : public QObject
{
    Q_OBJECT
public:
    explicit MainLegacyEventBridge(MainHostPort* port, QObject* parent = nullptr);
    ~MainLegacyEventBridge() override;

private:
    void onShowMain(const QString& eventName, const QVariant& data);
    void onHideMain(const QString& eventName, const QVariant& data);
    void onBackToMain(const QString& eventName, const QVariant& data);
    void onOpenFavorite(const QString& eventName, const QVariant& data);

    MainHostPort* m_port = nullptr;
};
