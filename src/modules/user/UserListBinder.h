/*
 * Declares the two-way link between a list dialog and the store, with refresh() as the single path
 * from store to dialog.
 */
#pragma once

#include "app/UiBinderBase.h"

#include <QPointer>

class UserCoordinator;
class UserManagementWidget;
class UserStore;

// Wires the user list dialog to the store and the coordinator.
class UserListBinder : public UiBinderBase
{
    Q_OBJECT
public:
    UserListBinder(UserManagementWidget* widget, UserStore* store, UserCoordinator* coordinator,
                   QObject* parent = nullptr);

    void bind() override;
    void unbind() override;

public slots:
    void refresh();

private:
    // None of the three is owned; each pointer turns null when its object is deleted.
    QPointer<UserManagementWidget> m_widget;
    QPointer<UserStore> m_store;
    QPointer<UserCoordinator> m_coordinator;
};
