/*
 * Writes and reads ZIP archives through libzip, with optional AES-256 encryption of new entries.
 * On the writing side, added files and byte blocks are only registered at first; libzip reads
 * their data when close() builds the archive, so sources and buffers have to last until then.
 * Destroying a writer without close() drops the archive. On the reading side entries are addressed
 * by index, and both ways of unpacking go through readEntry(), which feeds blocks to a callback
 * that may stop it.
 */
#include "quor_server/ZipArchive.h"

#include "quor_server/ServerHooks.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <functional>

#include <zip.h>

namespace quorserver {

namespace {
QString zipError(zip_t* archive)
{
    return QString::fromUtf8(zip_strerror(archive));
}
}  // namespace

ZipWriter::~ZipWriter()
{
    discard();
}

bool ZipWriter::open(const QString& path, QString* error)
{
    int code = 0;
    m_zip = zip_open(QFile::encodeName(path).constData(), ZIP_CREATE | ZIP_TRUNCATE, &code);
    if (!m_zip) {
        // A failed zip_open() leaves only a code and no archive to ask. The text made from it has
        // to be copied before zip_error_fini() frees it.
        zip_error_t failure;
        zip_error_init_with_code(&failure, code);
        *error = QString::fromUtf8(zip_error_strerror(&failure));
        zip_error_fini(&failure);
        return false;
    }
    return true;
}

bool ZipWriter::encrypt(long long index, const QString& password, QString* error)
{
    if (password.isEmpty())
        return true;
    if (zip_file_set_encryption(m_zip, zip_uint64_t(index), ZIP_EM_AES_256, password.toUtf8().constData()) != 0) {
        *error = zipError(m_zip);
        return false;
    }
    return true;
}

bool ZipWriter::addFile(const QString& name, const QString& sourcePath, const QString& password, QString* error)
{
    // Offset 0 and length -1 take the whole file. Its contents are read in close(), so the source
    // file has to stay in place and unchanged until then.
    zip_source_t* source = zip_source_file(m_zip, QFile::encodeName(sourcePath).constData(), 0, -1);
    if (!source) {
        *error = zipError(m_zip);
        return false;
    }
    // With ZIP_FL_OVERWRITE a name added twice replaces the earlier entry instead of failing.
    const zip_int64_t index = zip_file_add(m_zip, name.toUtf8().constData(), source, ZIP_FL_ENC_UTF_8 | ZIP_FL_OVERWRITE);
    if (index < 0) {
        // zip_file_add() takes the source over only when it succeeds; after a failure it is still
        // ours to free.
        zip_source_free(source);
        *error = zipError(m_zip);
        return false;
    }
    return encrypt(index, password, error);
}

bool ZipWriter::addBytes(const QString& name, const QByteArray& bytes, const QString& password, QString* error)
{
    // libzip gets a bare pointer, and the last argument 0 tells it not to free the bytes. Later
    // appends may move the QByteArray objects in the list, but not the heap data they point to.
    m_buffers.append(bytes);
    const QByteArray& kept = m_buffers.last();
    zip_source_t* source = zip_source_buffer(m_zip, kept.constData(), zip_uint64_t(kept.size()), 0);
    if (!source) {
        *error = zipError(m_zip);
        return false;
    }
    const zip_int64_t index = zip_file_add(m_zip, name.toUtf8().constData(), source, ZIP_FL_ENC_UTF_8 | ZIP_FL_OVERWRITE);
    if (index < 0) {
        zip_source_free(source);
        *error = zipError(m_zip);
        return false;
    }
    return encrypt(index, password, error);
}

bool ZipWriter::close(QString* error)
{
    if (!m_zip)
        return false;
    // A failed zip_close() leaves the archive open, so m_zip is kept for discard() or the
    // destructor to release.
    if (zip_close(m_zip) != 0) {
        *error = zipError(m_zip);
        return false;
    }
    m_zip = nullptr;
    m_buffers.clear();
    return true;
}

void ZipWriter::discard()
{
    // The archive goes before the buffers its sources point into.
    if (m_zip)
        zip_discard(m_zip);
    m_zip = nullptr;
    m_buffers.clear();
}

ZipReader::~ZipReader()
{
    if (m_zip)
        zip_discard(m_zip);
}

bool ZipReader::open(const QString& path, const QString& password, QString* error)
{
    int code = 0;
    m_zip = zip_open(QFile::encodeName(path).constData(), ZIP_RDONLY, &code);
    if (!m_zip) {
        *error = QStringLiteral("Cannot open the ZIP file (libzip error %1)").arg(code);
        return false;
    }
    // Only stored here: a wrong password shows when an encrypted entry is opened or read.
    if (!password.isEmpty())
        zip_set_default_password(m_zip, password.toUtf8().constData());
    return true;
}

int ZipReader::count() const
{
    return m_zip ? int(zip_get_num_entries(m_zip, 0)) : 0;
}

QString ZipReader::name(int index) const
{
    const char* name = zip_get_name(m_zip, zip_uint64_t(index), ZIP_FL_ENC_GUESS);
    return name ? QString::fromUtf8(name) : QString();
}

namespace {

// Reads an opened entry to its end in blocks, handing each to `take`, which
// returns false (with *error set) to stop; the entry is closed either way.
bool readEntry(zip_file_t* entry, const std::function<bool(const char*, qint64)>& take, QString* error)
{
    bool ok = true;
    char buffer[65536];
    while (ok) {
        // A wrong checksum also arrives as a negative result, at the end of the data, so only a
        // read of 0 bytes ends the entry well.
        const zip_int64_t read = zip_fread(entry, buffer, sizeof buffer);
        if (read < 0) {
            *error = QString::fromUtf8(zip_file_strerror(entry));
            ok = false;
        } else if (read == 0) {
            break;
        } else {
            ok = take(buffer, read);
        }
    }
    zip_fclose(entry);
    return ok;
}

}  // namespace

qint64 ZipReader::size(int index) const
{
    zip_stat_t stat;
    zip_stat_init(&stat);
    if (!m_zip || zip_stat_index(m_zip, zip_uint64_t(index), 0, &stat) != 0 || !(stat.valid & ZIP_STAT_SIZE))
        return -1;
    return qint64(stat.size);
}

bool ZipReader::extract(int index, const QString& targetPath, QString* error, bool* noRoom)
{
    if (noRoom)
        *noRoom = false;
    // The stated size bounds what is written: an entry that inflates past
    // it (a damaged or forged file) would otherwise fill the disk before
    // its checksum is read at the end.
    const qint64 stated = size(index);
    if (stated < 0) {
        *error = QStringLiteral("The entry %1 does not state its size").arg(name(index));
        return false;
    }
    // Opened before the target, so that an entry that cannot be opened leaves an existing target
    // file untouched.
    zip_file_t* entry = zip_fopen_index(m_zip, zip_uint64_t(index), 0);
    if (!entry) {
        *error = zipError(m_zip);
        return false;
    }
    QDir().mkpath(QFileInfo(targetPath).absolutePath());
    QFile out(targetPath);
    if (!out.open(QIODevice::WriteOnly | QIODevice::Truncate)) {
        *error = out.errorString();
        zip_fclose(entry);
        return false;
    }
    qint64 taken = 0;
    bool writeFailed = false;
    bool ok = readEntry(
        entry,
        [&](const char* data, qint64 size) {
            // taken never passes stated, so the difference cannot go negative. With 100000 stated
            // and 65536 taken, 34464 bytes may still come; a block of 34465 stops the extraction
            // before any of it is written.
            if (size > stated - taken) {
                *error = QStringLiteral("The entry %1 holds more than the %2 bytes it states").arg(name(index)).arg(stated);
                return false;
            }
            taken += size;
            // A write cut short by a full disk says nothing; the rest, written
            // again, tells why.
            while (size > 0) {
                const qint64 written = out.write(data, size);
                if (written <= 0) {
                    *error = out.errorString();
                    writeFailed = true;
                    return false;
                }
                data += written;
                size -= written;
            }
            return true;
        },
        error);
    if (ok && taken != stated) {
        *error = QStringLiteral("The entry %1 holds fewer than the %2 bytes it states").arg(name(index)).arg(stated);
        ok = false;
    }
    // The last bytes reach the disk only now: a full disk can fail them too.
    if (ok && !out.flush()) {
        *error = out.errorString();
        writeFailed = true;
        ok = false;
    }
    // Read before close(), which clears it.
    bool full = out.error() == QFileDevice::ResourceError;
    out.close();
    // The target was truncated when opened, so its old contents are lost on a failure too. The
    // removal comes before the free room is measured, which then includes the room the partial
    // file took.
    if (!ok)
        QFile::remove(targetPath);
    // A disk that takes part of the last buffer fails the flush with a plain
    // write error and no text: the free room tells whether it was full.
    if (writeFailed && !full) {
        // With 5 GB stated and 3 GB free after the removal, the disk counts as full; a negative
        // figure leaves it not full.
        const qint64 available = diskSpaceOf(QFileInfo(targetPath).absolutePath()).availableBytes;
        full = available >= 0 && available < stated;
    }
    if (full)
        *error = QStringLiteral("Cannot write %1: the disk is full").arg(QFileInfo(targetPath).fileName());
    if (noRoom)
        *noRoom = full;
    return ok;
}

bool ZipReader::read(int index, qint64 maxBytes, QByteArray* bytes, QString* error)
{
    bytes->clear();
    zip_file_t* entry = zip_fopen_index(m_zip, zip_uint64_t(index), 0);
    if (!entry) {
        *error = zipError(m_zip);
        return false;
    }
    return readEntry(
        entry,
        [&](const char* data, qint64 size) {
            // Counts the bytes as they unpack, not the size the ZIP states. With maxBytes 10, ten
            // bytes pass and an eleventh fails the read; blocks taken before stay in *bytes.
            if (bytes->size() + size > maxBytes) {
                *error = QStringLiteral("The entry is larger than %1 bytes").arg(maxBytes);
                return false;
            }
            bytes->append(data, int(size));
            return true;
        },
        error);
}

int ZipReader::find(const QString& name) const
{
    if (!m_zip)
        return -1;
    const zip_int64_t index = zip_name_locate(m_zip, name.toUtf8().constData(), 0);
    return index < 0 ? -1 : int(index);
}

}  // namespace quorserver
