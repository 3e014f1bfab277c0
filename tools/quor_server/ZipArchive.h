#pragma once

#include <QByteArray>
#include <QList>
#include <QString>

struct zip;

namespace quorserver {

// A ZIP file written entry by entry (libzip); an entry with a password is
// AES-256 encrypted. Nothing is on the disk until close() succeeds.
class ZipWriter
{
public:
    ZipWriter() = default;
    ~ZipWriter();
    ZipWriter(const ZipWriter&) = delete;
    ZipWriter& operator=(const ZipWriter&) = delete;

    bool open(const QString& path, QString* error);
    bool addFile(const QString& name, const QString& sourcePath, const QString& password, QString* error);
    bool addBytes(const QString& name, const QByteArray& bytes, const QString& password, QString* error);
    bool close(QString* error);
    void discard();

private:
    bool encrypt(long long index, const QString& password, QString* error);

    zip* m_zip = nullptr;
    QList<QByteArray> m_buffers;  // kept until close
};

// A ZIP file read entry by entry; the password opens encrypted entries.
class ZipReader
{
public:
    ZipReader() = default;
    ~ZipReader();
    ZipReader(const ZipReader&) = delete;
    ZipReader& operator=(const ZipReader&) = delete;

    bool open(const QString& path, const QString& password, QString* error);
    int count() const;
    QString name(int index) const;
    // The entry's size once unpacked; -1 when the ZIP does not say.
    qint64 size(int index) const;
    // Writes the entry to the target (its folders made as needed), its last
    // bytes flushed. noRoom, when given, tells whether a write failed
    // because the disk is full.
    bool extract(int index, const QString& targetPath, QString* error, bool* noRoom = nullptr);
    // The entry's bytes, for a small entry: false when it cannot be read or
    // holds more than maxBytes.
    bool read(int index, qint64 maxBytes, QByteArray* bytes, QString* error);
    // The index of the entry with this name, or -1.
    int find(const QString& name) const;

private:
    zip* m_zip = nullptr;
};

}  // namespace quorserver
