#pragma once

#include <QtGlobal>

class QSaveFile;

// Puts what was written to an open QSaveFile in place of its target.
// QSaveFile::commit() writes out the file's buffer itself, but does not
// report that write failing (a full disk): a file smaller than the buffer,
// or the last part of a larger one, would take the target's place empty or
// cut short, reported as saved. Here the buffer is written out and checked
// first, and the file's size compared with expectedSize when one is given
// (not negative). On false nothing took the target's place; the file's
// errorString() tells a failed write, and what was written goes with the
// QSaveFile (or its cancelWriting()).
bool commitSaveFile(QSaveFile& file, qint64 expectedSize = -1);
