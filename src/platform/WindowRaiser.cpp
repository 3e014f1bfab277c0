#include "platform/WindowRaiser.h"

#include <QWidget>

namespace platform {

void raiseWindowAboveOthers(QWidget* window)
{
    if (!window)
        return;
    if (window->isMinimized()) {
        // Back to the state it had before it was minimised: a minimised
        // window keeps its maximised or full-screen flag, which showNormal()
        // would drop.
        window->setWindowState(window->windowState() & ~Qt::WindowMinimized);
        window->show();
    }
    window->raise();
    window->activateWindow();
}

}  // namespace platform
