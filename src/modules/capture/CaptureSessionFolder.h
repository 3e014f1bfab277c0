#pragma once

#include <QString>

// Whether a session id has the form the capture coordinator makes: a UUID
// text without braces, 36 lower-case hexadecimal characters and hyphens.
bool isCaptureSessionId(const QString& sessionId);

// Removes the folder "clinic/capture/<sessionId>" below the temp folder with
// everything in it, once its captures are saved or discarded. Only session
// ids of the coordinator's UUID form are accepted, so an id can never name
// another folder ("..", a separator); nothing is removed when the session
// folder or any folder on the way from the temp folder is a symbolic link,
// or when the resolved folder does not lie inside the capture root (compared
// exactly, as file names compare here). True when the folder is gone.
bool removeCaptureSessionFolder(const QString& sessionId);
