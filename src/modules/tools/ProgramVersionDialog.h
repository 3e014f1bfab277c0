#pragma once

// Compares the newest known program version with this client's own and
// tells the user, modally, whether the program is up to date.
void showProgramVersionDialog();
