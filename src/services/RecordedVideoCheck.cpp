#include "services/RecordedVideoCheck.h"

#include <QFile>
#include <QtEndian>

bool isFinishedRecording(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return false;
    const qint64 end = file.size();
    qint64 at = 0;
    bool hasType = false;
    bool hasIndex = false;
    while (at < end) {
        if (end - at < 8 || !file.seek(at))
            return false;
        uchar header[16];
        if (file.read(reinterpret_cast<char*>(header), 8) != 8)
            return false;
        quint64 size = qFromBigEndian<quint32>(header);
        const QByteArray type(reinterpret_cast<const char*>(header + 4), 4);
        if (size == 1) {
            if (file.read(reinterpret_cast<char*>(header + 8), 8) != 8)
                return false;
            size = qFromBigEndian<quint64>(header + 8);
        } else if (size == 0) {
            // "Up to the end of the file": only a muxer that never came back
            // to write the real size leaves this before the index.
            size = quint64(end - at);
        }
        if (size < 8 || size > quint64(end - at))
            return false;
        hasType |= type == "ftyp";
        hasIndex |= type == "moov";
        at += qint64(size);
    }
    return hasType && hasIndex;
}
