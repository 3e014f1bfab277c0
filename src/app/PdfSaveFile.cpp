#include "app/PdfSaveFile.h"

#include <QFile>
#include <QFileInfo>
#include <QPdfWriter>
#include <QSaveFile>

namespace {

// Hands the PDF engine's writes on to the file and remembers any that did
// not go through whole. The engine's own stream gives up silently after a
// short write (a full disk takes part of a block), so the file's error
// state alone does not tell that the PDF was cut short.
class CheckedOutput : public QIODevice
{
public:
    explicit CheckedOutput(QFileDevice& file) : m_file(file) { open(QIODevice::WriteOnly); }

    bool failed() const { return m_failed; }

protected:
    qint64 readData(char*, qint64) override { return -1; }

    qint64 writeData(const char* data, qint64 length) override
    {
        if (m_failed)
            return -1;
        const qint64 written = m_file.write(data, length);
        if (written != length)
            m_failed = true;
        return written;
    }

private:
    QFileDevice& m_file;
    bool m_failed = false;
};

// The pages painted onto the file; false when painting failed or any
// write, including the last buffered block, did not go through.
bool paintOnto(QFileDevice& file, const std::function<bool(QPdfWriter&)>& paint)
{
    CheckedOutput output(file);
    bool painted = false;
    {
        QPdfWriter writer(&output);
        painted = paint(writer);
    }
    return painted && !output.failed() && file.flush() && file.error() == QFileDevice::NoError;
}

}  // namespace

bool savePdfFile(const QString& path, const std::function<bool(QPdfWriter&)>& paint)
{
    if (path.isEmpty() || !paint)
        return false;
    const QFileInfo existing(path);
    if (existing.exists() && !existing.isFile()) {
        QFile device(path);
        return device.open(QIODevice::WriteOnly) && paintOnto(device, paint);
    }
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        return false;
    // commit() fails only for errors seen while writing; whatever
    // paintOnto found wrong is reason enough to drop the file.
    if (!paintOnto(file, paint)) {
        file.cancelWriting();
        return false;
    }
    return file.commit();
}
