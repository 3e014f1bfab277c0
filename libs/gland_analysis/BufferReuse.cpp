#include "BufferReuse.h"

#include <opencv2/core.hpp>

#include <map>
#include <mutex>

namespace kalvoret {

namespace {

// Smaller blocks come from the C library's own free lists at no such cost.
constexpr std::size_t kSmallestKept = 256 * 1024;
// Never more than this is kept unused.
constexpr std::size_t kMostKept = std::size_t(256) * 1024 * 1024;

cv::MatAllocator* g_previous = nullptr;

// Set on a thread inside a PlainAllocation: its buffers come from the
// previous allocator. Per thread, as the other threads of an analysis go on
// making pictures meanwhile.
thread_local bool t_plain = false;

// OpenCV's standard allocator, with freed big blocks kept by size. Buffers
// handed out stay valid after the allocator stops being the default: each
// buffer returns to the allocator that made it, so this one is never
// destroyed.
class KeptBlockAllocator : public cv::MatAllocator {
public:
    cv::UMatData* allocate(int dims, const int* sizes, int type, void* data0, std::size_t* step,
                           cv::AccessFlag flags, cv::UMatUsageFlags usage) const override
    {
        if (t_plain && g_previous)
            return g_previous->allocate(dims, sizes, type, data0, step, flags, usage);
        std::size_t total = CV_ELEM_SIZE(type);
        for (int i = dims - 1; i >= 0; --i) {
            if (step) {
                if (data0 && step[i] != cv::Mat::AUTO_STEP) {
                    CV_Assert(total <= step[i]);
                    total = step[i];
                } else {
                    step[i] = total;
                }
            }
            total *= std::size_t(sizes[i]);
        }
        unsigned char* data = static_cast<unsigned char*>(data0);
        if (!data)
            data = total >= kSmallestKept ? take(total) : static_cast<unsigned char*>(cv::fastMalloc(total));
        cv::UMatData* u = new cv::UMatData(this);
        u->data = u->origdata = data;
        u->size = total;
        if (data0)
            u->flags |= cv::UMatData::USER_ALLOCATED;
        return u;
    }

    bool allocate(cv::UMatData* u, cv::AccessFlag, cv::UMatUsageFlags) const override { return u != nullptr; }

    void deallocate(cv::UMatData* u) const override
    {
        if (!u)
            return;
        CV_Assert(u->urefcount == 0 && u->refcount == 0);
        if (!(u->flags & cv::UMatData::USER_ALLOCATED)) {
            if (u->size >= kSmallestKept)
                give(u->origdata, u->size);
            else
                cv::fastFree(u->origdata);
            u->origdata = nullptr;
        }
        delete u;
    }

    void beginRun()
    {
        const std::lock_guard<std::mutex> guard(m_lock);
        ++m_run;
    }

    // Frees the kept blocks that the current run did not take back.
    void endRun()
    {
        const std::lock_guard<std::mutex> guard(m_lock);
        for (auto it = m_kept.begin(); it != m_kept.end();) {
            if (it->second.run != m_run) {
                m_keptBytes -= it->first;
                cv::fastFree(it->second.data);
                it = m_kept.erase(it);
            } else {
                ++it;
            }
        }
    }

    void releaseAll()
    {
        const std::lock_guard<std::mutex> guard(m_lock);
        for (auto& [size, block] : m_kept)
            cv::fastFree(block.data);
        m_kept.clear();
        m_keptBytes = 0;
    }

    std::size_t keptBytes() const
    {
        const std::lock_guard<std::mutex> guard(m_lock);
        return m_keptBytes;
    }

private:
    struct Block {
        unsigned char* data;
        unsigned run; // the run in which it was last freed
    };

    unsigned char* take(std::size_t size) const
    {
        {
            const std::lock_guard<std::mutex> guard(m_lock);
            const auto it = m_kept.find(size);
            if (it != m_kept.end()) {
                unsigned char* data = it->second.data;
                m_keptBytes -= size;
                m_kept.erase(it);
                return data;
            }
        }
        return static_cast<unsigned char*>(cv::fastMalloc(size));
    }

    void give(unsigned char* data, std::size_t size) const
    {
        {
            const std::lock_guard<std::mutex> guard(m_lock);
            if (m_keptBytes + size <= kMostKept) {
                m_kept.emplace(size, Block {data, m_run});
                m_keptBytes += size;
                return;
            }
        }
        cv::fastFree(data);
    }

    mutable std::mutex m_lock;
    mutable std::multimap<std::size_t, Block> m_kept;
    mutable std::size_t m_keptBytes = 0;
    unsigned m_run = 0;
};

KeptBlockAllocator& keptBlocks()
{
    static KeptBlockAllocator* const instance = new KeptBlockAllocator;
    return *instance;
}

} // namespace

BufferReuse::BufferReuse()
{
    keptBlocks().beginRun();
    g_previous = cv::Mat::getDefaultAllocator();
    cv::Mat::setDefaultAllocator(&keptBlocks());
}

BufferReuse::~BufferReuse()
{
    cv::Mat::setDefaultAllocator(g_previous);
    g_previous = nullptr;
    keptBlocks().endRun();
}

PlainAllocation::PlainAllocation() : m_active(g_previous != nullptr && !t_plain)
{
    if (m_active)
        t_plain = true;
}

PlainAllocation::~PlainAllocation()
{
    if (m_active)
        t_plain = false;
}

cv::Mat scratchBlock(std::size_t bytes, int rows, int cols)
{
    if (bytes <= std::size_t(rows) * std::size_t(cols) * sizeof(float))
        return cv::Mat(rows, cols, CV_32F);
    return cv::Mat(1, int(bytes), CV_8U);
}

void releaseReusedBuffers()
{
    keptBlocks().releaseAll();
}

std::size_t reusedBufferBytes()
{
    return keptBlocks().keptBytes();
}

} // namespace kalvoret
