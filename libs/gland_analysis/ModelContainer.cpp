/*
 * Parses a model container through a byte source that knows how much is left to read. The file
 * entry point opens and measures the file, wraps it in a FileSource and passes it to
 * readModelContainer(), which checks the header and then walks the entries; MemorySource feeds the
 * same parser from a buffer. Once the header has passed, cut-short input only ends the walk, and
 * the status depends on whether both models hold data by then.
 */
#include "ModelContainer.h"

#include <cstdio>
#include <cstring>
#include <memory>

#include <sys/stat.h>

namespace kalvoret {

// The bytes are borrowed, not copied, so the buffer must outlive the source.
MemorySource::MemorySource(const std::uint8_t* data, std::size_t size)
    : m_data(data), m_size(size)
{
}

std::uint64_t MemorySource::remaining() const
{
    return m_size - m_pos;
}

bool MemorySource::read(void* into, std::size_t size)
{
    // Compares against what is left instead of adding size to m_pos, so a huge size cannot wrap
    // around. m_pos never passes m_size, and a refused read moves nothing.
    if (size > m_size - m_pos)
        return false;
    if (size > 0)
        std::memcpy(into, m_data + m_pos, size);
    m_pos += size;
    return true;
}

bool MemorySource::skip(std::uint64_t size)
{
    if (size > m_size - m_pos)
        return false;
    m_pos += static_cast<std::size_t>(size);
    return true;
}

namespace {

struct FileCloser {
    void operator()(std::FILE* f) const { std::fclose(f); }
};

// Borrows the open file and does not close it. The size given must count from the file's current
// position.
class FileSource final : public ContainerSource {
public:
    FileSource(std::FILE* file, std::uint64_t size) : m_file(file), m_left(size) {}

    std::uint64_t remaining() const override { return m_left; }

    bool read(void* into, std::size_t size) override
    {
        if (size > m_left)
            return false;
        if (size > 0 && std::fread(into, 1, size, m_file) != size) {
            m_left = 0; // the file shrank under us: nothing more is trustworthy
            return false;
        }
        m_left -= size;
        return true;
    }

    bool skip(std::uint64_t size) override
    {
        if (size > m_left)
            return false;
        // m_left bounds size, and m_left came from a file size that fits off_t.
        if (size > 0 && fseeko(m_file, static_cast<off_t>(size), SEEK_CUR) != 0) {
            m_left = 0;
            return false;
        }
        m_left -= size;
        return true;
    }

private:
    std::FILE* m_file;
    std::uint64_t m_left;
};

// Builds the value byte by byte, so the host's byte order does not matter: 08 01 gives 8 + 256 =
// 264.
std::uint16_t le16(const std::uint8_t* b)
{
    return static_cast<std::uint16_t>(b[0] | (b[1] << 8));
}

std::uint32_t le32(const std::uint8_t* b)
{
    // Each byte is widened before the shift; a plain int would overflow for a top byte of 0x80 or
    // more.
    return static_cast<std::uint32_t>(b[0]) | (static_cast<std::uint32_t>(b[1]) << 8)
        | (static_cast<std::uint32_t>(b[2]) << 16) | (static_cast<std::uint32_t>(b[3]) << 24);
}

std::uint64_t le64(const std::uint8_t* b)
{
    return static_cast<std::uint64_t>(le32(b)) | (static_cast<std::uint64_t>(le32(b + 4)) << 32);
}

} // namespace

ModelContainer readModelContainer(ContainerSource& source)
{
    ModelContainer out;

    std::uint8_t magic[4];
    if (!source.read(magic, sizeof magic)
        || (std::memcmp(magic, "KVTM", 4) != 0 && std::memcmp(magic, "KVON", 4) != 0)) {
        out.status = ContainerStatus::BadMagic;
        return out;
    }

    std::uint8_t countBytes[4];
    // A count that cannot be read becomes 0 and ends as TooFewEntries.
    const std::uint32_t count = source.read(countBytes, sizeof countBytes) ? le32(countBytes) : 0;
    if (count < 2) {
        out.status = ContainerStatus::TooFewEntries;
        return out;
    }

    // Every entry needs at least 10 bytes, so a huge count ends at the first
    // short read long before it could make the loop spin.
    std::string name;
    for (std::uint32_t i = 0; i < count; ++i) {
        std::uint8_t lengthBytes[8];
        if (!source.read(lengthBytes, 2))
            break;
        const std::uint16_t nameLength = le16(lengthBytes);
        if (nameLength > source.remaining())
            break;
        name.assign(nameLength, '\0');
        if (!source.read(name.data(), nameLength))
            break;
        if (!source.read(lengthBytes, 8))
            break;
        const std::uint64_t dataLength = le64(lengthBytes);

        std::vector<std::uint8_t>* model = nullptr;
        if (name == kRegionEntryName)
            model = &out.regionModel;
        else if (name == kGlandEntryName)
            model = &out.glandModel;

        if (!model) {
            if (!source.skip(dataLength))
                break;
            continue;
        }

        // A later entry of the same name replaces the earlier one, also when
        // it is cut short: a half-read model must never be handed on.
        model->clear();
        if (dataLength > source.remaining())
            break;
        model->resize(static_cast<std::size_t>(dataLength));
        if (!source.read(model->data(), model->size())) {
            model->clear();
            break;
        }
    }

    // An entry of length 0 counts as missing, while a break after both models were read still
    // gives Ok.
    out.status = (out.regionModel.empty() || out.glandModel.empty()) ? ContainerStatus::ModelDataMissing
                                                                    : ContainerStatus::Ok;
    return out;
}

ModelContainer readModelContainerFile(const std::string& path)
{
    std::unique_ptr<std::FILE, FileCloser> file(std::fopen(path.c_str(), "rb"));
    struct stat info {};
    // On Linux fopen() can also open a directory for reading, hence the regular-file test. The
    // size comes from the open descriptor, so it belongs to the very file that is read.
    if (!file || fstat(fileno(file.get()), &info) != 0 || !S_ISREG(info.st_mode)) {
        ModelContainer out;
        out.status = ContainerStatus::CannotOpen;
        return out;
    }
    FileSource source(file.get(), static_cast<std::uint64_t>(info.st_size));
    return readModelContainer(source);
}

} // namespace kalvoret
