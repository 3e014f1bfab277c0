// Writes a raw H.264 clip for the camera simulator whose pictures carry
// their frame number as a row of black and white blocks (the media tests'
// clip format), so a program can tell which picture of the stream it shows.
//
//     write_numbered_clip OUT.h264 WIDTH HEIGHT FRAMES
#include "TestClips.h"

#include <QByteArray>
#include <QFile>
#include <QString>

#include <cstdio>

int main(int argc, char** argv)
{
    if (argc != 5) {
        std::fprintf(stderr, "usage: write_numbered_clip OUT.h264 WIDTH HEIGHT FRAMES\n");
        return 2;
    }
    mediatest::ClipFormat format;
    format.width = QByteArray(argv[2]).toInt();
    format.height = QByteArray(argv[3]).toInt();
    format.frames = QByteArray(argv[4]).toInt();
    format.fps = 25;
    format.keyInterval = 25;  // a key frame a second, as the camera sends
    format.container = "h264";
    format.singleSlice = true;
    if (format.width <= 0 || format.height <= 0 || format.frames <= 0 || format.frames > 4096) {
        std::fprintf(stderr, "write_numbered_clip: bad size or frame count (at most 4096 frames)\n");
        return 2;
    }
    const QString out = QFile::decodeName(argv[1]);
    QString error;
    if (!mediatest::writeClip(out, format, &error)) {
        std::fprintf(stderr, "write_numbered_clip: %s\n", qPrintable(error));
        return 1;
    }
    return 0;
}
