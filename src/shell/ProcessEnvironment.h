#pragma once

// Settings of the process environment that main makes before the Qt
// application object exists.
namespace shell {

// True when the process runs with the effective user id 0 (root).
bool processRunsAsRoot();

// The embedded browser's Chromium cannot start its sandbox as root, so only a
// root process gets "--no-sandbox" in "QTWEBENGINE_CHROMIUM_FLAGS"
// (replacing any value); every other process keeps the sandbox and the
// variable as it was.
void applyChromiumSandboxPolicy(bool runsAsRoot);

}  // namespace shell
