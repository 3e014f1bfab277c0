#pragma once

class Application;

// Knobs for the tests that run the program as a child process. Each is an
// environment variable whose name starts with "TESSARA_TEST_". They exist in
// the test build of the program (TessaraTestHost) only: the shipped Tessara
// reads none of them.
//
// - TESSARA_TEST_LOCAL_SERVER_PORT: the port on which the local server's
//   health check is polled (instead of 1234).
// - TESSARA_TEST_LOCAL_SERVER_READY_MS: how long a start waits for that
//   health check (instead of 15000 ms).
// - TESSARA_TEST_AUTO_LOGIN_WATCHDOG_MS: the automatic sign-in watchdog
//   (instead of 30000 ms).
// - TESSARA_TEST_ACCEPT_MESSAGE_BOXES: every message box is answered with
//   its accept button as soon as it is shown (its title and text are logged).
// - TESSARA_TEST_QUIT_AFTER_MS: "EVENT_QUIT_APP" is posted this long after
//   the program has entered its event loop.
// - TESSARA_TEST_CONTROL_SOCKET: the program listens on this local socket (from
//   before the start-up dialog on) and answers line-based JSON commands that
//   read and drive its visible widgets the way a user would: list the
//   windows, read a property, type into a field, click, pick a row, trigger
//   an action (TestControlChannel.h lists them). The shipped Tessara has no
//   such channel.
namespace shell::test_seams {

// The local server knobs; also used in the window-less preparation mode.
void applyLocalServerSeams();
// The start-up knobs of the application.
void applyApplicationSeams(Application& app);
// The quit knob; called just before the event loop is entered.
void scheduleQuitSeam(Application& app);

}  // namespace shell::test_seams
