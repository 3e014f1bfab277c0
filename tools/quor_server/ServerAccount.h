#pragma once

#include <QString>

namespace quorserver {

// A server PC's local server and the clinic's database belong to one account,
// the one its installation names ("ServerAccount" in the group
// [Software.Halvane.Tessara] of "installation.ini" in the program folder, or of
// the file the key "platform/installationFile" of "Tessara.exe.ini" there
// names, as the client reads it). A server that another account's automatic
// start at log-in (or anyone else) starts would hold a clinic of its own, so
// it does not start: this tells why, or gives an empty text when it may start.
// It may start where the installation names this account, where it names
// nobody on a PC not installed as the server PC ("InstallRole" not "server"),
// and wherever the program does not lie in the "server" folder of a program
// folder (a build, a test's copy).
QString serverAccountRefusal(const QString& programDir);

}  // namespace quorserver
