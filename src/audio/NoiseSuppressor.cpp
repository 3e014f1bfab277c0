/*
 * Mixes incoming PCM down to mono, collects it in m_pending and runs each complete block of
 * kFrameSize samples through the speex state. process returns the cleaned blocks and leaves one
 * speech probability for each in m_probabilities, replacing those of the call before. Everything
 * depends on m_state, so canProcess tells callers beforehand whether a format will be taken.
 */
#include "audio/NoiseSuppressor.h"

#include "audio/PcmConverter.h"
#include "platform/AudioCapture.h"

#include <speex/speex_preprocess.h>

#include <algorithm>
#include <cmath>
#include <cstring>


NoiseSuppressor::NoiseSuppressor()
{
    makeState();
}

NoiseSuppressor::~NoiseSuppressor()
{
    if (m_state)
        speex_preprocess_state_destroy(m_state);
}

void NoiseSuppressor::makeState()
{
    // reset comes here with a live state, which has to be freed before the pointer is overwritten.
    if (m_state)
        speex_preprocess_state_destroy(m_state);
    m_state = speex_preprocess_state_init(kFrameSize, 48000);
    if (!m_state)
        return;
    // The speech probability is estimated with every frame; the
    // preprocessor's own voice detector is not needed for it.
    int on = 1;
    speex_preprocess_ctl(m_state, SPEEX_PREPROCESS_SET_DENOISE, &on);
}

bool NoiseSuppressor::canProcess(const PcmFormat& format) const
{
    return m_state && frameSize() > 0 && format.sampleRate == 48000 && format.channels >= 1
        && format.channels <= 32 && format.sampleFormat >= 1 && format.sampleFormat <= 5;
}

QByteArray NoiseSuppressor::process(const QByteArray& bytes, const PcmFormat& format)
{
    m_probabilities.clear();
    const int bytesPerSample = sampleFormatBytes(format.sampleFormat);
    const int frameBytes = bytesPerSample * format.channels;
    // A refused call leaves m_pending as it was. The zero test on frameBytes must come before the
    // modulo, which would otherwise divide by zero.
    if (!canProcess(format) || bytes.isEmpty() || frameBytes <= 0 || bytes.size() % frameBytes != 0)
        return {};
    const qsizetype frames = bytes.size() / frameBytes;
    for (qsizetype f = 0; f < frames; ++f) {
        const char* frame = bytes.constData() + f * frameBytes;
        double sum = 0.0;
        for (int c = 0; c < format.channels; ++c)
            sum += decodePcmSample(frame + c * bytesPerSample, format.sampleFormat);
        const double mean = sum / format.channels;
        // A NaN or infinite sample becomes silence here instead of reaching speex. A mean of 0.5
        // is stored as 16384.
        m_pending.push_back(std::isfinite(mean) ? float(std::clamp(mean, -1.0, 1.0) * 32768.0) : 0.0f);
    }
    // With 1000 samples pending, two blocks are processed and 40 samples stay.
    const size_t whole = m_pending.size() / kFrameSize;
    if (whole == 0)
        return {};
    QByteArray out(qsizetype(whole * kFrameSize * 2), Qt::Uninitialized);
    spx_int16_t buffer[kFrameSize];
    for (size_t n = 0; n < whole; ++n) {
        for (int i = 0; i < kFrameSize; ++i) {
            const float v = m_pending[n * kFrameSize + size_t(i)];
            // A full-scale mean of 1.0 was stored as 32768, one more than 16 bits hold, so it is
            // cut to 32767.
            buffer[i] = spx_int16_t(std::clamp(v, -32768.0f, 32767.0f));
        }
        // Works in place: buffer holds the denoised samples afterwards.
        speex_preprocess_run(m_state, buffer);
        int probability = 0;
        speex_preprocess_ctl(m_state, SPEEX_PREPROCESS_GET_PROB, &probability);
        // speex reports a percentage, so 87 becomes 0.87.
        m_probabilities.append(std::clamp(float(probability) / 100.0f, 0.0f, 1.0f));
        std::memcpy(out.data() + qsizetype(n * kFrameSize * 2), buffer, sizeof buffer);
    }
    m_pending.erase(m_pending.begin(), m_pending.begin() + qsizetype(whole * kFrameSize));
    return out;
}

void NoiseSuppressor::reset()
{
    m_pending.clear();
    m_probabilities.clear();
    // A fresh state also forgets the noise estimate learnt from the earlier audio.
    makeState();
}
