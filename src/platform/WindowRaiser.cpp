#include "platform/WindowRaiser.h"

#include <QWidget>

namespace platform {

void raiseWindowAboveOthers(QWidget* window)
{
    if (!window)
        return;
    if (window->isMinimized())
        window->showNormal();
    window->raise();
    window->activateWindow();
}

}  // namespace platform
