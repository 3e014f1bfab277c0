/*
 * Turns a byte stream of one PCM format into another in three steps: decode to float and mix
 * channels, resample by linear interpolation, encode. convert stores mixed frames in m_frames and
 * produce reads them at positions worked out from the running output count, so block boundaries
 * leave no trace in the result. configure has to succeed before convert, and flush closes the
 * stream by producing the frames that were still waiting for a successor. The sample decoder is
 * also used by the noise suppressor.
 */
#include "audio/PcmConverter.h"

#include "platform/AudioCapture.h"

#include <QCoreApplication>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <stdexcept>

namespace {

// The callers wrap their literals in QT_TRANSLATE_NOOP so that the translation tools find them
// under the same context that is looked up here.
[[noreturn]] void fail(const char* text)
{
    throw std::runtime_error(QCoreApplication::translate("PcmConverter", text).toStdString());
}

bool valid(const PcmFormat& format)
{
    return format.sampleRate > 0 && format.channels >= 1 && format.channels <= 32 && format.sampleFormat >= 1
        && format.sampleFormat <= 5;
}

void encodeSample(char* p, int format, float value)
{
    // Integer formats get a finite value in -1..1; NaN and infinity become silence.
    const double x = std::isfinite(value) ? std::clamp(double(value), -1.0, 1.0) : 0.0;
    switch (format) {
    // Unsigned 8-bit has its zero at 128: 0.5 gives 192, and 1.0 would give 256 and is held at
    // 255.
    case 1: p[0] = char(quint8(std::lround(std::clamp(x * 128.0 + 128.0, 0.0, 255.0)))); break;
    case 2: {
        const qint16 v = qint16(std::lround(std::clamp(x * 32768.0, -32768.0, 32767.0)));
        std::memcpy(p, &v, 2);
        break;
    }
    case 3: {
        // The positive limit is one step below full scale, because 1.0 times 8388608 does not fit
        // in signed 24 bits.
        const qint32 v = qint32(std::lround(std::clamp(x * 8388608.0, -8388608.0, 8388607.0)));
        p[0] = char(v & 0xff);
        p[1] = char((v >> 8) & 0xff);
        p[2] = char((v >> 16) & 0xff);
        break;
    }
    case 4: {
        const qint32 v = qint32(std::llround(std::clamp(x * 2147483648.0, -2147483648.0, 2147483647.0)));
        std::memcpy(p, &v, 4);
        break;
    }
    default: {
        const float v = value;
        std::memcpy(p, &v, 4);
        break;
    }
    }
}

}  // namespace

float decodePcmSample(const char* p, int format)
{
    switch (format) {
    case 1: return (float(quint8(p[0])) - 128.0f) / 128.0f;
    case 2: {
        qint16 v;
        std::memcpy(&v, p, 2);
        return float(v) / 32768.0f;
    }
    case 3: {
        // The three bytes go to the top of the 32-bit word so that their sign bit becomes its sign
        // bit. Bytes 00 00 40 give 0x40000000, which divided by 2147483648 is 0.5.
        const qint32 v = qint32(quint32(quint8(p[0])) << 8 | quint32(quint8(p[1])) << 16 | quint32(quint8(p[2])) << 24);
        return float(double(v) / 2147483648.0);
    }
    case 4: {
        qint32 v;
        std::memcpy(&v, p, 4);
        return float(double(v) / 2147483648.0);
    }
    default: {
        float v;
        std::memcpy(&v, p, 4);
        return v;
    }
    }
}


int PcmFormat::bytesPerFrame() const
{
    return sampleFormatBytes(sampleFormat) * std::max(0, int(channels));
}

bool PcmConverter::configure(const PcmFormat& input, const PcmFormat& output)
{
    if (m_configured && input == m_input && output == m_output)
        return true;
    // Resetting before the check means that a refused format leaves the converter unconfigured,
    // not running with the old pair.
    reset();
    if (!valid(input) || !valid(output))
        return false;
    m_input = input;
    m_output = output;
    m_configured = true;
    return true;
}

void PcmConverter::reset()
{
    m_configured = false;
    m_input = PcmFormat{};
    m_output = PcmFormat{};
    m_pending.clear();
    m_inputTotal = 0;
    m_outputTotal = 0;
    m_frames.clear();
    m_baseFrame = 0;
}

QByteArray PcmConverter::convert(const QByteArray& input)
{
    if (!m_configured)
        fail(QT_TRANSLATE_NOOP("PcmConverter", "PCM converter is not configured"));
    // New bytes join what the last call left over, so a frame may be split anywhere between two
    // calls.
    m_pending.append(input);
    const int inFrameBytes = m_input.bytesPerFrame();
    const qint64 frames = m_pending.size() / inFrameBytes;
    if (frames == 0)
        return {};
    const int inBytes = sampleFormatBytes(m_input.sampleFormat);
    const int inChannels = m_input.channels;
    const int outChannels = m_output.channels;
    std::vector<float> samples(static_cast<size_t>(inChannels));
    const char* data = m_pending.constData();
    m_frames.reserve(m_frames.size() + size_t(frames) * size_t(outChannels));
    for (qint64 f = 0; f < frames; ++f) {
        const char* frame = data + f * inFrameBytes;
        for (int c = 0; c < inChannels; ++c)
            samples[size_t(c)] = decodePcmSample(frame + c * inBytes, m_input.sampleFormat);
        // Mixing happens before resampling, so m_frames always has the output's channel count.
        // Stereo 0.5 and -0.1 to mono gives 0.2; six channels to two keeps the first two.
        if (outChannels == inChannels) {
            m_frames.insert(m_frames.end(), samples.begin(), samples.end());
        } else if (outChannels == 1) {
            float sum = 0.0f;
            for (float s : samples)
                sum += s;
            m_frames.push_back(sum / float(inChannels));
        } else if (inChannels == 1) {
            m_frames.insert(m_frames.end(), size_t(outChannels), samples[0]);
        } else {
            // Channels beyond the input's repeat its channels in turn.
            for (int c = 0; c < outChannels; ++c)
                m_frames.push_back(samples[size_t(c % inChannels)]);
        }
    }
    m_pending.remove(0, frames * inFrameBytes);
    m_inputTotal += frames;
    QByteArray out;
    // A negative limit makes produce stop at the first output frame whose input has not arrived
    // yet.
    produce(out, -1);
    return out;
}

QByteArray PcmConverter::flush()
{
    if (!m_configured)
        return {};
    if (!m_pending.isEmpty())
        fail(QT_TRANSLATE_NOOP("PcmConverter", "Incomplete final PCM frame"));
    // For 441 frames from 44100 to 48000 Hz, 480 are expected. convert has made 479, since the
    // last one lies between input frame 440 and the missing 441; it is made here by fading towards
    // silence.
    const qint64 expected = qint64(m_output.sampleRate) * m_inputTotal / m_input.sampleRate;
    QByteArray out;
    if (m_outputTotal < expected)
        produce(out, expected - m_outputTotal);
    return out;
}

void PcmConverter::produce(QByteArray& out, qint64 limit)
{
    const int channels = m_output.channels;
    const int outBytes = sampleFormatBytes(m_output.sampleFormat);
    const qint64 inRate = m_input.sampleRate;
    const qint64 outRate = m_output.sampleRate;
    const qint64 available = m_baseFrame + qint64(m_frames.size()) / channels;
    qint64 produced = 0;
    for (;;) {
        if (limit >= 0 && produced >= limit)
            break;
        // Output frame k sits at input position k * inRate / outRate.
        const qint64 k = m_outputTotal;
        // Positions come from the total count in whole numbers, so no rounding error builds up
        // over a long stream. From 44100 to 48000 Hz, output frame 1 has index 0 and remainder
        // 44100, which makes t 0.91875.
        const qint64 numerator = k * inRate;
        const qint64 index = numerator / outRate;
        const qint64 remainder = numerator % outRate;
        const bool needsNext = remainder != 0;
        // A position exactly on an input frame does not need the following one, so it can be
        // produced as soon as that frame is there.
        if (limit < 0 && (index >= available || (needsNext && index + 1 >= available)))
            break;
        const float t = float(double(remainder) / double(outRate));
        const qsizetype at = out.size();
        out.resize(at + qsizetype(channels) * outBytes);
        for (int c = 0; c < channels; ++c) {
            const auto sampleAt = [&](qint64 frame) -> float {
                // Indexes count from the start of the stream; m_baseFrame converts them to places
                // in m_frames.
                if (frame < m_baseFrame || frame >= available)
                    return 0.0f;
                return m_frames[size_t((frame - m_baseFrame) * channels + c)];
            };
            const float a = sampleAt(index);
            const float value = needsNext ? a + (sampleAt(index + 1) - a) * t : a;
            encodeSample(out.data() + at + qsizetype(c) * outBytes, m_output.sampleFormat, value);
        }
        ++m_outputTotal;
        ++produced;
    }
    // Keep only the frames the next output frame may still read.
    const qint64 nextIndex = m_outputTotal * inRate / outRate;
    // When downsampling, the next position may lie beyond the stored frames. From 48000 to 16000
    // Hz with four frames, outputs 0 and 1 use frames 0 and 3 and the next needs frame 6, so all
    // four are dropped and m_baseFrame becomes 4.
    const qint64 drop = std::clamp<qint64>(nextIndex - m_baseFrame, 0, qint64(m_frames.size()) / channels);
    if (drop > 0) {
        m_frames.erase(m_frames.begin(), m_frames.begin() + drop * channels);
        m_baseFrame += drop;
    }
}
