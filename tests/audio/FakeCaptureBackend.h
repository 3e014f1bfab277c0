/*
 * Lets a test play the part of the sound device: it decides when time passes, which devices exist,
 * whether open succeeds and when audio arrives. The test keeps one shared_ptr to Shared and gives
 * another to the backend, so it can go on steering and inspecting after the backend has been moved
 * into its owner. open() stores the data callback in that state, push() calls it on the thread of
 * the caller, and close() clears it.
 */
#pragma once

#include "platform/AudioCapture.h"

#include <QSemaphore>

#include <atomic>
#include <cstring>
#include <functional>
#include <memory>
#include <mutex>

namespace tessara::test {

// A moved steady clock the capture service reads on any thread.
class SteadyTestClock
{
public:
    qint64 now() const { return m_now.load(); }
    void advance(qint64 ms) { m_now += ms; }
    // The returned function holds a bare pointer to this clock, so the clock must outlive whatever
    // reads it.
    std::function<qint64()> source()
    {
        return [this] { return now(); };
    }

private:
    std::atomic<qint64> m_now{1000000};
};

// A capture backend the test drives: its device lists are set by the
// test, open can refuse or hang, and push() delivers frames as the audio
// thread of a real device would.
class FakeCaptureBackend : public MicrophoneCaptureBackend
{
public:
    struct Shared
    {
        std::mutex mutex;
        QList<AudioDeviceInfo> microphones;
        QList<AudioDeviceInfo> speakers;
        CaptureFormat format{48000, 1, 5};
        bool refuse = false;
        bool hang = false;
        QSemaphore release;
        std::atomic<int> opens{0};
        std::atomic<bool> open{false};
        QByteArray openedId;
        DataCallback callback;

        // The microphones the system lists from now on.
        void setMicrophones(QList<AudioDeviceInfo> list)
        {
            std::lock_guard<std::mutex> lock(mutex);
            microphones = std::move(list);
        }

        void push(const QByteArray& frames)
        {
            // The callback is copied under the lock and called after its release: std::mutex is
            // not recursive, so a callback that led to close() on this thread would deadlock.
            DataCallback cb;
            {
                std::lock_guard<std::mutex> lock(mutex);
                cb = callback;
            }
            // With one channel and 4-byte samples, 1920 bytes count as 480 frames.
            const int bpf = sampleFormatBytes(format.sampleFormat) * format.channels;
            if (cb)
                cb(frames.constData(), quint32(frames.size() / bpf));
        }
    };

    explicit FakeCaptureBackend(std::shared_ptr<Shared> shared) : m_shared(std::move(shared)) {}

    QList<AudioDeviceInfo> listDevices(bool capture) override
    {
        std::lock_guard<std::mutex> lock(m_shared->mutex);
        return capture ? m_shared->microphones : m_shared->speakers;
    }
    bool open(const QByteArray& deviceId, CaptureFormat& format, DataCallback callback, QString& errorText) override
    {
        // Counted before hanging or refusing, so failed attempts are included.
        ++m_shared->opens;
        bool hang = false;
        {
            std::lock_guard<std::mutex> lock(m_shared->mutex);
            hang = m_shared->hang;
        }
        // Waits without the mutex, so the test can still change the state; refuse is read only
        // after waking.
        if (hang)
            m_shared->release.acquire();
        std::lock_guard<std::mutex> lock(m_shared->mutex);
        if (m_shared->refuse) {
            errorText = QStringLiteral("device refused");
            return false;
        }
        format = m_shared->format;
        m_shared->callback = std::move(callback);
        m_shared->openedId = deviceId;
        m_shared->open = true;
        return true;
    }
    void close() override
    {
        std::lock_guard<std::mutex> lock(m_shared->mutex);
        m_shared->callback = nullptr;
        m_shared->open = false;
    }
    bool usesDeviceMonitor() override { return false; }

private:
    std::shared_ptr<Shared> m_shared;
};

inline AudioDeviceInfo microphone(const char* id, const char* name, bool isDefault)
{
    return AudioDeviceInfo{QByteArray(id), QString::fromLatin1(name), isDefault, true};
}

inline AudioDeviceInfo speaker(const char* id, const char* name, bool isDefault)
{
    return AudioDeviceInfo{QByteArray(id), QString::fromLatin1(name), isDefault, false};
}

// frames of 32-bit float mono at a constant value.
inline QByteArray floatFrames(int frames, float value)
{
    QByteArray data(frames * 4, Qt::Uninitialized);
    for (int i = 0; i < frames; ++i)
        std::memcpy(data.data() + i * 4, &value, 4);
    return data;
}

}  // namespace tessara::test
