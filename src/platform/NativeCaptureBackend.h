#pragma once

#include "platform/AudioCapture.h"

#include <QAudioDevice>

#include <memory>

class QThread;

// Microphone capture over Qt Multimedia (PulseAudio on Linux). The capture
// stream lives on a thread of its own with an event loop, which plays the
// part of an audio library's callback thread: every block read from the
// stream goes straight to the data callback.
//
// Device ids are "pulse:" followed by the Base64 text of the system's device
// id, so the same device always yields the same id and the id survives the
// settings file as text.
class NativeCaptureBackend : public MicrophoneCaptureBackend
{
public:
    NativeCaptureBackend();
    ~NativeCaptureBackend() override;

    QList<AudioDeviceInfo> listDevices(bool capture) override;
    bool open(const QByteArray& deviceId, CaptureFormat& format, DataCallback callback,
              QString& errorText) override;
    void close() override;
    bool usesDeviceMonitor() override { return true; }

    static QByteArray makeDeviceId(const QAudioDevice& device);
    // The output device with this id; a null device when none matches. An
    // empty id gives the system's default output.
    static QAudioDevice findOutputDevice(const QByteArray& deviceId);

    // Device changes come from QMediaDevices, suspend and resume from
    // logind's PrepareForSleep on the system bus. Both arrive on a thread
    // of the monitor's own, so pump has nothing to deliver.
    class Monitor : public MicrophoneDeviceMonitor
    {
    public:
        explicit Monitor(EventCallback callback);
        ~Monitor() override;
        void pump() override {}

        // True once the system bus subscription is in place.
        bool watchesPowerEvents() const;

    private:
        struct Impl;
        std::unique_ptr<Impl> d;
    };

private:
    struct Stream;
    std::unique_ptr<Stream> m_stream;
};
