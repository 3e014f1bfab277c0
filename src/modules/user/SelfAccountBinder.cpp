/*
 * Turns a submit of the account form into a PasswordChangeRequest and hands it to the coordinator.
 * bind() makes the one connection and unbind() cuts it; m_bound makes a repeated call of either do
 * nothing. The outcome does not come back here but leaves through the coordinator's signals.
 */
#include "modules/user/SelfAccountBinder.h"

#include "modules/user/AccountSettingWidget.h"
#include "modules/user/UserCoordinator.h"

SelfAccountBinder::SelfAccountBinder(AccountSettingWidget* widget, UserCoordinator* coordinator, QObject* parent)
    : UiBinderBase(parent)
    , m_widget(widget)
    , m_coordinator(coordinator)
{
}

void SelfAccountBinder::bind()
{
    if (m_bound || !m_widget || !m_coordinator)
        return;
    connect(m_widget, &AccountSettingWidget::onSubmit, this, &SelfAccountBinder::submit);
    m_bound = true;
}

void SelfAccountBinder::unbind()
{
    if (!m_bound)
        return;
    if (m_widget)
        disconnect(m_widget, nullptr, this, nullptr);
    m_bound = false;
}

void SelfAccountBinder::submit()
{
    if (!m_widget || !m_coordinator)
        return;
    // The three fields are read at submit time and passed on as typed; the coordinator has them
    // validated before anything is sent.
    PasswordChangeRequest request;
    request.currentPassword = m_widget->password();
    request.newPassword = m_widget->newPassword();
    request.confirmPassword = m_widget->confirmation();
    m_coordinator->changePassword(request);
}
