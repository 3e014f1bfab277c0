#pragma once

#include <QDateTime>
#include <QString>

// Where captured media lie and how capture files are named. Free functions
// without state, callable on any thread.

// The folder of one capture session: the temp folder joined with
// "clinic/capture/<sessionId>". Holds "images", "videos" and "audios".
QString captureSessionDir(const QString& sessionId);

// The text a capture record stores for a file path: empty for an empty path;
// "\" becomes "/"; a relative path stays as it is; an absolute path inside
// the capture folders becomes relative to the temp folder
// ("clinic/capture/..."), any other absolute path is kept absolute, so that
// resolveCaptureMediaPath always finds the file again.
QString toCaptureRelativePath(const QString& path);

// "OS" → "L", "OD" → "R", anything else "N" (trimmed, any case).
QString lateralityCode(const QString& oculus);
// "U" → "U", "L" → "L", anything else "N" (trimmed, any case).
QString eyelidCode(const QString& eyelid);

// The name of a capture file, without separators: the time as
// "ddMMyyyyHHmmsszzz" (an invalid time is replaced by the current local
// time), "ORX" for the model "Orvanta" (trimmed, any case) else "NMB", the
// laterality and eyelid codes, "." and the suffix unchanged.
QString buildCaptureFileName(const QString& model, const QString& oculus, const QString& eyelid,
                             const QDateTime& time, const QString& suffix);

// "meibo" for the kinds "meibo" and "ir" (trimmed, any case), else empty.
QString normalizeCaptureKind(const QString& kind);
bool isMeiboCaptureKind(const QString& kind);
QString meiboCaptureKind();

// True for the suffixes mp4, avi, mov, mkv and wmv (any case).
bool isVideoCaptureFile(const QString& path);

// True for the file of an annotated copy: its source's base name followed by
// "E" and ".jpg", as the image viewer writes it. A capture's name ends in its
// eyelid code (U, L or N) and an analysis result's in "-result", so neither
// reads as a copy.
bool isAnnotatedCopyFile(const QString& path);
