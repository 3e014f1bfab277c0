#pragma once

#include <QImage>

struct AVFrame;
struct SwsContext;

namespace media {

// Converts decoded frames into RGB32 images, optionally scaled. Keeps its
// scaler between calls; one converter per thread.
class FrameConverter
{
public:
    FrameConverter() = default;
    ~FrameConverter();
    FrameConverter(const FrameConverter&) = delete;
    FrameConverter& operator=(const FrameConverter&) = delete;

    // width or height 0 keeps the frame's own size on that side.
    QImage convert(const AVFrame* frame, int width = 0, int height = 0);

private:
    SwsContext* m_sws = nullptr;
};

} // namespace media
