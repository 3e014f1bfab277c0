// Writes the picture that the build encodes as the tests' HEIC file.
#include "CaptureTestImages.h"

#include <cstdlib>

int main(int argc, char** argv)
{
    if (argc != 4)
        return 2;
    const QImage image = capturetest::cameraLikeImage(atoi(argv[2]), atoi(argv[3]), 7);
    return image.save(QString::fromLocal8Bit(argv[1]), "PNG") ? 0 : 1;
}
