#include "WorkPool.h"

#include <opencv2/core/utility.hpp>

#include <immintrin.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <exception>
#include <mutex>
#include <system_error>
#include <thread>
#include <vector>

namespace kalvoret {

namespace {

// > 0 while this thread's loops run on it alone: inside SerialWork, on the
// pool's own threads, and on a caller while its loop runs (a loop started
// from a body runs inside that body).
thread_local int t_alone = 0;

// Far more than the library ever asks for; a setting beyond it is capped.
constexpr int kMostThreads = 64;

// How long a thread keeps looking for the next loop before it sleeps: the
// layers of a network follow one another within microseconds, and waking a
// sleeping thread costs more than that.
constexpr auto kSpin = std::chrono::microseconds(300);

// The state word: the loop's number from bit 33 up, bit 32 set while it is
// open to more threads, the threads inside it below.
constexpr std::uint64_t kOpen = std::uint64_t(1) << 32;
constexpr std::uint64_t kInside = kOpen - 1;

class Pool {
public:
    static Pool& instance()
    {
        static Pool pool;
        return pool;
    }

    ~Pool()
    {
        {
            const std::lock_guard<std::mutex> guard(m_lock);
            m_stopping = true;
        }
        m_wake.notify_all();
        for (std::thread& t : m_workers)
            t.join();
    }

    // One loop at a time; a caller that finds the pool busy runs alone.
    bool tryBegin() { return !m_busy.exchange(true, std::memory_order_acquire); }
    void end() { m_busy.store(false, std::memory_order_release); }

    void run(int start, int end, int threads, void (*body)(int, int, void*), void* data)
    {
        const int helpers = addWorkers(threads - 1);
        // The loop's fields are written before it opens and rewritten only
        // after it has closed with nobody inside.
        m_body = body;
        m_data = data;
        m_end = end;
        m_parts = helpers + 1;
        m_helpers = helpers;
        m_error = nullptr;
        m_next.store(start, std::memory_order_relaxed);
        const std::uint64_t number = ++m_number;
        m_state.store((number << 33) | kOpen, std::memory_order_seq_cst);
        if (m_sleeping.load(std::memory_order_seq_cst) > 0) {
            const std::lock_guard<std::mutex> guard(m_lock);
            m_wake.notify_all();
        }
        work();
        for (;;) {
            std::uint64_t s = m_state.load(std::memory_order_acquire);
            if ((s & kInside) == 0
                && m_state.compare_exchange_weak(s, s & ~kOpen, std::memory_order_acq_rel))
                break;
            _mm_pause();
        }
        if (m_error)
            std::rethrow_exception(m_error);
    }

private:
    Pool() = default;

    // Makes threads up to `count` and returns how many there are, at most
    // `count`: where the system gives no more, the loop runs on fewer.
    int addWorkers(int count)
    {
        const std::lock_guard<std::mutex> guard(m_lock);
        try {
            while (int(m_workers.size()) < count) {
                const int index = int(m_workers.size());
                m_workers.emplace_back([this, index] { workerLoop(index); });
            }
        } catch (const std::system_error&) {
        }
        return std::min(count, int(m_workers.size()));
    }

    // Takes pieces until none is left: large ones first, a quarter of each
    // thread's even share of what remains, so that the last are small.
    void work()
    {
        for (;;) {
            int start = m_next.load(std::memory_order_relaxed);
            if (start >= m_end)
                return;
            const int piece = std::max(1, (m_end - start) / (4 * m_parts));
            if (!m_next.compare_exchange_weak(start, start + piece, std::memory_order_relaxed))
                continue;
            try {
                m_body(start, std::min(start + piece, m_end), m_data);
            } catch (...) {
                const std::lock_guard<std::mutex> guard(m_errorLock);
                if (!m_error)
                    m_error = std::current_exception();
                m_next.store(m_end, std::memory_order_relaxed);
            }
        }
    }

    void workerLoop(int index)
    {
        t_alone = 1;
        std::uint64_t seen = 0;
        for (;;) {
            std::uint64_t s = nextLoop(seen);
            if (s == 0)
                return;
            const std::uint64_t number = s >> 33;
            seen = number;
            // Inside only while the loop is still open: once it has closed,
            // its fields may already belong to the next one. Another thread
            // coming in at the same moment is no reason to stay out.
            bool inside = false;
            while (!inside && (s & kOpen) && (s >> 33) == number)
                inside = m_state.compare_exchange_weak(s, s + 1, std::memory_order_acq_rel);
            if (!inside)
                continue;
            if (index < m_helpers)
                work();
            m_state.fetch_sub(1, std::memory_order_release);
        }
    }

    // The state of an open loop other than `seen`, or 0 when stopping.
    std::uint64_t nextLoop(std::uint64_t seen)
    {
        const auto fresh = [seen](std::uint64_t s) { return (s & kOpen) && (s >> 33) != seen; };
        const auto until = std::chrono::steady_clock::now() + kSpin;
        for (;;) {
            for (int i = 0; i < 256; ++i) {
                const std::uint64_t s = m_state.load(std::memory_order_acquire);
                if (fresh(s))
                    return s;
                _mm_pause();
            }
            if (std::chrono::steady_clock::now() > until)
                break;
        }
        std::unique_lock<std::mutex> lock(m_lock);
        m_sleeping.fetch_add(1, std::memory_order_seq_cst);
        for (;;) {
            const std::uint64_t s = m_state.load(std::memory_order_seq_cst);
            if (fresh(s) || m_stopping) {
                m_sleeping.fetch_sub(1, std::memory_order_seq_cst);
                return m_stopping ? 0 : s;
            }
            m_wake.wait(lock);
        }
    }

    std::atomic<bool> m_busy { false };
    std::atomic<std::uint64_t> m_state { 0 };
    std::atomic<int> m_next { 0 };
    std::atomic<int> m_sleeping { 0 };
    std::uint64_t m_number = 0;

    void (*m_body)(int, int, void*) = nullptr;
    void* m_data = nullptr;
    int m_end = 0;
    int m_parts = 1;
    int m_helpers = 0;
    std::exception_ptr m_error;
    std::mutex m_errorLock;

    std::mutex m_lock;
    std::condition_variable m_wake;
    bool m_stopping = false;
    std::vector<std::thread> m_workers;
};

} // namespace

void runParallel(const cv::Range& range, void (*body)(int, int, void*), void* data)
{
    if (range.empty())
        return;
    const int threads = std::min(cv::getNumThreads(), kMostThreads);
    Pool& pool = Pool::instance();
    if (t_alone > 0 || threads <= 1 || range.size() <= 1 || !pool.tryBegin()) {
        body(range.start, range.end, data);
        return;
    }
    struct Done {
        Pool& pool;
        ~Done()
        {
            --t_alone;
            pool.end();
        }
    } done { pool };
    ++t_alone;
    pool.run(range.start, range.end, threads, body, data);
}

SerialWork::SerialWork() { ++t_alone; }

SerialWork::~SerialWork() { --t_alone; }

} // namespace kalvoret
