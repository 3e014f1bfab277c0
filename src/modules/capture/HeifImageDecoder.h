#pragma once

#include <QImage>
#include <QString>

// Decodes the primary image of a HEIC or HEIF file through libheif, with the
// file's own rotation and mirroring applied, as non-premultiplied 32-bit
// ARGB. Null on any failure, and for an image larger than the image reader's
// allocation limit. Reentrant; nothing is logged.
QImage decodeHeifImage(const QString& path);
