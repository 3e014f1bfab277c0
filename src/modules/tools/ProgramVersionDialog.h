#pragma once

#include <QString>

// Tells the user, modally, what is known about a newer program version: the
// newest version an update check has named, or that no check has told
// anything yet.
void showProgramVersionDialog();

// True when the version, as named by an update check, is newer than this
// client's own; an empty version (no check has answered) is never newer.
bool isNewerThanClientVersion(const QString& version);
