// A program that fails on purpose, for the crash dump tests:
//   tessara_crash_child <dump folder> <none|segv|abort|simulate|thread>
//   tessara_crash_child <dump folder> abort-at <seconds since 1970>
//   tessara_crash_child <dump folder> <report-faults|report-hangs>
// It prints "REPORTED <file>" for every earlier dump the manager reports.
// "abort-at" aborts with the wall clock reading the given instant from the
// moment the failure starts. "report-faults" aborts and then faults inside
// the report (in the stack unwinder); "report-hangs" aborts and the unwinder
// never returns.
//
// Allocation and lock probes: the program replaces malloc and friends and
// pthread_mutex_lock. Once armed, right before the deliberate failure, any
// call writes a "PROBE:" line to stderr: the crash path must do neither.

#include "app/utils/CrashManager.h"
#include "platform/SignalCrashHandler.h"

#include <QCoreApplication>
#include <QThread>

#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <thread>

#include <pthread.h>
#include <sys/resource.h>
#include <sys/syscall.h>
#include <time.h>
#include <unistd.h>

namespace {
std::atomic<bool> g_armed{false};
// Once armed: the wall clock's reading (0: the real one) and what the stack
// unwinder does.
std::atomic<long long> g_fakeNow{0};
enum class Unwinder { Works, Faults, Hangs };
std::atomic<Unwinder> g_unwinder{Unwinder::Works};

void probe(const char* what)
{
    if (g_armed.load(std::memory_order_relaxed)) {
        const char prefix[] = "PROBE: ";
        ssize_t ignored = ::write(2, prefix, sizeof prefix - 1);
        ignored = ::write(2, what, std::strlen(what));
        ignored = ::write(2, "\n", 1);
        (void)ignored;
    }
}
}  // namespace

extern "C" {
void* __libc_malloc(size_t);
void* __libc_calloc(size_t, size_t);
void* __libc_realloc(void*, size_t);
void __libc_free(void*);
int tessara_real_mutex_lock(pthread_mutex_t*);
__asm__(".symver tessara_real_mutex_lock,__pthread_mutex_lock@GLIBC_2.2.5");

void* malloc(size_t size)
{
    probe("malloc after the failure");
    return __libc_malloc(size);
}
void* calloc(size_t count, size_t size)
{
    probe("calloc after the failure");
    return __libc_calloc(count, size);
}
void* realloc(void* block, size_t size)
{
    probe("realloc after the failure");
    return __libc_realloc(block, size);
}
void free(void* block)
{
    probe("free after the failure");
    __libc_free(block);
}
int pthread_mutex_lock(pthread_mutex_t* mutex)
{
    probe("mutex lock after the failure");
    return tessara_real_mutex_lock(mutex);
}

int clock_gettime(clockid_t clock, struct timespec* now)
{
    const int result = static_cast<int>(::syscall(SYS_clock_gettime, clock, now));
    const long long fake = g_fakeNow.load();
    if (result == 0 && clock == CLOCK_REALTIME && fake != 0 && g_armed.load())
        now->tv_sec = static_cast<time_t>(fake);
    return result;
}

int __backtrace(void** frames, int size);
int backtrace(void** frames, int size)
{
    if (g_armed.load()) {
        if (g_unwinder.load() == Unwinder::Faults) {
            static int* volatile target = nullptr;
            *target = 7;
        }
        while (g_unwinder.load() == Unwinder::Hangs) {
            struct timespec pause{1, 0};
            ::nanosleep(&pause, nullptr);
        }
    }
    return __backtrace(frames, size);
}
}

// Exported (the program is linked with its symbols visible), so that the
// stack of the report names it.
__attribute__((noinline)) void deliberateCrash()
{
    g_armed.store(true);
    static int* volatile target = nullptr;
    *target = 42;
}

__attribute__((noinline)) void deliberateAbort()
{
    g_armed.store(true);
    std::abort();
}

int main(int argc, char** argv)
{
    // No core files from the deliberate failures.
    const rlimit noCore{0, 0};
    setrlimit(RLIMIT_CORE, &noCore);
    QCoreApplication app(argc, argv);
    if (argc < 3)
        return 2;
    const QString folder = QString::fromLocal8Bit(argv[1]);
    const QString mode = QString::fromLatin1(argv[2]);

    utils::CrashManager& manager = utils::CrashManager::instance();
    QObject::connect(&manager, &utils::CrashManager::crashOccurred, [](const QString& file) {
        std::printf("REPORTED %s\n", qPrintable(file));
        std::fflush(stdout);
    });
    if (!manager.initialize(folder, QString()))
        return 3;
    std::fflush(stdout);
    std::fflush(stderr);

    if (mode == "segv") {
        deliberateCrash();
    } else if (mode == "abort") {
        deliberateAbort();
    } else if (mode == "abort-at" && argc > 3) {
        g_fakeNow.store(std::atoll(argv[3]));
        deliberateAbort();
    } else if (mode == "report-faults") {
        g_unwinder.store(Unwinder::Faults);
        deliberateAbort();
    } else if (mode == "report-hangs") {
        platform::SignalCrashHandler::setReportTimeLimit(1);
        g_unwinder.store(Unwinder::Hangs);
        deliberateAbort();
    } else if (mode == "simulate") {
        platform::SignalCrashHandler handler;
        g_armed.store(true);
        handler.simulateCrash();
    } else if (mode == "thread") {
        QThread* worker = QThread::create([]() { deliberateCrash(); });
        worker->setObjectName("crash-worker");
        worker->start();
        // Wait without locks or allocations until the worker ends the process.
        for (;;)
            std::this_thread::sleep_for(std::chrono::seconds(1));
    }
    manager.shutdown();
    return 0;
}
