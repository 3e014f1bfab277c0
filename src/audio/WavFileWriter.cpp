/*
 * Writes a float WAV file in two passes over its header: create puts down a header for zero
 * frames, writeFrames appends samples and counts them, and finish goes back to fill in the real
 * sizes. finish has to run before close, which leaves the header as it stands.
 */
#include "audio/WavFileWriter.h"

#include <QFile>

#include <cstring>
#include <fcntl.h>
#include <unistd.h>

namespace {

// WAV numbers are little-endian; writing byte by byte gives that on any host.
void put16(char* p, quint16 v)
{
    p[0] = char(v & 0xff);
    p[1] = char(v >> 8);
}

void put32(char* p, quint32 v)
{
    for (int i = 0; i < 4; ++i)
        p[i] = char((v >> (8 * i)) & 0xff);
}

// 12 bytes RIFF, 26 fmt, 12 fact and 8 data header make 58; the offsets in writeHeader depend on
// it.
constexpr int kHeaderBytes = 58;  // RIFF, fmt (18), fact, data headers

}  // namespace

bool WavFileWriter::create(const QString& path, int sampleRate, int channels)
{
    close();
    // O_EXCL: an existing file (or a link in its place) is never touched.
    const int fd = ::open(QFile::encodeName(path).constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0644);
    if (fd < 0)
        return false;
    m_file = ::fdopen(fd, "wb");
    if (!m_file) {
        ::close(fd);
        return false;
    }
    m_sampleRate = sampleRate;
    m_channels = channels;
    m_frames = 0;
    return writeHeader();
}

bool WavFileWriter::writeHeader()
{
    const quint64 dataBytes = quint64(m_frames) * quint64(m_channels) * 4;
    char h[kHeaderBytes];
    std::memcpy(h, "RIFF", 4);
    // The RIFF size leaves out its first 8 bytes and is capped at the 32-bit maximum instead of
    // wrapping.
    put32(h + 4, quint32(std::min<quint64>(0xffffffffu, kHeaderBytes - 8 + dataBytes)));
    std::memcpy(h + 8, "WAVE", 4);
    std::memcpy(h + 12, "fmt ", 4);
    put32(h + 16, 18);
    put16(h + 20, 3);  // IEEE float
    put16(h + 22, quint16(m_channels));
    put32(h + 24, quint32(m_sampleRate));
    put32(h + 28, quint32(m_sampleRate * m_channels * 4));
    put16(h + 32, quint16(m_channels * 4));
    put16(h + 34, 32);
    put16(h + 36, 0);
    std::memcpy(h + 38, "fact", 4);
    put32(h + 42, 4);
    put32(h + 46, quint32(m_frames));
    std::memcpy(h + 50, "data", 4);
    put32(h + 54, quint32(std::min<quint64>(0xffffffffu, dataBytes)));
    return std::fwrite(h, 1, sizeof h, m_file) == sizeof h;
}

bool WavFileWriter::writeFrames(const char* data, qint64 frames)
{
    if (!m_file)
        return false;
    const size_t bytes = size_t(frames) * size_t(m_channels) * 4;
    const size_t written = std::fwrite(data, 1, bytes, m_file);
    // After a short write, just the whole frames are counted.
    m_frames += qint64(written / (size_t(m_channels) * 4));
    return written == bytes;
}

bool WavFileWriter::finish()
{
    if (!m_file)
        return false;
    if (std::fseek(m_file, 0, SEEK_SET) != 0 || !writeHeader() || std::fseek(m_file, 0, SEEK_END) != 0)
        return false;
    return std::fflush(m_file) == 0;
}

bool WavFileWriter::close()
{
    if (!m_file)
        return true;
    const bool ok = std::fclose(m_file) == 0;
    // fclose ends the stream even when it fails, so the pointer is dropped either way.
    m_file = nullptr;
    return ok;
}
