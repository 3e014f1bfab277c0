#include "modules/main/MainModuleHost.h"

#include "modules/main/MainView.h"

#include <QGuiApplication>
#include <QScreen>

namespace {
void centreOnScreen(QWidget* window)
{
    window->resize(window->minimumSize());
    if (QScreen* screen = QGuiApplication::primaryScreen())
        window->move(screen->availableGeometry().center() - window->rect().center());
}
}  // namespace

MainModuleHost::MainModuleHost(QObject* parent)
    : QObject(parent)
{
}

MainView* MainModuleHost::mainView() const
{
    return m_view;
}

MainModuleHost::~MainModuleHost()
{
    delete m_view.data();
}

void MainModuleHost::showMainWindow()
{
    if (!m_view) {
        m_view = new MainView;
        centreOnScreen(m_view);
    }
    m_view->show();
    m_view->raise();
    m_view->activateWindow();
}

void MainModuleHost::hideMainWindow()
{
    if (!m_view)
        return;
    MainView* view = m_view;
    m_view = nullptr;
    view->setCloseAllowed(true);
    view->close();
    view->deleteLater();
}

void MainModuleHost::goHome()
{
    // The placeholder view has no pages to leave.
}

void MainModuleHost::openExamInClinic(const QString&, qint64, const QString&, qint64)
{
    // Exams open in the clinic workspace, which comes with the main module.
}

void MainModuleHost::allowMainViewClose()
{
    if (m_view)
        m_view->setCloseAllowed(true);
}
