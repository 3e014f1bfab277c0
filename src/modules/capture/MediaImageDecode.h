#pragma once

#include <QImage>
#include <QSize>
#include <QString>

// Image loading for thumbnails and viewers. Reentrant, callable on any
// thread. No function logs: a file that cannot be decoded gives a null image.

// The orientation hint stored with a media item, trimmed and lower-cased:
// only "landscape_left" and "landscape_right" act; anything else means none.
QString normalizedOrientationHint(const QString& orientation);

// The image at `path`, upright: the EXIF orientation is applied by the image
// reader; a HEIC or HEIF file the reader cannot decode goes through libheif.
// When the file carries no orientation of its own, a portrait image is
// turned by the hint ("landscape_left" −90°, "landscape_right" +90°); a
// landscape or square image never is. Null when nothing could decode it.
QImage loadOrientedImage(const QString& path, const QString& orientation);

// A canvas of exactly `size` (premultiplied ARGB, transparent) with the
// image fitted into it, aspect ratio kept, centred. Null for a null image or
// an invalid size.
QImage letterboxImage(const QImage& image, const QSize& size);

// Decodes a JPEG file at the smallest of TurboJPEG's scaling factors whose
// result still covers `target`, then fits the result into `target` (aspect
// ratio kept, smooth). Fails (null) for a file under 100 bytes, a picture
// under 10 pixels on a side, a decode larger than the image reader's
// allocation limit, or any decoder error. `decodedSize`, when given,
// receives the size of the scaled decode (empty on failure).
QImage decodeScaledJpeg(const QString& path, const QSize& target, QSize* decodedSize = nullptr);

// Whether a decode of width × height pixels at 4 bytes each stays within the
// image reader's allocation limit (computed in 64 bits).
bool fitsImageAllocationLimit(qint64 width, qint64 height);
