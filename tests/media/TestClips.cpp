/*
 * Encodes short H.264 clips whose pictures carry their own index, and reads that index back from a
 * picture a player has shown. Writing runs picture by picture: paint, send to the encoder, drain
 * its packets into the muxer, then add sound up to the same moment. Reading samples the points
 * that painting filled, so both sides must keep the same bit count, bit order and stripe height. A
 * failure while encoding clears one flag that skips the remaining encoding steps, and the cleanup
 * at the end still runs.
 */
#include "TestClips.h"

#include <QFile>

#include <cmath>

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
#include <libavutil/channel_layout.h>
#include <libavutil/log.h>
#include <libavutil/opt.h>
}

namespace mediatest {

namespace {

// Twelve bits tell indices 0 to 4095 apart; picture 4096 would read back as 0.
constexpr int kBits = 12;

// The error pointer is optional, so callers may pass null and look at the return value alone.
void fail(QString* error, const QString& text)
{
    if (error)
        *error = text;
}

// Expects a writable YUV420P frame of the format's size. Rows are addressed through linesize,
// because the buffer may pad each row beyond the picture's width.
void paintFrame(AVFrame* frame, int index, const ClipFormat& format)
{
    const int stripe = format.height / 4;
    for (int y = 0; y < format.height; ++y) {
        uint8_t* row = frame->data[0] + y * frame->linesize[0];
        for (int x = 0; x < format.width; ++x) {
            if (y < stripe) {
                // The highest bit is leftmost. With a width of 320, columns 0 to 26 give bit 11
                // and columns 294 to 319 give bit 0.
                const int bit = kBits - 1 - x * kBits / format.width;
                // 235 and 16 are white and black in limited-range video luma.
                row[x] = ((index >> bit) & 1) ? 235 : 16;
            } else {
                // Values stay between 16 and 215 and move by 4 with each picture, so neighbouring
                // pictures differ below the stripe too.
                row[x] = uint8_t(16 + ((x + y + index * 4) % 200));
            }
        }
    }
    // The chroma planes have half the size in both directions, and 128 is neutral, so the picture
    // is pure grey.
    for (int y = 0; y < format.height / 2; ++y) {
        memset(frame->data[1] + y * frame->linesize[1], 128, format.width / 2);
        memset(frame->data[2] + y * frame->linesize[2], 128, format.width / 2);
    }
}

// Writes out the packets the encoder has ready. EAGAIN means it wants another frame and EOF that a
// flush is finished, so both count as success. Video and sound share this path and the one packet.
bool drain(AVCodecContext* codec, AVFormatContext* out, AVStream* stream, AVPacket* packet)
{
    for (;;) {
        const int rc = avcodec_receive_packet(codec, packet);
        if (rc == AVERROR(EAGAIN) || rc == AVERROR_EOF)
            return true;
        if (rc < 0)
            return false;
        // Without a duration the last picture would fall outside the
        // track's edit list.
        if (packet->duration <= 0 && codec->codec_type == AVMEDIA_TYPE_VIDEO)
            packet->duration = 1;
        // The stream's time base is read here because writing the header may have changed it. If
        // the muxer chose 1/12800, picture 1 at 1/25 becomes timestamp 512.
        av_packet_rescale_ts(packet, codec->time_base, stream->time_base);
        packet->stream_index = stream->index;
        // The muxer takes over the packet's reference and leaves the packet blank, so it can be
        // reused without an unref.
        if (av_interleaved_write_frame(out, packet) < 0)
            return false;
    }
}

} // namespace

bool writeClip(const QString& path, const ClipFormat& format, QString* error)
{
    // The encoders' statistics would fill the test output.
    av_log_set_level(AV_LOG_ERROR);
    const QByteArray file = QFile::encodeName(path);
    AVFormatContext* out = nullptr;
    if (avformat_alloc_output_context2(&out, nullptr, format.container, file.constData()) < 0) {
        fail(error, "no such muxer");
        return false;
    }
    // The private options below are libx264's. Their results are not checked, so another H.264
    // encoder that lacks one goes on without it.
    const AVCodec* videoCodec = avcodec_find_encoder_by_name("libx264");
    if (!videoCodec)
        videoCodec = avcodec_find_encoder(AV_CODEC_ID_H264);
    if (!videoCodec) {
        fail(error, "no H.264 encoder");
        avformat_free_context(out);
        return false;
    }
    AVCodecContext* video = avcodec_alloc_context3(videoCodec);
    video->width = format.width;
    video->height = format.height;
    video->pix_fmt = AV_PIX_FMT_YUV420P;
    video->time_base = AVRational{1, format.fps};
    video->framerate = AVRational{format.fps, 1};
    video->gop_size = format.keyInterval;
    // Without B-frames the packets leave in the order the pictures went in.
    video->max_b_frames = 0;
    // Containers such as MP4 keep the parameter sets in their header. The flag has to be set
    // before the encoder opens.
    if (out->oformat->flags & AVFMT_GLOBALHEADER)
        video->flags |= AV_CODEC_FLAG_GLOBAL_HEADER;
    av_opt_set(video->priv_data, "preset", "ultrafast", 0);
    av_opt_set(video->priv_data, "tune", "zerolatency", 0);
    // Scene cuts would add key frames of their own; without them they follow keyInterval.
    av_opt_set(video->priv_data, "x264-params", "scenecut=0", 0);
    av_opt_set_int(video->priv_data, "crf", 18, 0);
    if (format.singleSlice)
        video->thread_count = 1;
    bool ok = avcodec_open2(video, videoCodec, nullptr) >= 0;
    AVStream* videoStream = ok ? avformat_new_stream(out, nullptr) : nullptr;
    if (videoStream) {
        // Copied after the open, since the encoder fills in its extradata there.
        avcodec_parameters_from_context(videoStream->codecpar, video);
        videoStream->time_base = video->time_base;
    }

    AVCodecContext* audio = nullptr;
    AVStream* audioStream = nullptr;
    if (ok && format.withSound) {
        const AVCodec* audioCodec = avcodec_find_encoder(AV_CODEC_ID_AAC);
        audio = audioCodec ? avcodec_alloc_context3(audioCodec) : nullptr;
        if (audio) {
            audio->sample_rate = 48000;
            audio->sample_fmt = AV_SAMPLE_FMT_FLTP;
            av_channel_layout_default(&audio->ch_layout, 2);
            audio->bit_rate = 96000;
            audio->time_base = AVRational{1, 48000};
            audio->flags |= AV_CODEC_FLAG_GLOBAL_HEADER;
            ok = avcodec_open2(audio, audioCodec, nullptr) >= 0;
            audioStream = ok ? avformat_new_stream(out, nullptr) : nullptr;
            if (audioStream) {
                avcodec_parameters_from_context(audioStream->codecpar, audio);
                audioStream->time_base = audio->time_base;
            }
        }
        ok = ok && audioStream;
    }
    // The header comes after both streams exist, because the muxer fixes its tracks at that point.
    ok = ok && videoStream && avio_open(&out->pb, file.constData(), AVIO_FLAG_WRITE) >= 0
        && avformat_write_header(out, nullptr) >= 0;

    AVPacket* packet = av_packet_alloc();
    AVFrame* frame = av_frame_alloc();
    if (ok) {
        frame->format = AV_PIX_FMT_YUV420P;
        frame->width = format.width;
        frame->height = format.height;
        ok = av_frame_get_buffer(frame, 0) >= 0;
    }
    AVFrame* sound = nullptr;
    int64_t samplesWritten = 0;
    for (int i = 0; ok && i < format.frames; ++i) {
        // The encoder may still hold the previous picture's buffer; this gives the frame its own
        // copy before painting over it.
        ok = av_frame_make_writable(frame) >= 0;
        paintFrame(frame, i, format);
        frame->pts = i;
        ok = ok && avcodec_send_frame(video, frame) >= 0 && drain(video, out, videoStream, packet);
        // Sound up to the end of this picture.
        const int64_t soundUntil = int64_t(i + 1) * 48000 / format.fps;
        // Sound goes out in whole encoder frames. At 25 fps a picture lasts 1920 samples, so with
        // 1024-sample frames one is sent after picture 0 and two more after picture 1, where the
        // limit is 3840.
        while (ok && audio && samplesWritten + audio->frame_size <= soundUntil) {
            if (!sound) {
                sound = av_frame_alloc();
                sound->format = audio->sample_fmt;
                sound->nb_samples = audio->frame_size;
                av_channel_layout_copy(&sound->ch_layout, &audio->ch_layout);
                sound->sample_rate = 48000;
                ok = av_frame_get_buffer(sound, 0) >= 0;
            }
            ok = ok && av_frame_make_writable(sound) >= 0;
            for (int c = 0; ok && c < 2; ++c) {
                auto* samples = reinterpret_cast<float*>(sound->data[c]);
                // The phase runs on from samplesWritten, so the 440 Hz tone has no jump between
                // frames.
                for (int s = 0; s < audio->frame_size; ++s)
                    samples[s] = float(0.2 * std::sin(2 * M_PI * 440.0 * double(samplesWritten + s) / 48000.0));
            }
            sound->pts = samplesWritten;
            samplesWritten += audio->frame_size;
            ok = ok && avcodec_send_frame(audio, sound) >= 0 && drain(audio, out, audioStream, packet);
        }
    }
    if (ok) {
        // A null frame starts the flush. The trailer must follow the last packet, as MP4 writes
        // its index there.
        ok = avcodec_send_frame(video, nullptr) >= 0 && drain(video, out, videoStream, packet);
        if (audio)
            ok = ok && avcodec_send_frame(audio, nullptr) >= 0 && drain(audio, out, audioStream, packet);
        ok = ok && av_write_trailer(out) >= 0;
    }
    if (!ok)
        fail(error, "encoding failed");
    av_frame_free(&frame);
    av_frame_free(&sound);
    av_packet_free(&packet);
    avcodec_free_context(&video);
    avcodec_free_context(&audio);
    // pb is still null when the file was not opened. It is closed before the context that points
    // to it is freed.
    if (out->pb)
        avio_closep(&out->pb);
    avformat_free_context(out);
    return ok;
}

int frameNumberOf(const QImage& picture)
{
    if (picture.isNull())
        return -1;
    const QImage image = picture.convertToFormat(QImage::Format_RGB32);
    // An eighth of the height is the middle of the top quarter, away from its blurred edge: row 30
    // of 240.
    const int y = image.height() / 8;
    int value = 0;
    for (int b = 0; b < kBits; ++b) {
        // The middle of block b, relative to the width, so scaling does not matter. At 320 wide,
        // block 0 is read at column 13 and block 11 at column 306.
        const int x = (2 * b + 1) * image.width() / (2 * kBits);
        const int level = qGray(image.pixel(x, y));
        if (level > 90 && level < 160)
            return -1; // neither black nor white: not one of our pictures
        // Bits arrive highest first: the last three blocks black, white, black add 010, which is
        // 2.
        value = (value << 1) | (level >= 128 ? 1 : 0);
    }
    return value;
}

// Compares every third pixel of every third row with the top left one, so a detail one or two
// pixels wide can go unseen. A null picture counts as uniform.
bool isNonUniform(const QImage& picture)
{
    if (picture.isNull())
        return false;
    const QImage image = picture.convertToFormat(QImage::Format_RGB32);
    const QRgb first = image.pixel(0, 0);
    for (int y = 0; y < image.height(); y += 3)
        for (int x = 0; x < image.width(); x += 3)
            if (image.pixel(x, y) != first)
                return true;
    return false;
}

} // namespace mediatest
