/*
 * Turns picture files into images by two paths. loadOrientedImage reads a picture in full and
 * applies its orientation, and letterboxImage can then centre it on a canvas of fixed size.
 * decodeScaledJpeg lets TurboJPEG shrink while decoding, so a small preview of a large JPEG needs
 * no full-size pixel buffer; it applies no orientation. Failures come back as null images, and
 * fitsImageAllocationLimit bounds sizes taken from headers.
 */
#include "modules/capture/MediaImageDecode.h"

#include "modules/capture/HeifImageDecoder.h"

#include <QFile>
#include <QFileInfo>
#include <QImageReader>
#include <QPainter>
#include <QSysInfo>
#include <QTransform>

#include <turbojpeg.h>

namespace {

constexpr qint64 kMinimumJpegBytes = 100;
constexpr int kMinimumJpegSide = 10;

struct TurboJpegHandle
{
    tjhandle handle = tjInitDecompress();
    ~TurboJpegHandle()
    {
        if (handle)
            tjDestroy(handle);
    }
    TurboJpegHandle() = default;
    TurboJpegHandle(const TurboJpegHandle&) = delete;
    TurboJpegHandle& operator=(const TurboJpegHandle&) = delete;
};

// Rounds up, as TurboJPEG does for its scaled sizes: 1001 at 1/8 gives (1001 + 7) / 8 = 126, not
// 125.
qint64 scaledSide(qint64 side, const tjscalingfactor& factor)
{
    return (side * factor.num + factor.denom - 1) / factor.denom;
}

}  // namespace

QString normalizedOrientationHint(const QString& orientation)
{
    const QString hint = orientation.trimmed().toLower();
    if (hint == QLatin1String("landscape_left") || hint == QLatin1String("landscape_right"))
        return hint;
    return QString();
}

bool fitsImageAllocationLimit(qint64 width, qint64 height)
{
    if (width <= 0 || height <= 0)
        return false;
    // Qt counts this in megabytes, and 0 means no limit. With 256, a picture of 8192 x 8192 at 4
    // bytes a pixel just fits.
    const qint64 limitMb = QImageReader::allocationLimit();
    if (limitMb <= 0)
        return true;
    // Sides beyond 2^31 cannot come from a 32-bit header; the product of two
    // such sides and 4 still fits in 64 bits.
    return width * height * 4 <= limitMb * 1024 * 1024;
}

QImage loadOrientedImage(const QString& path, const QString& orientation)
{
    QImageReader reader(path);
    reader.setDecideFormatFromContent(true);
    // Kept for the hint below: it tells whether the file states a transformation itself.
    const QImageIOHandler::Transformations ownTransformation = reader.transformation();
    reader.setAutoTransform(true);
    QImage image = reader.read();

    const QString suffix = QFileInfo(path).suffix().toLower();
    if (image.isNull() && (suffix == QLatin1String("heic") || suffix == QLatin1String("heif")))
        image = decodeHeifImage(path);

    // The hint counts only for a portrait picture whose reader reported no transformation, so that
    // one already turned by Qt is not turned again. With landscape_left, 1080 x 1920 makes a
    // quarter turn counter-clockwise into 1920 x 1080.
    if (ownTransformation == QImageIOHandler::TransformationNone && !image.isNull()
        && image.width() < image.height()) {
        const QString hint = normalizedOrientationHint(orientation);
        if (!hint.isEmpty()) {
            QTransform turn;
            turn.rotate(hint == QLatin1String("landscape_left") ? -90 : 90);
            image = image.transformed(turn, Qt::FastTransformation);
        }
    }
    return image;
}

QImage letterboxImage(const QImage& image, const QSize& size)
{
    if (image.isNull() || !size.isValid() || size.isEmpty())
        return QImage();
    QImage canvas(size, QImage::Format_ARGB32_Premultiplied);
    if (canvas.isNull())
        return QImage();
    canvas.fill(Qt::transparent);
    // 4000 x 3000 on a 200 x 200 canvas scales to 200 x 150 and is drawn 25 down, with transparent
    // bands above and below.
    const QImage scaled = image.scaled(size, Qt::KeepAspectRatio, Qt::SmoothTransformation);
    QPainter painter(&canvas);
    painter.drawImage((size.width() - scaled.width()) / 2, (size.height() - scaled.height()) / 2, scaled);
    painter.end();
    return canvas;
}

QImage decodeScaledJpeg(const QString& path, const QSize& target, QSize* decodedSize)
{
    // Reset first, so that every early return leaves an invalid size.
    if (decodedSize)
        *decodedSize = QSize();
    if (!target.isValid() || target.isEmpty())
        return QImage();
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return QImage();
    const QByteArray data = file.readAll();
    if (data.size() < kMinimumJpegBytes)
        return QImage();

    TurboJpegHandle decoder;
    if (!decoder.handle)
        return QImage();
    const auto* bytes = reinterpret_cast<const unsigned char*>(data.constData());
    const auto length = static_cast<unsigned long>(data.size());
    int width = 0;
    int height = 0;
    int subsampling = 0;
    int colorspace = 0;
    if (tjDecompressHeader3(decoder.handle, bytes, length, &width, &height, &subsampling, &colorspace) != 0)
        return QImage();
    if (width < kMinimumJpegSide || height < kMinimumJpegSide)
        return QImage();

    // The smallest factor (the library lists them from 2/1 down to 1/8)
    // whose result still covers the target; 1/1 when none does.
    tjscalingfactor chosen{1, 1};
    int factorCount = 0;
    const tjscalingfactor* factors = tjGetScalingFactors(&factorCount);
    // No break on a match: later factors are smaller, so the last one that covers wins. For 4000 x
    // 3000 and a target of 600 x 400, 1/4 gives 1000 x 750 and is kept, while 1/8 gives 500 x 375
    // and fails.
    for (int i = 0; factors && i < factorCount; ++i) {
        if (scaledSide(width, factors[i]) >= target.width() && scaledSide(height, factors[i]) >= target.height())
            chosen = factors[i];
    }
    // Sizes come from the file's header: computed in 64 bits and held to the
    // image reader's limit, so a corrupt header cannot make us allocate
    // gigabytes.
    const qint64 scaledWidth = scaledSide(width, chosen);
    const qint64 scaledHeight = scaledSide(height, chosen);
    if (!fitsImageAllocationLimit(scaledWidth, scaledHeight))
        return QImage();

    // BGRX in memory is QImage's RGB32 on little-endian machines, which the
    // smooth scaler handles without converting first.
    const bool littleEndian = QSysInfo::ByteOrder == QSysInfo::LittleEndian;
    QImage decoded(int(scaledWidth), int(scaledHeight),
                   littleEndian ? QImage::Format_RGB32 : QImage::Format_RGBX8888);
    if (decoded.isNull())
        return QImage();
    // TurboJPEG derives its factor from the width and height given here, so they must be those of
    // the chosen factor.
    if (tjDecompress2(decoder.handle, bytes, length, decoded.bits(), int(scaledWidth), int(decoded.bytesPerLine()),
                      int(scaledHeight), littleEndian ? TJPF_BGRX : TJPF_RGBX, TJFLAG_FASTDCT)
        != 0)
        return QImage();
    if (decodedSize)
        *decodedSize = decoded.size();
    // Shrinks the rest of the way; as the aspect ratio is kept, one side may end below the target.
    return decoded.scaled(target, Qt::KeepAspectRatio, Qt::SmoothTransformation);
}
