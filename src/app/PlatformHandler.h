#pragma once

#include "app/RoundedWindowStyle.h"

#include <QObject>
#include <QPointer>
#include <QWidget>

namespace RoundedWindow {

// Does the platform's part of a rounded window for one top-level widget:
// corners and shadow. Owned by the window's RoundedWindowAgent.
class PlatformHandler : public QObject
{
    Q_OBJECT
public:
    ~PlatformHandler() override = default;

    virtual bool setup(QWidget* widget) = 0;
    virtual void cleanup() = 0;
    virtual void applyStyle(const RoundedWindowStyle& style) = 0;
    virtual void updateGeometry() = 0;
    virtual bool supportsRoundedCorners() const = 0;
    virtual bool supportsNativeCorners() const = 0;
    virtual bool supportsNativeShadow() const = 0;
    virtual void handleWindowStateChange();
    virtual void handleResize();
    virtual void handleShow();

    QWidget* widget() const { return m_widget; }
    const RoundedWindowStyle& style() const { return m_style; }

signals:
    void styleApplied();
    void geometryUpdated();

protected:
    PlatformHandler() = default;

    // Whether the corners are to be rounded in the window's current state.
    bool roundingApplies() const;

    QPointer<QWidget> m_widget;
    RoundedWindowStyle m_style;
};

// The handler for the platform the program runs on: the native one where
// the window system offers frame effects, the mask fallback elsewhere.
// Created without a QObject parent.
PlatformHandler* createPlatformHandler();

}  // namespace RoundedWindow
