#pragma once

#include <QString>

#include <cstdio>

// Writes 32-bit IEEE float PCM into a new WAV file. The file is created
// only if it does not exist yet; the header's sizes are completed at close.
class WavFileWriter
{
public:
    WavFileWriter() = default;
    ~WavFileWriter() { close(); }
    WavFileWriter(const WavFileWriter&) = delete;
    WavFileWriter& operator=(const WavFileWriter&) = delete;

    // False when the path exists already or cannot be created.
    bool create(const QString& path, int sampleRate, int channels);
    // False on a short or failed write.
    bool writeFrames(const char* data, qint64 frames);
    // Completes the header and flushes; false when either fails.
    bool finish();
    // Closes the file (after finish).
    bool close();

    bool isOpen() const { return m_file != nullptr; }
    qint64 framesWritten() const { return m_frames; }

private:
    bool writeHeader();

    std::FILE* m_file = nullptr;
    int m_sampleRate = 0;
    int m_channels = 0;
    qint64 m_frames = 0;
};
