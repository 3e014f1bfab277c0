/*
 * Ties one top-level widget to a platform handler and sets its frame again after events that can
 * disturb it. attach creates the agent, setup wires up the handler, and from then on both the
 * style setters and the widget's events end in the handler's applyStyle with the whole stored
 * style. Events are not handled on the spot: eventFilter starts a short timer, and defer runs the
 * matching action only if agent and handler are still there.
 */
#include "app/RoundedWindowAgent.h"

#include "app/PlatformHandler.h"

#include <QEvent>
#include <QTimer>
#include <QWidget>
#include <QWindow>

#include <exception>

namespace RoundedWindow {
namespace {

// Shows arrive in bursts (a window and its native parents); one deferred
// action per burst and thread is enough for every agent.
thread_local bool t_showPending = false;

RoundedWindowStyle initialAgentStyle()
{
    RoundedWindowStyle style;
    style.cornerRadius = 10;
    return style;
}

}  // namespace

RoundedWindowAgent* RoundedWindowAgent::attach(QWidget* widget, const RoundedWindowStyle& style)
{
    if (!widget)
        return nullptr;
    // The widget owns the agent from here on; after a failed setup the agent is deleted by hand,
    // so that the widget keeps no dead child.
    auto* agent = new RoundedWindowAgent(widget);
    if (!agent->setup(widget)) {
        delete agent;
        return nullptr;
    }
    // setup has already applied the initial style. A style equal to it changes nothing here, while
    // the default argument, with radius 12 against 10, is applied as a second step.
    agent->setWindowStyle(style);
    return agent;
}

RoundedWindowAgent::RoundedWindowAgent(QObject* parent)
    : QObject(parent)
    , m_style(initialAgentStyle())
    , m_guard(new QObject(this))
{
}

RoundedWindowAgent::~RoundedWindowAgent()
{
    if (m_attached) {
        m_attached = false;
        if (m_widget)
            m_widget->removeEventFilter(this);
        if (m_window)
            m_window->removeEventFilter(this);
        if (m_handler) {
            // An exception leaving a destructor would end the program, so it is logged and
            // dropped.
            try {
                m_handler->cleanup();
            } catch (...) {
                qWarning() << "Exception during platform handler cleanup";
            }
        }
    }
    delete m_handler;
    m_handler = nullptr;
    m_widget = nullptr;
    m_window = nullptr;
}

bool RoundedWindowAgent::setup(QWidget* widget)
{
    if (!widget || m_attached) {
        qWarning() << "RoundedWindowAgent: Invalid widget or already setup";
        return false;
    }
    if (!widget->isWindow()) {
        qWarning() << "RoundedWindowAgent: Widget must be a top-level window";
        return false;
    }
    m_widget = widget;
    // Null while the native window does not exist; afterShow then fetches it.
    m_window = widget->windowHandle();

    PlatformHandler* handler = createPlatformHandler();
    delete m_handler;
    m_handler = handler;
    if (!m_handler) {
        qWarning() << "RoundedWindowAgent: Failed to create platform handler";
        return false;
    }
    if (!m_handler->setup(widget)) {
        qWarning() << "RoundedWindowAgent: Platform handler setup failed";
        return false;
    }
    connect(m_handler, &PlatformHandler::styleApplied, this, &RoundedWindowAgent::windowStyleChanged);
    connect(m_handler, &PlatformHandler::geometryUpdated, this, &RoundedWindowAgent::geometryChanged);

    widget->installEventFilter(this);
    if (m_window)
        m_window->installEventFilter(this);
    m_attached = true;
    m_handler->applyStyle(m_style);
    return true;
}

void RoundedWindowAgent::setWindowStyle(const RoundedWindowStyle& style)
{
    if (style == m_style)
        return;
    m_style = style;
    styleChanged();
}

// Compares and stores one field through a member pointer, then passes on the whole style: with a
// radius of 10, setting 10 does nothing, setting 12 applies the style once.
template <typename T>
void RoundedWindowAgent::setField(T RoundedWindowStyle::*field, const T& value)
{
    if (m_style.*field == value)
        return;
    m_style.*field = value;
    styleChanged();
}

void RoundedWindowAgent::setCornerStyle(int style) { setField(&RoundedWindowStyle::cornerStyle, style); }
void RoundedWindowAgent::setCornerRadius(int radius) { setField(&RoundedWindowStyle::cornerRadius, radius); }
void RoundedWindowAgent::setRoundedCorners(int cornerMask) { setField(&RoundedWindowStyle::roundedCorners, cornerMask); }
void RoundedWindowAgent::setShadowMode(int mode) { setField(&RoundedWindowStyle::shadowMode, mode); }
void RoundedWindowAgent::setShadowSize(int size) { setField(&RoundedWindowStyle::shadowSize, size); }
void RoundedWindowAgent::setShadowColor(const QColor& color) { setField(&RoundedWindowStyle::shadowColor, color); }

void RoundedWindowAgent::styleChanged()
{
    if (m_attached && m_handler)
        m_handler->applyStyle(m_style);
    emit windowStyleChanged();
}

// Returns false in every case, so the widget still gets its events. The filter sees an event
// before the widget does; the delay lets the widget deal with it first.
bool RoundedWindowAgent::eventFilter(QObject* watched, QEvent* event)
{
    if (!m_attached || !m_handler || !m_widget || watched != m_widget)
        return false;
    switch (event->type()) {
    case QEvent::Resize:
        defer(10, &RoundedWindowAgent::afterResize);
        break;
    case QEvent::Show:
        if (!t_showPending) {
            t_showPending = true;
            defer(50, &RoundedWindowAgent::afterShow);
        }
        break;
    case QEvent::WindowStateChange:
        defer(10, &RoundedWindowAgent::afterStateChange);
        break;
    case QEvent::WinIdChange:
        defer(10, &RoundedWindowAgent::afterWinIdChange);
        break;
    default:
        break;
    }
    return false;
}

void RoundedWindowAgent::defer(int delayMs, void (RoundedWindowAgent::*action)())
{
    // The timer has no context object, so it fires even when the agent is gone. The guard, a child
    // of the agent, turns null with it and must be tested before any member is read.
    const QPointer<QObject> guard = m_guard;
    const bool isShow = action == &RoundedWindowAgent::afterShow;
    QTimer::singleShot(delayMs, [this, guard, action, isShow]() {
        // Cleared before the guard test: if the agent died within the delay and the flag stayed
        // set, no later show on this thread would start a timer.
        if (isShow)
            t_showPending = false;
        if (!guard || !m_attached || !m_handler)
            return;
        (this->*action)();
    });
}

void RoundedWindowAgent::afterResize()
{
    m_handler->handleResize();
    m_handler->applyStyle(m_style);
}

void RoundedWindowAgent::afterShow()
{
    if (!m_widget || !m_widget->isVisible())
        return;
    if (!m_window) {
        m_window = m_widget->windowHandle();
        if (m_window)
            m_window->installEventFilter(this);
    }
    m_handler->handleShow();
    m_handler->applyStyle(m_style);
}

void RoundedWindowAgent::afterStateChange()
{
    m_handler->handleWindowStateChange();
    m_handler->applyStyle(m_style);
}

// A new native window does not carry the corner settings of the old one.
void RoundedWindowAgent::afterWinIdChange()
{
    m_handler->applyStyle(m_style);
}

}  // namespace RoundedWindow
