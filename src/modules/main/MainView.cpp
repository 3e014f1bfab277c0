#include "modules/main/MainView.h"

#include "app/EventManager.h"
#include "app/WindowActivation.h"

#include <QCloseEvent>
#include <QLabel>
#include <QVBoxLayout>

namespace {
constexpr int kMainViewRole = 2;
}

MainView::MainView(QWidget* parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("MainView"));
    setProperty(kApplicationWindowRoleProperty, kMainViewRole);
    setWindowTitle(tr("Tessara"));
    setMinimumSize(800, 600);
    setStyleSheet(QStringLiteral("#MainView{ background: white; }"));

    auto* layout = new QVBoxLayout(this);
    auto* note = new QLabel(tr("The main window is not available in this version yet."), this);
    note->setObjectName(QStringLiteral("noteLabel"));
    note->setAlignment(Qt::AlignCenter);
    note->setStyleSheet(QStringLiteral("font-size: 16px; color: #666666;"));
    layout->addWidget(note);
}

void MainView::closeEvent(QCloseEvent* event)
{
    if (m_closeAllowed) {
        event->accept();
        return;
    }
    // Leaving the main view ends the program; the view stays until teardown.
    event->ignore();
    EventManager::instance().postEvent(QStringLiteral("EVENT_QUIT_APP"));
}
