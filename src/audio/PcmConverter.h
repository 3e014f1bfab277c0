#pragma once

#include <QByteArray>

#include <vector>

// Sample rate, channel count and SampleFormat code of a PCM stream.
struct PcmFormat
{
    qint32 sampleRate = 0;
    qint32 channels = 0;
    qint32 sampleFormat = 0;

    int bytesPerFrame() const;
    bool operator==(const PcmFormat& other) const
    {
        return sampleRate == other.sampleRate && channels == other.channels && sampleFormat == other.sampleFormat;
    }
    bool operator!=(const PcmFormat& other) const { return !(*this == other); }
};

// One sample of the given format (1 unsigned 8-bit, 2 signed 16-bit, 3
// signed 24-bit, 4 signed 32-bit, 5 float, all little-endian) as a float
// in -1..1.
float decodePcmSample(const char* p, int format);

// Streaming conversion of interleaved PCM from one format to another:
// sample format, channel mixing (average down to mono, copy up from mono)
// and a linear resampler. Partial frames wait for the rest of their bytes;
// flush drains the resampler at the end of a stream so that the output
// holds exactly output rate x input frames / input rate frames. One
// converter serves one stream on one thread; failures are thrown as
// std::runtime_error with a translated text.
class PcmConverter
{
public:
    PcmConverter() = default;
    ~PcmConverter() { reset(); }

    // False for an invalid format; the same two formats again keep the
    // stream as it is.
    bool configure(const PcmFormat& input, const PcmFormat& output);
    QByteArray convert(const QByteArray& input);
    QByteArray flush();
    void reset();

    bool isConfigured() const { return m_configured; }
    PcmFormat inputFormat() const { return m_input; }
    PcmFormat outputFormat() const { return m_output; }
    qint64 inputFrames() const { return m_inputTotal; }
    qint64 outputFrames() const { return m_outputTotal; }
    qsizetype pendingBytes() const { return m_pending.size(); }

private:
    // Appends output frames while the resampler has what it needs; with
    // limit >= 0 at most that many, reading past the input as silence.
    void produce(QByteArray& out, qint64 limit);

    bool m_configured = false;
    PcmFormat m_input;
    PcmFormat m_output;
    QByteArray m_pending;
    qint64 m_inputTotal = 0;
    qint64 m_outputTotal = 0;
    // Mixed input frames (output channel count) from m_baseFrame on.
    std::vector<float> m_frames;
    qint64 m_baseFrame = 0;
};
