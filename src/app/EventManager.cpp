#include "app/EventManager.h"

#include <QDebug>
#include <QMutexLocker>

#include <exception>

namespace {
bool sameListener(const EventListener& a, const EventListener& b)
{
    return a.receiver == b.receiver && a.id == b.id;
}
}  // namespace

EventManager& EventManager::instance()
{
    static EventManager manager;
    return manager;
}

EventManager::EventManager()
{
    connect(this, &EventManager::eventQueued, this, &EventManager::onEventQueued, Qt::QueuedConnection);
}

EventManager::~EventManager()
{
    QMutexLocker lock(&m_mutex);
    m_listeners.clear();
    qInfo().noquote() << QStringLiteral("已清除所有事件监听器");
}

bool EventManager::registerListener(const QString& eventName, const EventListener& listener)
{
    if (listener.guarded) {
        QObject* receiver = listener.guard.data();
        if (!receiver)
            return false;
        // The entries of a receiver end with it, whether or not it
        // unsubscribed: otherwise a later object at the same address would
        // be refused as a duplicate of the dead one and never called. The
        // connection is direct because a receiver may die on any thread.
        connect(receiver, &QObject::destroyed, this, &EventManager::dropDestroyedReceivers,
                static_cast<Qt::ConnectionType>(Qt::DirectConnection | Qt::UniqueConnection));
    }
    QMutexLocker lock(&m_mutex);
    pruneDestroyedLocked();
    QList<EventListener>& list = m_listeners[eventName];
    for (const EventListener& existing : list) {
        if (sameListener(existing, listener)) {
            qInfo().noquote() << QStringLiteral("事件监听器已存在: %1").arg(eventName);
            return false;
        }
    }
    list.append(listener);
    return true;
}

bool EventManager::removeListener(const QString& eventName, const EventListener& listener)
{
    QMutexLocker lock(&m_mutex);
    auto it = m_listeners.find(eventName);
    if (it == m_listeners.end()) {
        qInfo().noquote() << QStringLiteral("移除监听器失败，事件不存在: %1").arg(eventName);
        return false;
    }
    QList<EventListener>& list = it.value();
    for (int i = 0; i < list.size(); ++i) {
        if (sameListener(list.at(i), listener)) {
            list.removeAt(i);
            if (list.isEmpty())
                m_listeners.erase(it);
            return true;
        }
    }
    qInfo().noquote() << QStringLiteral("移除监听器失败，监听器不存在: %1").arg(eventName);
    return false;
}

void EventManager::postEvent(const QString& eventName, const QVariant& data)
{
    emit eventQueued(eventName, data);
}

void EventManager::onEventQueued(const QString& eventName, const QVariant& data)
{
    dispatchToListeners(eventName, data);
}

void EventManager::dropDestroyedReceivers()
{
    QMutexLocker lock(&m_mutex);
    pruneDestroyedLocked();
}

void EventManager::pruneDestroyedLocked()
{
    // A guard reads null from the start of its object's QObject destructor,
    // which is before the destroyed signal and before the memory is reused.
    for (auto it = m_listeners.begin(); it != m_listeners.end();) {
        it.value().removeIf([](const EventListener& l) { return l.guarded && l.guard.isNull(); });
        if (it.value().isEmpty())
            it = m_listeners.erase(it);
        else
            ++it;
    }
}

bool EventManager::isStillRegistered(const QString& eventName, const EventListener& listener)
{
    QMutexLocker lock(&m_mutex);
    const auto it = m_listeners.constFind(eventName);
    if (it == m_listeners.constEnd())
        return false;
    for (const EventListener& existing : it.value()) {
        if (sameListener(existing, listener))
            return true;
    }
    return false;
}

void EventManager::dispatchToListeners(const QString& eventName, const QVariant& data)
{
    QList<EventListener> snapshot;
    {
        QMutexLocker lock(&m_mutex);
        const auto it = m_listeners.constFind(eventName);
        if (it == m_listeners.constEnd() || it.value().isEmpty()) {
            qInfo().noquote() << QStringLiteral("没有监听器处理事件: %1").arg(eventName);
            return;
        }
        snapshot = it.value();
    }

    for (const EventListener& listener : snapshot) {
        // An earlier handler of this event may have destroyed this receiver
        // or removed this listener; calling it then would use a dead object.
        if (listener.guarded && listener.guard.isNull())
            continue;
        if (!isStillRegistered(eventName, listener))
            continue;
        if (!listener.handler)
            continue;
        try {
            listener.handler(eventName, data);
        } catch (const std::exception& e) {
            qWarning().noquote() << QStringLiteral("事件处理器异常: %1 - %2").arg(eventName, QString::fromLocal8Bit(e.what()));
        } catch (...) {
            qWarning().noquote() << QStringLiteral("事件处理器未知异常: %1").arg(eventName);
        }
    }
}
