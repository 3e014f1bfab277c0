/*
 * Builds the inputs of the gland analysis tests and captures what is printed to stderr.
 * containerBytes() writes a container field by field and lets the caller state a false count or
 * data length, so broken files come from the same code as good ones. lidPicture() depends on the
 * size alone, so equal sizes give equal pixels. StderrCapture points descriptor 2 at a temporary
 * file until finish() or the destructor puts the old one back.
 */
#include "KalvoretTestSupport.h"

#include <QFile>
#include <QtEndian>

#include <cmath>
#include <cstdio>
#include <cstdlib>

#include <unistd.h>

namespace kvtest {

QString dataPath(const QString& relative)
{
    return QString::fromLocal8Bit(qgetenv("KALVORET_TEST_DATA")) + QLatin1Char('/') + relative;
}

// A file that cannot be opened gives an empty array, just like an empty file, so callers that need
// the content must check for that.
QByteArray readFile(const QString& path)
{
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        return {};
    return f.readAll();
}

bool writeFile(const QString& path, const QByteArray& bytes)
{
    QFile f(path);
    return f.open(QIODevice::WriteOnly | QIODevice::Truncate) && f.write(bytes) == bytes.size();
}

namespace {

template<typename T>
void appendLittleEndian(QByteArray& out, T value)
{
    char bytes[sizeof(T)];
    qToLittleEndian(value, bytes);
    out.append(bytes, sizeof(T));
}

} // namespace

QByteArray containerBytes(const QByteArray& magic, const QList<Entry>& entries, qint64 count)
{
    QByteArray out = magic;
    appendLittleEndian<quint32>(out, quint32(count < 0 ? entries.size() : count));
    for (const Entry& e : entries) {
        appendLittleEndian<quint16>(out, quint16(e.name.size()));
        out += e.name;
        appendLittleEndian<quint64>(out, e.declaredLength.value_or(quint64(e.payload.size())));
        out += e.payload;
    }
    return out;
}

std::vector<std::uint8_t> lidPicture(int width, int height)
{
    std::vector<std::uint8_t> pixels(std::size_t(width) * height * 3);
    const double cx = width / 2.0;
    const double cy = height * 0.3;
    const double rx = width * 0.4;
    const double ry = height * 0.55;
    // A width of 640 gives stripes of 20 pixels; below 256 the minimum of 8 applies.
    const int stripe = std::max(8, width / 32);
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            const double dx = (x - cx) / rx;
            const double dy = (y - cy) / ry;
            const bool lid = y > cy && dx * dx + dy * dy < 1.0;
            const bool gland = lid && (x / stripe) % 2 == 1 && y < cy + ry * 0.8;
            std::uint8_t* p = &pixels[(std::size_t(y) * width + x) * 3];
            const std::uint8_t v = gland ? 235 : lid ? 150 : 35;
            p[0] = v;
            p[1] = std::uint8_t(v * 0.9);
            p[2] = std::uint8_t(v * 0.8);
        }
    }
    return pixels;
}

StderrCapture::StderrCapture()
{
    // Text buffered before the capture must go to the old stderr, not into the file.
    std::fflush(stderr);
    char name[] = "/tmp/kalvoret-stderr-XXXXXX";
    m_file = mkstemp(name);
    if (m_file < 0)
        return;
    // The file has no name from here on but lives until its descriptor is closed, so nothing is
    // left behind.
    unlink(name);
    m_saved = dup(STDERR_FILENO);
    dup2(m_file, STDERR_FILENO);
}

StderrCapture::~StderrCapture()
{
    finish();
}

QByteArray StderrCapture::finish()
{
    // m_saved is also the flag for a running capture: after a first finish() or a failed mkstemp()
    // the stored text is returned.
    if (m_saved < 0)
        return m_text;
    std::fflush(stderr);
    dup2(m_saved, STDERR_FILENO);
    close(m_saved);
    m_saved = -1;
    const off_t size = lseek(m_file, 0, SEEK_END);
    if (size > 0) {
        m_text.resize(size);
        // Reads from offset 0 explicitly, because the lseek() above left the file position at the
        // end.
        if (pread(m_file, m_text.data(), size_t(size), 0) != size)
            m_text.clear();
    }
    close(m_file);
    m_file = -1;
    return m_text;
}

} // namespace kvtest
