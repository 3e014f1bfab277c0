#pragma once

#include <QString>

// Runs, modally, the update window that fits the newest known version:
// ProgramVersionView when it is empty or equals this client's version text
// exactly, ProgramUpdateView otherwise. Returns when it closes.
void showProgramVersionDialog();

// Whether a version named by an update check is one to offer: not empty and
// written differently from this client's version text (an older or
// differently written version counts too).
bool isUpdateOnOffer(const QString& version);
