#pragma once

#include "platform/ChildProcesses.h"

namespace migrator {

// Starts the process that shows the progress window, before this process
// makes its application object (it must run a single thread then). Root
// reaches no display: run as root, the window process takes the rights of
// the account that asked through the administrator prompt (its user, its
// groups, its group) before it does anything else, and it gets that
// account's home and name; without such an account (or when that is root
// itself) there is no window. The process waits for windowShowMessage,
// shows the window, follows the progress and ends when the channel ends.
// No child when there is no window.
platform::ForkedChild startWindowProcess(int& argc, char** argv);

// After the migration: closes the channel, gives the window process a
// moment to close its window and end, and then ends whatever the run
// started that still runs, of any account.
void endRunProcesses(platform::ForkedChild& window);

}  // namespace migrator
