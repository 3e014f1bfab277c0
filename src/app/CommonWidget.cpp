/*
 * Keeps one process-wide replacement for Qt's own window move; while it is null, a move goes
 * straight to QWindow, otherwise to the replacement alone.
 */
#include "app/CommonWidget.h"

namespace commonwidget_detail {
namespace {
SystemMoveStarter& starter()
{
    static SystemMoveStarter current;
    return current;
}
}  // namespace

void setSystemMoveStarter(SystemMoveStarter value)
{
    starter() = std::move(value);
}

bool startSystemMove(QWindow* window)
{
    if (const SystemMoveStarter& custom = starter())
        return custom(window);
    return window->startSystemMove();
}

}  // namespace commonwidget_detail
