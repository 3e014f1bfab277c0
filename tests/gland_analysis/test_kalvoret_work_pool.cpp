// The library's own threads for its parallel steps: every index handed out
// once, the work really spread over threads, failures brought back to the
// caller after the others stop, and the loops that must stay on one thread
// staying there.

#include "support/TestMain.h"

#include "WorkPool.h"

#include <QTest>

#include <opencv2/core/utility.hpp>

#include <atomic>
#include <chrono>
#include <mutex>
#include <set>
#include <stdexcept>
#include <thread>
#include <vector>

using namespace kalvoret;

namespace {

// Counts how often each index of a range was handed to a body.
struct Tally {
    explicit Tally(const cv::Range& range) : start(range.start), counts(std::size_t(range.size())) {}

    void add(const cv::Range& r)
    {
        for (int i = r.start; i < r.end; ++i)
            counts[std::size_t(i - start)].fetch_add(1, std::memory_order_relaxed);
        calls.fetch_add(1, std::memory_order_relaxed);
    }

    bool eachOnce() const
    {
        for (const std::atomic<int>& c : counts) {
            if (c.load() != 1)
                return false;
        }
        return true;
    }

    int start;
    std::vector<std::atomic<int>> counts;
    std::atomic<int> calls {0};
};

class Threads {
public:
    explicit Threads(int n) : m_previous(cv::getNumThreads()) { cv::setNumThreads(n); }
    ~Threads() { cv::setNumThreads(m_previous); }

private:
    int m_previous;
};

} // namespace

class TestKalvoretWorkPool : public QObject {
    Q_OBJECT

private slots:
    void everyIndexOnce_data()
    {
        QTest::addColumn<int>("start");
        QTest::addColumn<int>("end");
        QTest::addColumn<int>("threads");
        QTest::addColumn<int>("stripes"); // 0: none asked
        QTest::newRow("one index") << 0 << 1 << 4 << 0;
        QTest::newRow("fewer indices than threads") << 0 << 3 << 4 << 0;
        QTest::newRow("a layer's tasks") << 0 << 24 << 4 << 0;
        QTest::newRow("rows of a picture") << 0 << 960 << 4 << 0;
        QTest::newRow("off zero") << -7 << 1000 << 3 << 0;
        QTest::newRow("many small") << 0 << 200000 << 13 << 0;
        QTest::newRow("one thread") << 0 << 500 << 1 << 0;
        QTest::newRow("stripes of rows") << 0 << 961 << 4 << 4;
        QTest::newRow("more stripes than rows") << 5 << 8 << 4 << 8;
        QTest::newRow("stripes on one thread") << 0 << 100 << 1 << 7;
    }

    void everyIndexOnce()
    {
        QFETCH(int, start);
        QFETCH(int, end);
        QFETCH(int, threads);
        QFETCH(int, stripes);
        const Threads setting(threads);
        const cv::Range range(start, end);
        Tally tally(range);
        std::mutex lock;
        std::set<int> starts; // where the calls began
        std::atomic<bool> empty {false};
        const auto body = [&](const cv::Range& r) {
            if (r.start >= r.end)
                empty = true;
            tally.add(r);
            const std::lock_guard<std::mutex> guard(lock);
            starts.insert(r.start);
        };
        if (stripes > 0)
            parallelFor(range, body, stripes);
        else
            parallelFor(range, body);
        QVERIFY(!empty);
        QVERIFY(tally.eachOnce());
        if (threads == 1)
            QCOMPARE(tally.calls.load(), 1);
        if (stripes > 0) {
            // Every call begins where a stripe begins.
            const long length = range.size();
            const int count = int(std::min<long>(stripes, length));
            std::set<int> stripeStarts;
            for (int i = 0; i < count; ++i)
                stripeStarts.insert(start + int(length * i / count));
            for (const int s : starts)
                QVERIFY2(stripeStarts.count(s), qPrintable(QString("a call began at %1").arg(s)));
        }
    }

    // The thread that gets index 0 waits there until some other thread has
    // run a piece, before or after: while it waits, the rest can only go to
    // others, so a pool that ran every piece on one thread never lets it go.
    void theWorkIsSpreadOverThreads()
    {
        const Threads setting(4);
        std::mutex lock;
        std::set<std::thread::id> seen;
        const auto othersThan = [&](std::thread::id me) {
            const std::lock_guard<std::mutex> guard(lock);
            return seen.size() > 1 || (seen.size() == 1 && !seen.count(me));
        };
        std::atomic<bool> zeroReleased {false};
        parallelFor(cv::Range(0, 64), [&](const cv::Range& r) {
            const std::thread::id me = std::this_thread::get_id();
            {
                const std::lock_guard<std::mutex> guard(lock);
                seen.insert(me);
            }
            if (r.start == 0) {
                const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(20);
                while (!othersThan(me) && std::chrono::steady_clock::now() < until)
                    std::this_thread::sleep_for(std::chrono::microseconds(100));
                zeroReleased = othersThan(me);
            }
        });
        QVERIFY(zeroReleased);
        QVERIFY(seen.size() <= 4);
    }

    // A failing piece: the caller gets the exception, no piece still runs
    // when it does, and the next loop covers its whole range again.
    void aFailureReachesTheCallerAfterTheOthersStop()
    {
        const Threads setting(4);
        std::atomic<int> running {0};
        std::atomic<int> done {0};
        bool caught = false;
        try {
            parallelFor(cv::Range(0, 4000), [&](const cv::Range& r) {
                ++running;
                for (int i = r.start; i < r.end; ++i) {
                    if (i == 37) {
                        --running;
                        throw std::runtime_error("piece 37 failed");
                    }
                    std::this_thread::sleep_for(std::chrono::microseconds(20));
                    ++done;
                }
                --running;
            });
        } catch (const std::runtime_error& e) {
            caught = QByteArray(e.what()) == "piece 37 failed";
            QCOMPARE(running.load(), 0);
        }
        QVERIFY(caught);
        // The loop stopped handing out work rather than running it all.
        QVERIFY(done.load() < 3999);

        Tally tally(cv::Range(0, 5000));
        parallelFor(cv::Range(0, 5000), [&](const cv::Range& r) { tally.add(r); });
        QVERIFY(tally.eachOnce());
    }

    // Inside SerialWork the whole range goes to one call on the thread that
    // asked for it.
    void serialWorkStaysOnItsThread()
    {
        const Threads setting(4);
        const SerialWork alone;
        const std::thread::id caller = std::this_thread::get_id();
        int calls = 0;
        bool elsewhere = false;
        parallelFor(cv::Range(0, 1000), [&](const cv::Range& r) {
            ++calls;
            elsewhere = elsewhere || std::this_thread::get_id() != caller || r.start != 0 || r.end != 1000;
        });
        QCOMPARE(calls, 1);
        QVERIFY(!elsewhere);
    }

    void aLoopInsideABodyRunsInThatBody()
    {
        const Threads setting(4);
        std::atomic<bool> elsewhere {false};
        Tally inner(cv::Range(0, 64 * 100));
        parallelFor(cv::Range(0, 64), [&](const cv::Range& r) {
            for (int i = r.start; i < r.end; ++i) {
                const std::thread::id outer = std::this_thread::get_id();
                parallelFor(cv::Range(i * 100, i * 100 + 100), [&](const cv::Range& ir) {
                    if (std::this_thread::get_id() != outer)
                        elsewhere = true;
                    inner.add(ir);
                });
            }
        });
        QVERIFY(!elsewhere);
        QVERIFY(inner.eachOnce());
    }

    // A second thread's loops while the pool runs the first's: both get
    // every index once (the one that finds the pool busy runs alone).
    void twoCallersAtOnceBothFinish()
    {
        const Threads setting(4);
        Tally a(cv::Range(0, 20000));
        Tally b(cv::Range(0, 20000));
        const auto slowAdd = [](Tally& t) {
            return [&t](const cv::Range& r) {
                std::this_thread::sleep_for(std::chrono::microseconds(50));
                t.add(r);
            };
        };
        std::thread other([&] {
            for (int i = 0; i < 20; ++i)
                parallelFor(cv::Range(i * 1000, i * 1000 + 1000), slowAdd(b));
        });
        for (int i = 0; i < 20; ++i)
            parallelFor(cv::Range(i * 1000, i * 1000 + 1000), slowAdd(a));
        other.join();
        QVERIFY(a.eachOnce());
        QVERIFY(b.eachOnce());
    }
};

TESSARA_TEST_MAIN(TestKalvoretWorkPool)
#include "test_kalvoret_work_pool.moc"
