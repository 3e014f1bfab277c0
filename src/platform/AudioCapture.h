#pragma once

#include <QByteArray>
#include <QList>
#include <QMetaType>
#include <QString>

#include <functional>

// The sound-hardware side of microphone capture: the device list entries,
// the sample format codes and the two interfaces through which the capture
// service reaches a device. The service lives above this layer; anything
// that can list, open and watch audio devices implements these.

// One entry of a device list. An empty id stands for the system default.
struct AudioDeviceInfo
{
    QByteArray id;
    QString name;
    bool isDefault = false;
    bool isCapture = true;

    bool operator==(const AudioDeviceInfo& other) const
    {
        return id == other.id && name == other.name && isDefault == other.isDefault && isCapture == other.isCapture;
    }
    bool operator!=(const AudioDeviceInfo& other) const { return !(*this == other); }
};
Q_DECLARE_METATYPE(AudioDeviceInfo)

// Sample format codes shared by every audio component.
enum class SampleFormat : int {
    Unknown = 0,
    U8 = 1,
    S16 = 2,
    S24 = 3,
    S32 = 4,
    F32 = 5,
};

// Bytes per sample of a format code; 0 for unknown and invalid codes.
inline int sampleFormatBytes(int code)
{
    switch (code) {
    case 1: return 1;
    case 2: return 2;
    case 3: return 3;
    case 4: return 4;
    case 5: return 4;
    default: return 0;
    }
}

// What an opened microphone delivers.
struct CaptureFormat
{
    int sampleRate = 0;
    int channels = 0;
    int sampleFormat = 0;
    // The frames the stream's buffer holds as the audio API reports it once
    // the stream runs (0 where it does not say): a sound server may hand a
    // whole buffer over in one block.
    int bufferFrames = 0;
};

class MicrophoneCaptureBackend
{
public:
    // Called on the backend's audio thread with interleaved frames in the
    // opened format (or null for silence) and their number.
    using DataCallback = std::function<void(const void* frames, quint32 frameCount)>;

    virtual ~MicrophoneCaptureBackend() = default;
    virtual QList<AudioDeviceInfo> listDevices(bool capture) = 0;
    // Fills format before the first callback can arrive.
    virtual bool open(const QByteArray& deviceId, CaptureFormat& format, DataCallback callback,
                      QString& errorText) = 0;
    virtual void close() = 0;
    virtual bool usesDeviceMonitor() = 0;
};

// Tells the capture service about device changes (false) and about system
// suspend and resume (true) through the callback it was made with.
class MicrophoneDeviceMonitor
{
public:
    using EventCallback = std::function<void(bool powerEvent)>;

    virtual ~MicrophoneDeviceMonitor() = default;
    // Called once per pass of the capture worker.
    virtual void pump() = 0;
};
