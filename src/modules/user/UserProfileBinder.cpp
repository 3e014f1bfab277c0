#include "modules/user/UserProfileBinder.h"

#include "modules/user/AccountSettingWidget.h"
#include "modules/user/UserCoordinator.h"

UserProfileBinder::UserProfileBinder(AccountSettingWidget* widget, UserCoordinator* coordinator, int mode,
                                     QObject* parent)
    : UiBinderBase(parent)
    , m_widget(widget)
    , m_coordinator(coordinator)
    , m_mode(mode)
{
}

void UserProfileBinder::bind()
{
    if (m_bound || !m_widget || !m_coordinator)
        return;
    connect(m_widget, &AccountSettingWidget::onSubmit, this, &UserProfileBinder::submit);
    m_bound = true;
}

void UserProfileBinder::unbind()
{
    if (!m_bound)
        return;
    if (m_widget)
        disconnect(m_widget, nullptr, this, nullptr);
    m_bound = false;
}

void UserProfileBinder::submit()
{
    if (!m_widget || !m_coordinator)
        return;
    UserProfileRequest request;
    request.id = m_widget->userId();
    request.account = m_widget->accountName();
    request.firstName = m_widget->firstName();
    request.lastName = m_widget->lastName();
    request.password = m_widget->password();
    request.confirmPassword = m_widget->confirmation();
    request.admin = m_widget->admin();
    // The form offers no status: an edit hands back the one the account has.
    request.status = m_widget->userStatus();
    if (m_mode == AddAccount)
        m_coordinator->createUser(request);
    else if (m_mode == EditAccount)
        m_coordinator->updateUser(request.id, request);
}
