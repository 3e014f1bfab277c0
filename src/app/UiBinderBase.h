#pragma once

#include <QObject>

// Base of every UI binder: connects a view with its store and coordinator.
// Both operations are idempotent: bind returns at once when bound, unbind
// when not bound.
class UiBinderBase : public QObject
{
    Q_OBJECT
public:
    explicit UiBinderBase(QObject* parent = nullptr)
        : QObject(parent)
    {
    }

    virtual void bind() = 0;
    virtual void unbind() = 0;

    bool isBound() const { return m_bound; }

protected:
    bool m_bound = false;
};
