#pragma once

#include "app/UiBinderBase.h"

#include <QPointer>

class AccountSettingWidget;
class UserCoordinator;

// Wires the add or edit form to the coordinator.
class UserProfileBinder : public UiBinderBase
{
    Q_OBJECT
public:
    UserProfileBinder(AccountSettingWidget* widget, UserCoordinator* coordinator, int mode,
                      QObject* parent = nullptr);

    void bind() override;
    void unbind() override;

private:
    void submit();

    QPointer<AccountSettingWidget> m_widget;
    QPointer<UserCoordinator> m_coordinator;
    int m_mode = 0;
};
