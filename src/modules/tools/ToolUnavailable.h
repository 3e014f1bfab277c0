#pragma once

#include <QString>

// Tells the user that a tool of the menus is not part of this build yet: an
// information box titled with the tool's menu entry. The feature modules
// replace this as they arrive.
void showToolUnavailable(const QString& toolTitle);
