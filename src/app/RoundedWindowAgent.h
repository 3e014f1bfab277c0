#pragma once

#include "app/RoundedWindowStyle.h"

#include <QObject>
#include <QPointer>

class QWidget;
class QWindow;

namespace RoundedWindow {

class PlatformHandler;

// Gives a frameless top-level window its rounded corners and shadow. Holds
// the window's style, watches the window for the events after which the
// frame must be set again (resize, show, window state, new native window)
// and hands the work to the platform handler. A child of the window.
class RoundedWindowAgent : public QObject
{
    Q_OBJECT
public:
    // An attached agent, or null (null widget, not a top-level window, or
    // the platform handler refused it; the reason is logged).
    static RoundedWindowAgent* attach(QWidget* widget, const RoundedWindowStyle& style = RoundedWindowStyle());

    explicit RoundedWindowAgent(QObject* parent = nullptr);
    ~RoundedWindowAgent() override;

    bool setup(QWidget* widget);
    bool isAttached() const { return m_attached; }

    const RoundedWindowStyle& windowStyle() const { return m_style; }
    void setWindowStyle(const RoundedWindowStyle& style);
    void setCornerStyle(int style);
    void setCornerRadius(int radius);
    void setRoundedCorners(int cornerMask);
    void setShadowMode(int mode);
    void setShadowSize(int size);
    void setShadowColor(const QColor& color);

    PlatformHandler* handler() const { return m_handler; }

signals:
    void windowStyleChanged();
    void geometryChanged();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    template <typename T>
    void setField(T RoundedWindowStyle::*field, const T& value);
    void styleChanged();
    // Runs the action after the delay unless the agent is gone, detached or
    // without a handler by then.
    void defer(int delayMs, void (RoundedWindowAgent::*action)());
    void afterResize();
    void afterShow();
    void afterStateChange();
    void afterWinIdChange();

    QPointer<QWidget> m_widget;
    QPointer<QWindow> m_window;
    RoundedWindowStyle m_style;
    PlatformHandler* m_handler = nullptr;
    bool m_attached = false;
    QPointer<QObject> m_guard;
};

}  // namespace RoundedWindow
