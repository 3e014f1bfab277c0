#pragma once

#include <QObject>

// Base of every module coordinator: active between start and stop.
class FeatureCoordinatorBase : public QObject
{
    Q_OBJECT
public:
    explicit FeatureCoordinatorBase(QObject* parent = nullptr)
        : QObject(parent)
    {
    }

    virtual void start() { m_active = true; }
    virtual void stop() { m_active = false; }
    virtual void onActivated() {}

    bool isActive() const { return m_active; }

protected:
    bool m_active = false;
};
