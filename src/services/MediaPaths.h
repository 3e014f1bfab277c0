#pragma once

#include <QString>

class ExamItemEntity;

// Media kinds of captures and exam items, as stored in an item's itemType.
enum MediaKind { MediaKindImage = 0, MediaKindVideo = 1, MediaKindAudio = 2 };

// The media kind of a file by its lower-cased suffix: images (jpg, jpeg,
// png, bmp, tif, tiff, heic, heif), videos (mp4, mov, avi, mkv), audio (wav,
// mp3, m4a); an image for any other suffix.
int mediaKindFromPath(const QString& path);
// The kind folder of exam item paths: "Image", "Video" or "Audio" ("Image"
// for an unknown kind).
QString mediaKindName(int kind);
// The absolute path of a stored media path: absolute paths unchanged (with
// "/" separators), relative capture paths ("clinic/capture/...", any case)
// below the temp folder, every other relative path below the cache root.
// Empty for an empty path.
QString resolveCaptureMediaPath(const QString& path);

bool isVideoMediaKind(int kind);
bool isAudioMediaKind(int kind);

// The absolute file of an exam item's stored local path (through
// resolveCaptureMediaPath), and its media URL on the server, unchanged.
QString examItemLocalFilePath(const ExamItemEntity& item);
QString examItemMediaUrl(const ExamItemEntity& item);

// The thumbnail file of a media file: in the media file's absolute folder,
// named after the whole file name followed by "-thumb.jpg" ("a.b.jpg" gives
// "a.b.jpg-thumb.jpg"), so that files differing only after a dot never share
// one thumbnail. Empty for an empty path.
QString thumbnailPathFor(const QString& mediaPath);
// A stored media path made absolute the way the record services store it:
// native separators become "/", a relative "clinic/capture/…" path is joined
// to the per-user data root, anything else comes back unchanged (a relative
// one stays relative). Empty stays empty.
QString resolveStoredMediaPath(const QString& path);

// Whether a relative stored path lies in the capture store
// ("clinic/capture/" in any letter case, either separator).
bool isCaptureStorePath(const QString& path);

// One safe file name from a name the server sent: its last path component
// (either separator). A component that is empty, "." or "..", or that holds
// a control character, is replaced by "file-" followed by `fileId`, so a
// server name can never steer a local path out of its folder.
QString safeMediaFileName(const QString& serverName, qint64 fileId);
