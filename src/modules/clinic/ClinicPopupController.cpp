/*
 * Keeps one value, the current popup, in step with what is on screen by watching the whole
 * application's events. Opening, closing and outside events meet in setCurrent, which stores the
 * value and emits the change; widgets are looked up in the map filled by registerPopup. The value
 * is changed before a widget is hidden, so the Hide event that follows no longer matches and
 * causes no second signal. Closing after a press or a deactivation waits for a zero-delay timer,
 * which checks the value again because it may have moved on.
 */
#include "ClinicPopupController.h"

#include <QApplication>
#include <QMouseEvent>
#include <QEvent>
#include <QTimer>

ClinicPopupController::ClinicPopupController(QObject* parent) : QObject(parent)
{
    if (QCoreApplication* app = QCoreApplication::instance())
        app->installEventFilter(this);
}

ClinicPopupController::~ClinicPopupController()
{
    if (QCoreApplication* app = QCoreApplication::instance())
        app->removeEventFilter(this);
}

void ClinicPopupController::registerPopup(ClinicPopup popup, QWidget* widget)
{
    if (popup == NoPopup || !widget)
        return;
    m_popups.insert(popup, QPointer<QWidget>(widget));
    // The application filter sees this widget's events too, so a Hide reaches eventFilter twice;
    // the second pass finds the popup no longer current and does nothing.
    widget->installEventFilter(this);
}

bool ClinicPopupController::openPopup(ClinicPopup popup)
{
    if (popup == NoPopup || !m_popups.contains(popup))
        return false;
    const ClinicPopup previous = m_currentPopup;
    // The new popup is current before the old one hides, so the old one's
    // hide event does not report an empty state in between.
    m_currentPopup = popup;
    if (previous != NoPopup && previous != popup)
        hidePopup(previous, true);
    // Emits even when this popup was already current. Going from 1 to 2, listeners get one signal,
    // carrying 2.
    setCurrent(popup);
    return true;
}

// Changes the state without touching a widget, so it also serves kinds that were not registered. A
// late inactive report from a popup that is no longer current is ignored.
void ClinicPopupController::setPopupActive(ClinicPopup popup, bool active)
{
    if (popup == NoPopup)
        return;
    if (active)
        setCurrent(popup);
    else if (m_currentPopup == popup)
        setCurrent(NoPopup);
}

void ClinicPopupController::closeCurrentPopup()
{
    if (m_currentPopup == NoPopup)
        return;
    const ClinicPopup closing = m_currentPopup;
    setCurrent(NoPopup);
    hidePopup(closing, true);
}

void ClinicPopupController::refreshCurrentPopup()
{
    // A kind without a registered widget has no visibility to compare and stays current; one whose
    // widget was destroyed is still in the map and gets cleared below.
    if (m_currentPopup == NoPopup || !m_popups.contains(m_currentPopup))
        return;
    QWidget* widget = widgetOf(m_currentPopup);
    if (!widget || !widget->isVisible())
        setCurrent(NoPopup);
}

void ClinicPopupController::setCurrent(ClinicPopup popup)
{
    m_currentPopup = popup;
    emit currentPopupChanged(popup);
}

void ClinicPopupController::hidePopup(ClinicPopup popup, bool hide)
{
    QWidget* widget = widgetOf(popup);
    if (hide && widget && widget->isVisible())
        widget->hide();
}

QWidget* ClinicPopupController::widgetOf(ClinicPopup popup) const
{
    return m_popups.value(popup).data();
}

bool ClinicPopupController::eventFilter(QObject* watched, QEvent* event)
{
    switch (event->type()) {
    case QEvent::MouseButtonPress:
        handleOutsideClick(watched, static_cast<QMouseEvent*>(event)->globalPosition().toPoint());
        break;
    case QEvent::Hide:
    case QEvent::Close:
    case QEvent::WindowDeactivate: {
        for (auto it = m_popups.cbegin(); it != m_popups.cend(); ++it) {
            if (it.value().isNull() || it.value().data() != watched)
                continue;
            const auto popup = static_cast<ClinicPopup>(it.key());
            if (popup == m_currentPopup && popup != NoPopup) {
                if (event->type() == QEvent::WindowDeactivate) {
                    // Which window becomes active is only settled once the
                    // activation change has been processed.
                    QTimer::singleShot(0, this, [this, popup] { handleDeactivation(popup); });
                } else {
                    setCurrent(NoPopup);
                }
            }
            break;
        }
        break;
    }
    default:
        break;
    }
    // The base class returns false, so events are watched here but still reach their receivers.
    return QObject::eventFilter(watched, event);
}

void ClinicPopupController::handleOutsideClick(QObject* receiver, const QPoint& globalPos)
{
    if (m_currentPopup == NoPopup || QApplication::activeModalWidget())
        return;
    QWidget* popupWidget = widgetOf(m_currentPopup);
    if (!popupWidget)
        return;
    if (!popupWidget->isVisible()) {
        setCurrent(NoPopup);
        return;
    }
    // A press reaches the window before its widget; for the window, look at
    // what lies under the press (the cursor's place when it was pressed).
    QWidget* target = receiver && receiver->isWidgetType() ? static_cast<QWidget*>(receiver)
                                                           : QApplication::widgetAt(globalPos);
    // With no widget of this application under the press, the checks are skipped and the popup
    // closes.
    if (target) {
        if (target == popupWidget || popupWidget->isAncestorOf(target))
            return;
        QWidget* targetWindow = target->window();
        if (targetWindow == popupWidget->window())
            return;
        // Menus and drop-down lists opened from the popup are windows of their own; a press in one
        // must not close it.
        const Qt::WindowType type = targetWindow->windowType();
        if (type == Qt::Popup || type == Qt::ToolTip)
            return;
    }
    // Close after the press has been handled: a click that opens another
    // popup makes that one current first, and then nothing is closed here.
    const ClinicPopup popup = m_currentPopup;
    QTimer::singleShot(0, this, [this, popup] {
        if (popup == NoPopup || m_currentPopup != popup)
            return;
        setCurrent(NoPopup);
        hidePopup(popup, true);
    });
}

void ClinicPopupController::handleDeactivation(ClinicPopup popup)
{
    if (popup != m_currentPopup || popup == NoPopup)
        return;
    QWidget* widget = widgetOf(popup);
    if (!widget) {
        setCurrent(NoPopup);
        return;
    }
    if (QApplication::activeModalWidget())
        return;
    if (!widget->isVisible()) {
        setCurrent(NoPopup);
        return;
    }
    if (QApplication::activeWindow() == widget)
        return;
    QWidget* active = QApplication::activeWindow();
    // No active window means the application itself lost activation, which closes the popup; an
    // open menu or drop-down list leaves it open.
    if (!active || active->windowType() != Qt::Popup)
        closeCurrentPopup();
}
