#pragma once

// Shared helpers of the gland analysis tests: the generated test data, raw
// container bytes, a synthetic eyelid picture and a capture of stderr.

#include <QByteArray>
#include <QList>
#include <QPair>
#include <QString>

#include <cstdint>
#include <optional>
#include <vector>

namespace kvtest {

// A file below the build's generated test data (KALVORET_TEST_DATA).
QString dataPath(const QString& relative);
QByteArray readFile(const QString& path);
bool writeFile(const QString& path, const QByteArray& bytes);

// One container entry: its name and payload, and the data length to write
// if it is not the payload's real one.
struct Entry {
    QByteArray name;
    QByteArray payload;
    std::optional<quint64> declaredLength = std::nullopt;
};

// magic, count (entries.size() when negative), then the entries.
QByteArray containerBytes(const QByteArray& magic, const QList<Entry>& entries, qint64 count = -1);

// An infrared-like eyelid picture in red, green, blue: dark surround, a
// bright lid area (lower half of an ellipse) crossed by brighter vertical
// gland stripes.
std::vector<std::uint8_t> lidPicture(int width, int height);

// Collects what is written to file descriptor 2 while it lives.
class StderrCapture {
public:
    StderrCapture();
    ~StderrCapture();
    StderrCapture(const StderrCapture&) = delete;
    StderrCapture& operator=(const StderrCapture&) = delete;

    // Stops capturing (once) and returns everything written.
    QByteArray finish();

private:
    int m_saved = -1;
    int m_file = -1;
    QByteArray m_text;
};

} // namespace kvtest
