/*
 * Makes test pictures, turns them into JPEG bytes, edits those bytes and finds the red mark again.
 * A picture from cameraLikeImage goes through jpegBytes; the two byte editors then change a copy
 * of the JPEG without decoding it, so the image data stays the same while the headers say
 * something else. redCorner reads a decoded picture and reports where the mark ended up. The
 * functions share no state, and the same seed gives the same noise.
 */
#include "CaptureTestImages.h"

#include <QBuffer>
#include <QFile>
#include <QPainter>
#include <QRandomGenerator>
#include <QRadialGradient>

namespace capturetest {

QImage cameraLikeImage(int width, int height, quint32 seed)
{
    QImage image(width, height, QImage::Format_RGB32);
    QRandomGenerator random(seed);
    for (int y = 0; y < height; ++y) {
        auto* line = reinterpret_cast<QRgb*>(image.scanLine(y));
        for (int x = 0; x < width; ++x) {
            const int noise = int(random.bounded(7u)) - 3;
            // With noise from -3 to 3, red stays within 37..162, below the 200 that redCorner asks
            // for, so the background is not taken for the mark.
            const int r = qBound(0, 40 + 120 * x / width + noise, 255);
            const int g = qBound(0, 60 + 100 * y / height + noise, 255);
            const int b = qBound(0, 90 + noise, 255);
            line[x] = qRgb(r, g, b);
        }
    }
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    QRadialGradient disc(width / 2.0, height / 2.0, qMin(width, height) / 3.0);
    disc.setColorAt(0, QColor(250, 230, 200, 220));
    disc.setColorAt(1, QColor(250, 230, 200, 0));
    painter.setBrush(disc);
    painter.setPen(Qt::NoPen);
    painter.drawEllipse(QPointF(width / 2.0, height / 2.0), qMin(width, height) / 3.0, qMin(width, height) / 3.0);
    // At 100 x 100 the mark covers 25 pixels each way, and redCorner samples 5 pixels in, well
    // inside it.
    const int mark = qMax(2, qMin(width, height) / 4);
    painter.fillRect(0, 0, mark, mark, QColor(255, 0, 0));
    painter.end();
    return image;
}

QByteArray jpegBytes(const QImage& image, int quality)
{
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "JPEG", quality);
    return bytes;
}

QByteArray withExifOrientation(const QByteArray& jpeg, int orientation)
{
    // TIFF, big-endian, one IFD with the Orientation tag (0x0112, SHORT).
    QByteArray tiff;
    tiff.append("MM\x00\x2a", 4);
    tiff.append("\x00\x00\x00\x08", 4);
    tiff.append("\x00\x01", 2);
    tiff.append("\x01\x12\x00\x03\x00\x00\x00\x01", 8);
    tiff.append(char(0));
    tiff.append(char(orientation));
    tiff.append("\x00\x00", 2);
    tiff.append("\x00\x00\x00\x00", 4);
    QByteArray payload("Exif\x00\x00", 6);
    payload.append(tiff);
    // The length counts its own two bytes but not the marker: 6 + 26 + 2 = 34, stored as 0x00
    // 0x22.
    const int length = int(payload.size()) + 2;
    QByteArray segment("\xff\xe1", 2);
    segment.append(char(length >> 8));
    segment.append(char(length & 0xff));
    segment.append(payload);

    // After SOI and, when present, the JFIF APP0 segment.
    int at = 2;
    // An APP0 length of 16 gives 4 + 16 = 20, the first byte after that segment.
    if (jpeg.size() > 6 && uchar(jpeg[2]) == 0xff && uchar(jpeg[3]) == 0xe0)
        at = 4 + ((uchar(jpeg[4]) << 8) | uchar(jpeg[5]));
    QByteArray result = jpeg;
    result.insert(at, segment);
    return result;
}

QByteArray withFrameSize(const QByteArray& jpeg, int width, int height)
{
    QByteArray result = jpeg;
    for (int i = 2; i + 9 < result.size(); ++i) {
        if (uchar(result[i]) == 0xff && (uchar(result[i + 1]) == 0xc0 || uchar(result[i + 1]) == 0xc2)) {
            // After the marker come two length bytes and one precision byte, then height before
            // width, high byte first; a width of 300 becomes 0x01 0x2c.
            result[i + 5] = char(height >> 8);
            result[i + 6] = char(height & 0xff);
            result[i + 7] = char(width >> 8);
            result[i + 8] = char(width & 0xff);
            return result;
        }
    }
    return QByteArray();
}

bool writeFile(const QString& path, const QByteArray& bytes)
{
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size();
}

int redCorner(const QImage& picture)
{
    if (picture.isNull())
        return -1;
    const int inset = qMax(1, qMin(picture.width(), picture.height()) / 20);
    const QPoint corners[4] = {{inset, inset},
                               {picture.width() - 1 - inset, inset},
                               {picture.width() - 1 - inset, picture.height() - 1 - inset},
                               {inset, picture.height() - 1 - inset}};
    int found = -1;
    for (int i = 0; i < 4; ++i) {
        const QColor c = picture.pixelColor(corners[i]);
        if (c.red() > 200 && c.green() < 70 && c.blue() < 70) {
            // Two red corners give no clear answer, so that also counts as not found.
            if (found != -1)
                return -1;
            found = i;
        }
    }
    return found;
}

}  // namespace capturetest
