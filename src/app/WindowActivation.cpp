/*
 * Chooses the window to bring forward and raises it through the platform layer. Both the choice
 * and the raise go through isActivationCandidate, so hidden windows, popups and role 3 are passed
 * over at each step.
 */
#include "app/WindowActivation.h"

#include "platform/WindowRaiser.h"

#include <QVariant>
#include <QWidget>

int windowRoleOf(const QWidget* widget)
{
    if (!widget)
        return 0;
    // A window without the property counts as role 0, which pickActivationTarget does not look
    // for.
    const QVariant role = widget->property(kApplicationWindowRoleProperty);
    return role.isValid() ? role.toInt() : 0;
}

bool isActivationCandidate(const QWidget* widget)
{
    if (!widget || !widget->isWindow() || !widget->isVisible())
        return false;
    if (windowRoleOf(widget) == 3)
        return false;
    if (widget->windowFlags().testFlag(Qt::WindowDoesNotAcceptFocus))
        return false;
    switch (widget->windowType()) {
    case Qt::Popup:
    case Qt::Tool:
    case Qt::ToolTip:
    case Qt::Desktop:
        return false;
    default:
        return true;
    }
}

QWidget* findWindowByRole(const QList<QWidget*>& topLevels, int role)
{
    for (QWidget* widget : topLevels) {
        if (isActivationCandidate(widget) && windowRoleOf(widget) == role)
            return widget;
    }
    return nullptr;
}

QWidget* pickActivationTarget(QWidget* activeModal, const QList<QWidget*>& topLevels)
{
    // A null modal widget fails the test and falls through to the list.
    if (isActivationCandidate(activeModal))
        return activeModal;
    for (QWidget* widget : topLevels) {
        if (isActivationCandidate(widget) && widget->windowModality() != Qt::NonModal)
            return widget;
    }
    if (QWidget* main = findWindowByRole(topLevels, 2))
        return main;
    return findWindowByRole(topLevels, 1);
}

bool bringWindowToFront(QWidget* widget)
{
    if (!isActivationCandidate(widget))
        return false;
    // True says that the raise was requested, not that the window reached the front.
    platform::raiseWindowAboveOthers(widget);
    return true;
}
