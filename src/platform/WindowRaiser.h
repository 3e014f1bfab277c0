#pragma once

class QWidget;

namespace platform {

// Brings a top-level window in front of other programs' windows: restores
// it when minimised (to maximised or full screen when it was so before),
// raises and activates it. Window managers may still
// refuse focus stealing; the window is then at least raised and marked.
void raiseWindowAboveOthers(QWidget* window);

}  // namespace platform
