#pragma once

#include "audio/PcmConverter.h"

#include <QByteArray>
#include <QList>

#include <vector>

struct SpeexPreprocessState_;

// Denoises 48 kHz microphone audio for the recogniser in 10 ms frames of
// 480 mono samples with speexdsp's preprocessor, which also estimates the
// probability of speech in each frame. Samples that do not fill a frame
// wait for the next call.
class NoiseSuppressor
{
public:
    static constexpr int kFrameSize = 480;

    NoiseSuppressor();
    ~NoiseSuppressor();
    NoiseSuppressor(const NoiseSuppressor&) = delete;
    NoiseSuppressor& operator=(const NoiseSuppressor&) = delete;

    // 0 when the preprocessor could not be made.
    int frameSize() const { return m_state ? kFrameSize : 0; }
    bool canProcess(const PcmFormat& format) const;
    // 48 kHz mono signed 16-bit of the whole frames now complete.
    QByteArray process(const QByteArray& bytes, const PcmFormat& format);
    void reset();

    const QList<float>& voiceProbabilities() const { return m_probabilities; }
    qsizetype pendingSamples() const { return qsizetype(m_pending.size()); }

private:
    void makeState();

    SpeexPreprocessState_* m_state = nullptr;
    std::vector<float> m_pending;
    QList<float> m_probabilities;
};
