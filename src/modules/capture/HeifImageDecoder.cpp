/*
 * Reads a HEIF file into a QImage through a chain of libheif objects: context, primary image
 * handle, decoded image, then a row copy into Qt's memory. Each object goes into a unique_ptr once
 * its call has succeeded, so an early return frees what was acquired, in reverse order.
 */
#include "modules/capture/HeifImageDecoder.h"

#include "modules/capture/MediaImageDecode.h"

#include <QFile>

#include <libheif/heif.h>

#include <memory>

namespace {

struct ContextDeleter
{
    void operator()(heif_context* context) const { heif_context_free(context); }
};
struct HandleDeleter
{
    void operator()(heif_image_handle* handle) const { heif_image_handle_release(handle); }
};
struct ImageDeleter
{
    void operator()(heif_image* image) const { heif_image_release(image); }
};

}  // namespace

QImage decodeHeifImage(const QString& path)
{
    const QByteArray encodedPath = QFile::encodeName(path);
    std::unique_ptr<heif_context, ContextDeleter> context(heif_context_alloc());
    if (!context)
        return QImage();
    if (heif_context_read_from_file(context.get(), encodedPath.constData(), nullptr).code != heif_error_Ok)
        return QImage();

    heif_image_handle* rawHandle = nullptr;
    if (heif_context_get_primary_image_handle(context.get(), &rawHandle).code != heif_error_Ok || !rawHandle)
        return QImage();
    std::unique_ptr<heif_image_handle, HandleDeleter> handle(rawHandle);

    // The header's size is only a claim; check it before anything of that
    // size is allocated.
    const int width = heif_image_handle_get_width(handle.get());
    const int height = heif_image_handle_get_height(handle.get());
    if (width <= 0 || height <= 0 || !fitsImageAllocationLimit(width, height))
        return QImage();

    // Null decoding options keep libheif's defaults, which apply the file's rotation and
    // mirroring. The requested layout is four bytes a pixel, which the copy below relies on.
    heif_image* rawImage = nullptr;
    if (heif_decode_image(handle.get(), &rawImage, heif_colorspace_RGB, heif_chroma_interleaved_RGBA, nullptr).code
            != heif_error_Ok
        || !rawImage)
        return QImage();
    std::unique_ptr<heif_image, ImageDeleter> image(rawImage);

    // Sizes are taken again from the decoded image, as the buffer and the copy must match it and
    // not the header's claim.
    const int imageWidth = heif_image_get_width(image.get(), heif_channel_interleaved);
    const int imageHeight = heif_image_get_height(image.get(), heif_channel_interleaved);
    int stride = 0;
    const uint8_t* plane = heif_image_get_plane_readonly(image.get(), heif_channel_interleaved, &stride);
    if (!plane || imageWidth <= 0 || imageHeight <= 0 || stride < imageWidth * 4
        || !fitsImageAllocationLimit(imageWidth, imageHeight))
        return QImage();

    QImage rgba(imageWidth, imageHeight, QImage::Format_RGBA8888);
    if (rgba.isNull())
        return QImage();
    // Rows may carry padding: 10 pixels need 40 bytes but the stride may be 48, so each row is
    // copied alone.
    for (int y = 0; y < imageHeight; ++y)
        memcpy(rgba.scanLine(y), plane + qsizetype(y) * stride, size_t(imageWidth) * 4);
    return rgba.convertToFormat(QImage::Format_ARGB32);
}
