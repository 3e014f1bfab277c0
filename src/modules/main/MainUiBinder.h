#pragma once

#include "app/UiBinderBase.h"

#include <QPointer>

class MainCoordinator;
class MainStore;
class MainView;

// Keeps the main window on the page of the store while the window exists.
class MainUiBinder : public UiBinderBase
{
    Q_OBJECT
public:
    MainUiBinder(MainView* view, MainStore* store, MainCoordinator* coordinator, QObject* parent = nullptr);

    void bind() override;
    void unbind() override;

private:
    void applyPage();

    QPointer<MainView> m_view;
    MainStore* m_store = nullptr;
    MainCoordinator* m_coordinator = nullptr;
};
