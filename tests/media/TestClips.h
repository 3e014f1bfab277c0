#pragma once

#include <QImage>
#include <QString>

namespace mediatest {

struct ClipFormat
{
    int width = 320;
    int height = 240;
    int fps = 25;
    int frames = 50;
    int keyInterval = 25;
    bool withSound = false;
    // The libavformat muxer: "mp4", or "h264" for a raw stream that
    // carries no duration.
    const char* container = "mp4";
    // One slice per picture, as the camera sends (the encoder otherwise cuts
    // a picture into a slice per thread).
    bool singleSlice = false;
};

// Writes an H.264 MP4 clip (AAC sound when asked). Every picture carries its
// frame number as 12 black or white blocks across the top quarter, and a
// moving gradient below, so a shown picture tells which frame it is.
bool writeClip(const QString& path, const ClipFormat& format, QString* error = nullptr);

// The frame number of a picture made by writeClip, scaled or not; -1 when
// the picture does not carry one.
int frameNumberOf(const QImage& picture);

// True when the picture has more than one colour.
bool isNonUniform(const QImage& picture);

} // namespace mediatest
