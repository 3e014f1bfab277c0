#pragma once

#include <QByteArray>
#include <QColor>
#include <QImage>
#include <QString>

namespace capturetest {

// A picture like a camera's: smooth gradients, a bright disc and fine noise,
// with one marked corner (the top-left quarter-square is pure red) so that a
// turned result tells which way it was turned.
QImage cameraLikeImage(int width, int height, quint32 seed = 1);

// JPEG bytes of the image (quality 92).
QByteArray jpegBytes(const QImage& image, int quality = 92);

// The JPEG with an EXIF orientation (1..8) inserted after its JFIF header.
QByteArray withExifOrientation(const QByteArray& jpeg, int orientation);

// The JPEG with the width and height of its frame header replaced.
QByteArray withFrameSize(const QByteArray& jpeg, int width, int height);

bool writeFile(const QString& path, const QByteArray& bytes);

// Which corner of the picture holds the red mark: 0 top-left, 1 top-right,
// 2 bottom-right, 3 bottom-left; -1 when none does.
int redCorner(const QImage& picture);

}  // namespace capturetest
