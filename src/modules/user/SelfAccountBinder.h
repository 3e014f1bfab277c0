/*
 * Declares a binder that listens to one form and calls one coordinator, owning neither of them.
 */
#pragma once

#include "app/UiBinderBase.h"

#include <QPointer>

class AccountSettingWidget;
class UserCoordinator;

// Wires the own-account form to the coordinator's password change.
class SelfAccountBinder : public UiBinderBase
{
    Q_OBJECT
public:
    SelfAccountBinder(AccountSettingWidget* widget, UserCoordinator* coordinator, QObject* parent = nullptr);

    void bind() override;
    void unbind() override;

private:
    void submit();

    // Both pointers turn null when their object is deleted, so submit() and unbind() test them
    // first.
    QPointer<AccountSettingWidget> m_widget;
    QPointer<UserCoordinator> m_coordinator;
};
