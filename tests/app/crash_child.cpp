// A program that fails on purpose, for the crash dump tests:
//   tessara_crash_child <dump folder> <none|segv|abort|thread>
// It prints "REPORTED <file>" for every earlier dump the manager reports.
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
#include <unistd.h>

namespace {
std::atomic<bool> g_armed{false};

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
