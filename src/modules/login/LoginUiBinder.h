#pragma once

#include "app/UiBinderBase.h"

#include <QPointer>

class LoginCoordinator;
class LoginStore;
class LoginWidget;

// Copies the login store into the login window and wires the window's
// requests to the login coordinator.
class LoginUiBinder : public UiBinderBase
{
    Q_OBJECT
public:
    LoginUiBinder(LoginWidget* widget, LoginStore* store, LoginCoordinator* coordinator, QObject* parent = nullptr);

    void bind() override;
    void unbind() override;

public slots:
    void render();

private:
    QPointer<LoginWidget> m_widget;
    QPointer<LoginStore> m_store;
    QPointer<LoginCoordinator> m_coordinator;
};
