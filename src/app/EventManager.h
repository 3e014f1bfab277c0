#pragma once

#include <QHash>
#include <QList>
#include <QMap>
#include <QMutex>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QVariant>

#include <functional>
#include <typeinfo>

// One subscription of the event bus. Two records are the same listener when
// both receiver and id are equal.
struct EventListener
{
    QString id;
    const void* receiver = nullptr;
    std::function<void(const QString&, const QVariant&)> handler;
    // Set by subscribeEvent for QObject subscribers, so that a subscriber
    // destroyed during a delivery is never called.
    QPointer<QObject> guard;
    bool guarded = false;
};

// The process-wide named event bus. Events are delivered queued on the bus's
// (GUI) thread, never nested inside postEvent, to the listeners of a name in
// subscription order.
class EventManager : public QObject
{
    Q_OBJECT
public:
    static EventManager& instance();

    bool registerListener(const QString& eventName, const EventListener& listener);
    bool removeListener(const QString& eventName, const EventListener& listener);
    // Any thread; returns at once.
    void postEvent(const QString& eventName, const QVariant& data = {});

signals:
    void eventQueued(const QString& eventName, const QVariant& data);

public slots:
    void onEventQueued(const QString& eventName, const QVariant& data);

private:
    EventManager();
    ~EventManager() override;

    void dispatchToListeners(const QString& eventName, const QVariant& data);
    void dropDestroyedReceivers();
    // Removes the entries whose QObject receiver is gone; m_mutex held.
    void pruneDestroyedLocked();
    bool isStillRegistered(const QString& eventName, const EventListener& listener);

    QMap<QString, QList<EventListener>> m_listeners;
    QMutex m_mutex;
};

namespace eventbus_detail {
template <typename Member>
QString listenerId(const void* subscriber)
{
    return QStringLiteral("%1_%2")
        .arg(reinterpret_cast<quintptr>(subscriber))
        .arg(static_cast<quint64>(typeid(Member).hash_code()));
}

template <typename Subscriber>
void attachGuard(EventListener& listener, Subscriber* subscriber)
{
    if constexpr (std::is_base_of_v<QObject, Subscriber>) {
        listener.guard = subscriber;
        listener.guarded = true;
    }
}
}  // namespace eventbus_detail

// Subscribes a member function of the subscriber to an event name; answers
// false when that subscriber and member are already registered for the name.
template <typename Subscriber>
bool subscribeEvent(const QString& eventName, Subscriber* subscriber,
                    void (Subscriber::*member)(const QString&, const QVariant&))
{
    using Member = decltype(member);
    EventListener listener;
    listener.id = eventbus_detail::listenerId<Member>(subscriber);
    listener.receiver = subscriber;
    listener.handler = [subscriber, member](const QString& name, const QVariant& data) {
        (subscriber->*member)(name, data);
    };
    eventbus_detail::attachGuard(listener, subscriber);
    return EventManager::instance().registerListener(eventName, listener);
}

template <typename Subscriber>
bool unsubscribeEvent(const QString& eventName, Subscriber* subscriber,
                      void (Subscriber::*member)(const QString&, const QVariant&))
{
    using Member = decltype(member);
    EventListener listener;
    listener.id = eventbus_detail::listenerId<Member>(subscriber);
    listener.receiver = subscriber;
    return EventManager::instance().removeListener(eventName, listener);
}
