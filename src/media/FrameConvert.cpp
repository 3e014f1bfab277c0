/*
 * Scales and converts decoded video frames through one cached libswscale context, returning a null
 * image on failure.
 */
#include "media/FrameConvert.h"

extern "C" {
#include <libavutil/frame.h>
#include <libswscale/swscale.h>
}

namespace media {

FrameConverter::~FrameConverter()
{
    sws_freeContext(m_sws);
}

QImage FrameConverter::convert(const AVFrame* frame, int width, int height)
{
    if (!frame || frame->width <= 0 || frame->height <= 0)
        return {};
    // Each side falls back alone: 1920x1080 with width 960 and height 0 gives 960x1080.
    const int w = width > 0 ? width : frame->width;
    const int h = height > 0 ? height : frame->height;
    // Reuses the context while sizes and format match; otherwise the old one is freed and
    // replaced, so the result must be stored back.
    m_sws = sws_getCachedContext(m_sws, frame->width, frame->height, AVPixelFormat(frame->format), w, h,
                                 AV_PIX_FMT_BGRA, SWS_BILINEAR, nullptr, nullptr, nullptr);
    if (!m_sws)
        return {};
    QImage image(w, h, QImage::Format_RGB32);
    if (image.isNull())
        return {};
    uint8_t* dst[4] = {image.bits(), nullptr, nullptr, nullptr};
    int dstStride[4] = {int(image.bytesPerLine()), 0, 0, 0};
    if (sws_scale(m_sws, frame->data, frame->linesize, 0, frame->height, dst, dstStride) <= 0)
        return {};
    return image;
}

} // namespace media
