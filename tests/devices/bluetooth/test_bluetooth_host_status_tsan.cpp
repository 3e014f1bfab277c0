// The host status cache is written on the Bluetooth thread and read on the
// GUI thread. Built with ThreadSanitizer: any data race between the writer
// and the reader fails the run, and a reader must never see "known" with a
// status other than one that was stored. A plain program: Qt Test's own
// watchdog thread lives in the uninstrumented Qt library and would be
// reported by the sanitizer.
#include "devices/bluetooth/BluetoothHostStatus.h"

#include <atomic>
#include <cstdio>
#include <thread>

namespace {

int g_failures = 0;

void check(bool condition, const char* what)
{
    if (!condition) {
        std::fprintf(stderr, "FAIL: %s\n", what);
        ++g_failures;
    }
}

#define QVERIFY(condition) check((condition), #condition)
#define QCOMPARE(actual, expected) check((actual) == (expected), #actual " == " #expected)

void readerSeesKnownOnlyWithAStoredStatus()
    {
        resetCachedBluetoothHostStatusForTest();
        QVERIFY(!isBluetoothHostStatusKnown());
        QCOMPARE(cachedBluetoothHostStatus(), BluetoothHostStatus::Unavailable);

        constexpr int kRounds = 200000;
        std::atomic<bool> started{false};
        std::atomic<int> inconsistent{0};
        std::atomic<int> knownSeen{0};

        // The writer stores only "off" and "on"; "unavailable" was never stored.
        std::thread writer([&] {
            started.store(true);
            for (int i = 0; i < kRounds; ++i)
                setCachedBluetoothHostStatus(i % 2 ? BluetoothHostStatus::On : BluetoothHostStatus::Off);
        });
        std::thread reader([&] {
            while (!started.load()) {
            }
            for (int i = 0; i < kRounds; ++i) {
                const BluetoothHostStatusSnapshot snapshot = cachedBluetoothHostStatusSnapshot();
                if (snapshot.known) {
                    knownSeen.fetch_add(1, std::memory_order_relaxed);
                    if (snapshot.status == BluetoothHostStatus::Unavailable)
                        inconsistent.fetch_add(1, std::memory_order_relaxed);
                }
                // The separate readers as the light policy uses them.
                if (isBluetoothHostStatusKnown() && cachedBluetoothHostStatus() == BluetoothHostStatus::Unavailable)
                    inconsistent.fetch_add(1, std::memory_order_relaxed);
            }
        });
        writer.join();
        reader.join();
        QCOMPARE(inconsistent.load(), 0);
        QVERIFY(knownSeen.load() > 0);
        QVERIFY(isBluetoothHostStatusKnown());
        QCOMPARE(cachedBluetoothHostStatus(), BluetoothHostStatus::On);
    }

} // namespace

int main()
{
    readerSeesKnownOnlyWithAStoredStatus();
    std::printf("%d passed, %d failed\n", g_failures == 0 ? 1 : 0, g_failures == 0 ? 0 : 1);
    return g_failures == 0 ? 0 : 1;
}
