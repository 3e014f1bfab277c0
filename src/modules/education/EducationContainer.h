#pragma once

#include <QByteArray>
#include <QFile>
#include <QIODevice>
#include <QString>
#include <QtGlobal>

// Covers and contents rest on disk only inside a container: "PE01", the
// SHA-256 digest of the plain payload, then the payload scrambled with a fixed
// 32-byte key (byte p of the payload with key byte p mod 32). There is no
// length field: the payload is everything after the 36-byte header.
inline constexpr qint64 kEducationContainerHeaderSize = 36;

// The same call scrambles and unscrambles; the input starts at position 0.
QByteArray scrambleEducationBytes(const QByteArray& bytes);
// In place, for a slice whose first byte sits at payload position `position`.
// Nothing happens for a null pointer, a count below 1 or a negative position.
void scrambleEducationRange(char* data, qint32 count, qint64 position);
QByteArray packEducationContainer(const QByteArray& plain);
// Empty when too short, without the code or with a digest that does not match.
QByteArray unpackEducationContainer(const QByteArray& container);
bool isEducationContainer(const QByteArray& bytes);
// unpackEducationContainer of a whole file, read slice by slice straight
// into the result; empty when the file cannot be read or is not valid.
QByteArray readEducationContainerFile(const QString& path);

// Read-only random access over a container file that unscrambles what each
// read returns, so a cached video streams without being unpacked in memory.
// The digest is not checked here: the store verifies the whole container
// before playback builds a device.
class EducationDecryptingDevice : public QIODevice
{
    Q_OBJECT
public:
    EducationDecryptingDevice(const QString& containerPath, QObject* parent = nullptr);
    ~EducationDecryptingDevice() override;

    bool openContainer();

    qint64 size() const override;
    bool seek(qint64 position) override;

protected:
    qint64 readData(char* data, qint64 maxSize) override;
    qint64 writeData(const char* data, qint64 maxSize) override;

private:
    QFile m_file;
    qint64 m_payloadSize = 0;
};
