/*
 * Turns widgets into frameless tool windows and shows one of them at a time, beside a button or
 * centred in an area. preparePopup() sets up the window, its frame and an optional drag handle;
 * the two show methods then hide the previous popup, adopt the new one, limit its size, place it
 * and record it as current. Size comes before position, because the placement is worked out from
 * the final width and height. Dragging runs through eventFilter(), which finds the popup from the
 * handle that received the event.
 */
#include "modules/clinic/ClinicAnchoredPopupHost.h"

#include "app/RoundedWindowAgent.h"
#include "app/ScreenMetrics.h"

#include <QLayout>
#include <QMouseEvent>

#include <algorithm>

namespace {

constexpr int FrameRadius = 10;
constexpr int AnchorGap = 30;
constexpr int AllCorners = 15;
constexpr int TopCorners = 3;

QRect globalRect(const QWidget* widget)
{
    return QRect(widget->mapToGlobal(QPoint(0, 0)), widget->size());
}

}  // namespace

ClinicAnchoredPopupHost::ClinicAnchoredPopupHost(QWidget* parentWindow, QWidget* area, QObject* parent)
    : QObject(parent)
    , m_parentWindow(parentWindow)
    , m_area(area ? area : parentWindow)
{
}

// Call it before the popup is shown, since Qt hides a widget when its window flags change. It may
// be called again for the same widgets: the map entries are replaced and no second cleanup
// connection is made.
void ClinicAnchoredPopupHost::preparePopup(QWidget* popup, QWidget* frame, QWidget* dragHandle, bool roundAll)
{
    if (!popup || !frame)
        return;

    popup->setWindowFlags(Qt::Tool | Qt::FramelessWindowHint);
    if (popup->layout())
        popup->layout()->setContentsMargins(0, 0, 0, 0);

    frame->setAttribute(Qt::WA_StyledBackground);
    // The style sheet below selects the frame by object name, so a nameless frame needs one first.
    if (frame->objectName().isEmpty())
        frame->setObjectName(QStringLiteral("clinicPopupFrame"));
    if (frame->styleSheet().trimmed().isEmpty()) {
        // Both uses of %2 are filled by the one radius argument, giving 10px for each top corner.
        // A frame with its own style sheet keeps it.
        frame->setStyleSheet(QStringLiteral("#%1 {background: #F5F5F5;border: 1px solid #CCCCCC;"
                                            "border-top-left-radius: %2px;border-top-right-radius: %2px;}")
                                 .arg(frame->objectName())
                                 .arg(FrameRadius));
    }
    // Removes and deletes an effect the frame already has; the shadow is asked for through the
    // window style below.
    frame->setGraphicsEffect(nullptr);

    RoundedWindowStyle style;
    style.cornerStyle = 1;
    style.cornerRadius = FrameRadius;
    style.roundedCorners = roundAll ? AllCorners : TopCorners;
    style.shadowMode = 1;
    style.shadowSize = 30;
    style.shadowColor = QColor(0, 0, 0, 100);
    style.keepRoundedWhenMaximized = false;
    style.keepRoundedWhenFullScreen = false;
    if (auto* agent = RoundedWindow::RoundedWindowAgent::attach(popup, style)) {
        // Looked up before the insert, which would make the answer always true. The pointer
        // captured below serves only as a map key, as the widget is already being destroyed when
        // the signal comes.
        const bool known = m_frameAgents.contains(popup);
        m_frameAgents.insert(popup, agent);
        if (!known)
            connect(popup, &QObject::destroyed, this, [this, popup] { m_frameAgents.remove(popup); });
    }

    if (dragHandle) {
        const bool known = m_dragHandles.contains(dragHandle);
        m_dragHandles.insert(dragHandle, popup);
        dragHandle->installEventFilter(this);
        dragHandle->setCursor(Qt::SizeAllCursor);
        if (!known)
            connect(dragHandle, &QObject::destroyed, this, [this, dragHandle] { m_dragHandles.remove(dragHandle); });
    }
}

// Returns null for a popup that has no entry.
QObject* ClinicAnchoredPopupHost::frameAgent(QWidget* popup) const
{
    return m_frameAgents.value(popup).data();
}

// Places the popup 30 pixels to the right of the container, level with the top of the button. It
// works in global coordinates, because container, button and area may have different parents.
void ClinicAnchoredPopupHost::showAnchored(QWidget* popup, QWidget* anchorContainer, QWidget* anchorButton)
{
    if (!m_parentWindow || !m_area || !popup || !anchorContainer || !anchorButton)
        return;
    hideOtherThan(popup);
    adoptPopup(popup);

    const QRect area = globalRect(m_area);
    int x = anchorContainer->mapToGlobal(QPoint(anchorContainer->width(), 0)).x() + AnchorGap;
    int y = anchorButton->mapToGlobal(QPoint(0, 0)).y();
    const int buttonRight = anchorButton->mapToGlobal(QPoint(anchorButton->width(), 0)).x();

    resizeToScreen(popup);
    const int width = popup->width();
    const int height = popup->height();
    // QRect::right() is the last pixel inside, hence the + 1. With an area from 0 to 999, a
    // container ending at 700 and a popup 300 wide, x = 730 would end at 1030, so it becomes 700.
    // It never goes left of the button's right edge, even if the popup then sticks out of the
    // area.
    if (area.right() + 1 < x + width)
        x = std::max(buttonRight, area.right() - width + 1);
    if (area.bottom() + 1 < y + height)
        y = std::max(area.top(), area.bottom() - height + 1);
    // Needed for a button above the area; the step before only handles a popup that reaches below
    // it.
    y = std::max(area.top(), y);

    const QPoint target(x, y);
    // move() expects screen coordinates for a window but parent coordinates for a child widget.
    popup->move(popup->isWindow() ? target : m_parentWindow->mapFromGlobal(target));
    makeCurrent(popup);
}

// Computes in coordinates of the parent window, so the area must be that window or lie inside it.
void ClinicAnchoredPopupHost::showCentered(QWidget* popup)
{
    if (!m_parentWindow || !m_area || !popup)
        return;
    hideOtherThan(popup);
    adoptPopup(popup);

    const QRect area(m_area->mapTo(m_parentWindow, QPoint(0, 0)), m_area->size());
    resizeToScreen(popup);
    const int width = popup->width();
    const int height = popup->height();
    int x = area.left() + (area.width() - width) / 2;
    // Matters for a popup wider than the area: with the area at 100, 800 wide, and a popup of 900,
    // centring gives 50 and this line moves it to 100, so the overhang is on the right.
    if (area.right() + 1 < x + width)
        x = std::max(area.left(), area.right() - width + 1);
    int y = area.top() + (area.height() - height) / 2;
    if (area.bottom() + 1 < y + height)
        y = std::max(area.top(), area.bottom() - height + 1);

    const QPoint target(x, y);
    popup->move(popup->isWindow() ? m_parentWindow->mapToGlobal(target) : target);
    makeCurrent(popup);
}

void ClinicAnchoredPopupHost::hideCurrent()
{
    if (QWidget* popup = m_current)
        popup->hide();
    m_current = nullptr;
}

// Showing the current popup again only moves it, without hiding it first.
void ClinicAnchoredPopupHost::hideOtherThan(QWidget* popup)
{
    if (m_current && m_current != popup)
        m_current->hide();
}

// The flags are passed along because setParent() without them resets them, and the popup would
// become a plain child widget.
void ClinicAnchoredPopupHost::adoptPopup(QWidget* popup)
{
    if (popup->parentWidget() != m_parentWindow)
        popup->setParent(m_parentWindow, popup->windowFlags());
}

void ClinicAnchoredPopupHost::resizeToScreen(QWidget* popup)
{
    const QSize clamped = clampToScreen(popup->size());
    if (popup->width() > clamped.width() || popup->height() > clamped.height())
        popup->resize(clamped);
}

void ClinicAnchoredPopupHost::makeCurrent(QWidget* popup)
{
    popup->raise();
    popup->show();
    m_current = popup;
}

bool ClinicAnchoredPopupHost::eventFilter(QObject* watched, QEvent* event)
{
    const auto handle = m_dragHandles.constFind(watched);
    if (handle == m_dragHandles.constEnd())
        return QObject::eventFilter(watched, event);
    QWidget* popup = handle.value();
    // The popup is gone while its handle still exists, so the entry is dropped and the event takes
    // its normal course.
    if (!popup) {
        m_dragHandles.remove(watched);
        return QObject::eventFilter(watched, event);
    }

    switch (event->type()) {
    case QEvent::MouseButtonPress: {
        auto* mouse = static_cast<QMouseEvent*>(event);
        if (mouse->button() != Qt::LeftButton)
            break;
        m_dragged = popup;
        // Global positions are used because positions relative to the handle would shift as the
        // popup moves.
        m_lastDragPosition = mouse->globalPosition().toPoint();
        event->accept();
        return true;
    }
    case QEvent::MouseButtonRelease:
        if (m_dragged != popup)
            break;
        m_dragged = nullptr;
        event->accept();
        return true;
    case QEvent::MouseMove: {
        // Moves that did not begin with a left press on a handle of this popup are passed on.
        if (m_dragged != popup)
            break;
        const QPoint position = static_cast<QMouseEvent*>(event)->globalPosition().toPoint();
        if (position != m_lastDragPosition) {
            // Moves by the step since the last event: from (400, 300) to (412, 295), a popup at
            // (100, 100) goes to (112, 95). The stored position must follow, or earlier steps
            // would be added again.
            popup->move(popup->pos() + (position - m_lastDragPosition));
            m_lastDragPosition = position;
        }
        event->accept();
        return true;
    }
    default:
        break;
    }
    return QObject::eventFilter(watched, event);
}
