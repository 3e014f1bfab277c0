/*
 * Streams the listed files through raw deflate into a new ZIP archive, one entry after another,
 * then appends the central directory and the end records. A local header goes out before its CRC
 * and sizes are known, so writeZip seeks back to patch them once the data are written. The Written
 * records gathered on the way feed the central directory. Both ZIP64 limits are shared between
 * threads but read once at the start of a run, so changing them does not affect a run in progress.
 * A failure sets the error text and returns at once, leaving the partial file on disk.
 */
#include "modules/backup/LegacyZipWriter.h"

#include <QCoreApplication>
#include <QFile>

#include <atomic>
#include <zlib.h>

namespace LegacyDirectoryImport {

namespace {

// Atomic so that one thread can set the limits while writeZip reads them on another. They are two
// separate stores, so a run starting between them sees one new and one old value.
std::atomic<quint64> g_sizeLimit{0xFFFFFFFFull};
std::atomic<quint32> g_countLimit{0xFFFFu};

// Size of both the read chunk and the deflate output buffer (1 MiB), so packing a large file does
// not need memory in proportion to its size.
constexpr qint64 kChunk = 1 << 20;

// Low byte first, as ZIP requires on every platform. Bits above the lowest 16 are dropped.
void put16(QByteArray& out, quint32 value)
{
    out.append(char(value & 0xFF));
    out.append(char((value >> 8) & 0xFF));
}

// Low half first: 0x04034b50 becomes the bytes 50 4B 03 04.
void put32(QByteArray& out, quint32 value)
{
    put16(out, value & 0xFFFF);
    put16(out, value >> 16);
}

void put64(QByteArray& out, quint64 value)
{
    put32(out, quint32(value & 0xFFFFFFFFu));
    put32(out, quint32(value >> 32));
}

QString failure(const QString& reason)
{
    return QCoreApplication::translate("LegacyDirectoryImport", "Cannot create migration ZIP: %1").arg(reason);
}

// MS-DOS time and date of a local time; 1980-01-01 for anything earlier.
void dosTime(const QDateTime& when, quint32* time, quint32* date)
{
    // An invalid time is replaced by the current one.
    QDateTime local = when.isValid() ? when.toLocalTime() : QDateTime::currentDateTime();
    // The year field counts from 1980 and cannot hold a negative number.
    if (local.date().year() < 1980)
        local = QDateTime(QDate(1980, 1, 1), QTime(0, 0));
    // Seconds are stored halved, so odd ones round down. 2024-03-15 13:45:30 gives time 13<<11 |
    // 45<<5 | 15 = 28079 and date 44<<9 | 3<<5 | 15 = 22639.
    const QTime t = local.time();
    const QDate d = local.date();
    *time = quint32((t.hour() << 11) | (t.minute() << 5) | (t.second() / 2));
    *date = quint32(((d.year() - 1980) << 9) | (d.month() << 5) | d.day());
}

// What the central directory must repeat about an entry whose data are already in the archive.
struct Written
{
    QByteArray name;
    quint32 crc = 0;
    quint64 compressed = 0;
    quint64 uncompressed = 0;
    // Position of the entry's local header from the start of the archive; also the base for
    // patching that header.
    quint64 offset = 0;
    quint32 time = 0;
    quint32 date = 0;
    // Whether the local header reserved 64-bit sizes. Fixed before the data are written and not
    // changed afterwards.
    bool zip64 = false;
};

// A short write counts as a failure, just like an error result.
bool writeAll(QFile& file, const QByteArray& bytes)
{
    return file.write(bytes) == bytes.size();
}

}  // namespace

void setZip64Limits(quint64 sizeLimit, quint32 countLimit)
{
    g_sizeLimit = sizeLimit;
    g_countLimit = countLimit;
}

bool writeZip(const QList<FileEntry>& files, const QString& zipPath, QString* error, const ZipProgress& progress)
{
    const quint64 limit = g_sizeLimit.load();
    const quint32 countLimit = g_countLimit.load();
    QFile zip(zipPath);
    // NewOnly makes the open fail when the path exists, so an existing archive is never
    // overwritten.
    if (!zip.open(QIODevice::WriteOnly | QIODevice::NewOnly)) {
        *error = failure(zip.errorString());
        return false;
    }
    QList<Written> written;
    for (qsizetype index = 0; index < files.size(); ++index) {
        const FileEntry& entry = files.at(index);
        QFile source(entry.sourcePath);
        if (!source.open(QIODevice::ReadOnly)) {
            *error = failure(source.errorString() + QStringLiteral(": ") + entry.sourcePath);
            return false;
        }
        Written item;
        item.name = entry.archiveName.toUtf8();
        item.offset = quint64(zip.pos());
        dosTime(entry.modified, &item.time, &item.date);
        // Deflate can grow incompressible data a little; reserve the ZIP64
        // sizes when the file comes near the limit.
        const quint64 expected = quint64(qMax<qint64>(0, source.size()));
        // This must be settled before the header is written, because the 20 extra bytes sit ahead
        // of the data and cannot be inserted later. With the default limit, a file of
        // 4,260,000,000 bytes gives 4,302,665,536 with the margin and so gets ZIP64 sizes.
        item.zip64 = expected + expected / 100 + 65536 >= limit || item.offset >= limit;

        // The fixed part of the local header is 30 bytes, followed by the name and the optional
        // extra field. The patch offsets further down depend on this layout.
        QByteArray local;
        put32(local, 0x04034b50);
        // Version needed to extract: 4.5 for ZIP64, 2.0 for deflate.
        put16(local, item.zip64 ? 45 : 20);
        put16(local, 1u << 11);  // UTF-8 names
        put16(local, 8);         // deflate
        put16(local, item.time);
        put16(local, item.date);
        put32(local, 0);  // crc, sizes: patched after the data
        put32(local, item.zip64 ? 0xFFFFFFFFu : 0);
        put32(local, item.zip64 ? 0xFFFFFFFFu : 0);
        put16(local, quint32(item.name.size()));
        put16(local, item.zip64 ? 20 : 0);
        local.append(item.name);
        // The ZIP64 extra field: a 2-byte id, a 2-byte length and two 8-byte sizes, 20 bytes in
        // all. The zeros hold the place until the sizes are patched.
        if (item.zip64) {
            put16(local, 0x0001);
            put16(local, 16);
            put64(local, 0);
            put64(local, 0);
        }
        if (!writeAll(zip, local)) {
            *error = failure(zip.errorString());
            return false;
        }

        z_stream stream{};
        // Negative window bits give raw deflate without the zlib header and trailer, as ZIP
        // entries need; level 1 favours speed. From here to deflateEnd, errors leave the loops
        // through ok instead of returning, so that the stream's memory is released.
        if (deflateInit2(&stream, 1, Z_DEFLATED, -MAX_WBITS, 8, Z_DEFAULT_STRATEGY) != Z_OK) {
            *error = failure(QStringLiteral("deflate"));
            return false;
        }
        QByteArray out(int(kChunk), Qt::Uninitialized);
        uLong crc = crc32(0L, Z_NULL, 0);
        bool ok = true;
        bool finished = false;
        while (ok && !finished) {
            QByteArray chunk = source.read(kChunk);
            // An empty read can mean the end of the file or a read error; only error() tells them
            // apart.
            if (chunk.isEmpty() && source.error() != QFileDevice::NoError) {
                *error = failure(source.errorString() + QStringLiteral(": ") + entry.sourcePath);
                ok = false;
                break;
            }
            // An empty file gets here with an empty chunk and last set, so deflate still writes a
            // valid, finished stream.
            const bool last = source.atEnd() || chunk.isEmpty();
            crc = crc32(crc, reinterpret_cast<const Bytef*>(chunk.constData()), uInt(chunk.size()));
            item.uncompressed += quint64(chunk.size());
            stream.next_in = reinterpret_cast<Bytef*>(chunk.data());
            stream.avail_in = uInt(chunk.size());
            // A full output buffer may mean that more output is waiting, so deflate runs again
            // until it leaves room.
            do {
                stream.next_out = reinterpret_cast<Bytef*>(out.data());
                stream.avail_out = uInt(out.size());
                const int rc = deflate(&stream, last ? Z_FINISH : Z_NO_FLUSH);
                // Z_BUF_ERROR is no failure here: it comes up when the previous call filled the
                // buffer exactly and nothing was left to do.
                if (rc == Z_STREAM_ERROR) {
                    *error = failure(QStringLiteral("deflate"));
                    ok = false;
                    break;
                }
                const qint64 produced = out.size() - qint64(stream.avail_out);
                if (zip.write(out.constData(), produced) != produced) {
                    *error = failure(zip.errorString());
                    ok = false;
                    break;
                }
                item.compressed += quint64(produced);
                if (rc == Z_STREAM_END)
                    finished = true;
            } while (ok && stream.avail_out == 0);
        }
        deflateEnd(&stream);
        if (!ok)
            return false;
        item.crc = quint32(crc);
        // The header has no room for 64-bit sizes, so an entry that reaches the limit after all
        // cannot be recorded.
        if (!item.zip64 && (item.compressed >= limit || item.uncompressed >= limit)) {
            *error = failure(QStringLiteral("%1 grew while it was packed").arg(entry.sourcePath));
            return false;
        }

        const qint64 end = zip.pos();
        QByteArray patch;
        put32(patch, item.crc);
        put32(patch, item.zip64 ? 0xFFFFFFFFu : quint32(item.compressed));
        put32(patch, item.zip64 ? 0xFFFFFFFFu : quint32(item.uncompressed));
        // The CRC and both sizes start 14 bytes into the local header, after the signature and
        // five 16-bit fields.
        bool patched = zip.seek(qint64(item.offset) + 14) && writeAll(zip, patch);
        if (patched && item.zip64) {
            QByteArray sizes;
            put64(sizes, item.uncompressed);
            put64(sizes, item.compressed);
            // Skips the fixed header, the name, and the id and length of the extra field. For an
            // entry at offset 0 with a 7-byte name the sizes start at 41.
            patched = zip.seek(qint64(item.offset) + 30 + item.name.size() + 4) && writeAll(zip, sizes);
        }
        // Without the return to the end, the next header would overwrite this entry's data.
        if (!patched || !zip.seek(end)) {
            *error = failure(zip.errorString());
            return false;
        }
        written.append(item);
        if (progress) {
            // count x 100 / total, rounded to the nearest, halves to even.
            const qint64 numerator = qint64(index + 1) * 100;
            const qint64 total = files.size();
            qint64 percent = numerator / total;
            // With 8 files, the first gives 12.5 and stays at the even 12, while the third gives
            // 37.5 and goes up to 38.
            const qint64 twiceRest = 2 * (numerator % total);
            if (twiceRest > total || (twiceRest == total && percent % 2 == 1))
                ++percent;
            progress(int(percent));
        }
    }

    const quint64 centralOffset = quint64(zip.pos());
    QByteArray central;
    for (const Written& item : std::as_const(written)) {
        // An entry that reserved ZIP64 sizes in its local header keeps them here even if it turned
        // out small. The extra field holds only the values whose 32-bit slot is filled with
        // 0xFFFFFFFF, in the fixed order uncompressed, compressed, offset.
        const bool bigUncompressed = item.uncompressed >= limit || item.zip64;
        const bool bigCompressed = item.compressed >= limit || item.zip64;
        const bool bigOffset = item.offset >= limit;
        QByteArray extra;
        if (bigUncompressed || bigCompressed || bigOffset) {
            QByteArray fields;
            if (bigUncompressed)
                put64(fields, item.uncompressed);
            if (bigCompressed)
                put64(fields, item.compressed);
            if (bigOffset)
                put64(fields, item.offset);
            put16(extra, 0x0001);
            put16(extra, quint32(fields.size()));
            extra.append(fields);
        }
        const bool any64 = !extra.isEmpty();
        put32(central, 0x02014b50);
        put16(central, (3u << 8) | (any64 ? 45u : 20u));  // made by Unix
        put16(central, any64 ? 45 : 20);
        put16(central, 1u << 11);
        put16(central, 8);
        put16(central, item.time);
        put16(central, item.date);
        put32(central, item.crc);
        put32(central, bigCompressed ? 0xFFFFFFFFu : quint32(item.compressed));
        put32(central, bigUncompressed ? 0xFFFFFFFFu : quint32(item.uncompressed));
        put16(central, quint32(item.name.size()));
        put16(central, quint32(extra.size()));
        put16(central, 0);  // comment
        put16(central, 0);  // disk
        put16(central, 0);  // internal attributes
        // The Unix mode goes in the upper 16 bits: a regular file with rw-r--r--.
        put32(central, quint32(0100644) << 16);
        put32(central, bigOffset ? 0xFFFFFFFFu : quint32(item.offset));
        central.append(item.name);
        central.append(extra);
    }
    if (!writeAll(zip, central)) {
        *error = failure(zip.errorString());
        return false;
    }
    const quint64 centralSize = quint64(central.size());
    const quint64 count = quint64(written.size());
    const bool zip64End = count >= countLimit || centralOffset >= limit || centralSize >= limit;
    QByteArray tail;
    if (zip64End) {
        const quint64 recordOffset = quint64(zip.pos());
        put32(tail, 0x06064b50);
        // Length of the rest of this record, without the signature and this field: 2+2+4+4 and
        // four times 8 bytes.
        put64(tail, 44);
        put16(tail, (3u << 8) | 45u);
        put16(tail, 45);
        put32(tail, 0);
        put32(tail, 0);
        put64(tail, count);
        put64(tail, count);
        put64(tail, centralSize);
        put64(tail, centralOffset);
        // The locator, which sits directly before the ordinary end record and tells readers where
        // the ZIP64 record starts.
        put32(tail, 0x07064b50);
        put32(tail, 0);
        put64(tail, recordOffset);
        put32(tail, 1);
    }
    // The ordinary end record is always written. Under ZIP64 its fields hold their maximum, which
    // sends readers to the 64-bit record. With an empty file list and the default limits, these 22
    // bytes are the whole archive.
    put32(tail, 0x06054b50);
    put16(tail, 0);
    put16(tail, 0);
    put16(tail, zip64End ? 0xFFFFu : quint32(count));
    put16(tail, zip64End ? 0xFFFFu : quint32(count));
    put32(tail, zip64End ? 0xFFFFFFFFu : quint32(centralSize));
    put32(tail, zip64End ? 0xFFFFFFFFu : quint32(centralOffset));
    put16(tail, 0);
    if (!writeAll(zip, tail) || !zip.flush()) {
        *error = failure(zip.errorString());
        return false;
    }
    zip.close();
    // close() returns nothing, so an error while closing shows only here.
    if (zip.error() != QFileDevice::NoError) {
        *error = failure(zip.errorString());
        return false;
    }
    return true;
}

}  // namespace LegacyDirectoryImport
