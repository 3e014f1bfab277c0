#pragma once

#include "app/EventManager.h"

#include <QObject>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <QVariantList>

namespace tessara::test {

// Records every publication of the named events on the event bus while it
// lives, in order, with the data each carried.
class EventRecorder : public QObject
{
public:
    explicit EventRecorder(const QStringList& events)
        : m_names(events)
    {
        for (const QString& name : m_names)
            subscribeEvent(name, this, &EventRecorder::onEvent);
    }
    explicit EventRecorder(const QString& event)
        : EventRecorder(QStringList{event})
    {
    }
    ~EventRecorder() override
    {
        for (const QString& name : m_names)
            unsubscribeEvent(name, this, &EventRecorder::onEvent);
    }

    // Publications of one event, and of all recorded events.
    int count(const QString& event) const { return int(m_events.count(event)); }
    int count() const { return int(m_events.size()); }
    QStringList events() const { return m_events; }
    QVariantList data() const { return m_data; }
    void clear()
    {
        m_events.clear();
        m_data.clear();
    }

private:
    void onEvent(const QString& event, const QVariant& value)
    {
        m_events.append(event);
        m_data.append(value);
    }

    QStringList m_names;
    QStringList m_events;
    QVariantList m_data;
};

}  // namespace tessara::test
