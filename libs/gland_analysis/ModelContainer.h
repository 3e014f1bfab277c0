#pragma once

// Reader of the model container: the magic "KVTM" or "KVON", an unsigned
// 32-bit entry count, then entries of (16-bit name length, name, 64-bit data
// length, data), all little-endian. The entries "eyeBase" (region model) and
// "glandSeg" (gland model) are kept; every other entry is skipped.
//
// The file comes from outside the library, so no length in it is trusted:
// each one is bounded by the bytes that are really left, the read stops at
// the first short read, and nothing is allocated before that check.

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace kalvoret {

// Where container bytes come from: a file or, for tests and fuzzing, memory.
class ContainerSource {
public:
    virtual ~ContainerSource() = default;
    // Bytes that can still be read; reads never go past this.
    virtual std::uint64_t remaining() const = 0;
    // Reads exactly `size` bytes or returns false (a short read).
    virtual bool read(void* into, std::size_t size) = 0;
    // Moves forward by exactly `size` bytes or returns false.
    virtual bool skip(std::uint64_t size) = 0;
};

class MemorySource final : public ContainerSource {
public:
    MemorySource(const std::uint8_t* data, std::size_t size);
    std::uint64_t remaining() const override;
    bool read(void* into, std::size_t size) override;
    bool skip(std::uint64_t size) override;

private:
    const std::uint8_t* m_data;
    std::size_t m_size;
    std::size_t m_pos = 0;
};

enum class ContainerStatus {
    Ok,
    CannotOpen,
    BadMagic,
    TooFewEntries,
    ModelDataMissing,
};

struct ModelContainer {
    ContainerStatus status = ContainerStatus::CannotOpen;
    std::vector<std::uint8_t> regionModel; // "eyeBase"
    std::vector<std::uint8_t> glandModel;  // "glandSeg"
};

inline constexpr const char* kRegionEntryName = "eyeBase";
inline constexpr const char* kGlandEntryName = "glandSeg";

ModelContainer readModelContainer(ContainerSource& source);
ModelContainer readModelContainerFile(const std::string& path);

} // namespace kalvoret
