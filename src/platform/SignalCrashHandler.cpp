#include "platform/SignalCrashHandler.h"

#include <QDateTime>
#include <QDir>
#include <QFile>

#include <atomic>
#include <cerrno>
#include <csignal>
#include <cstdint>
#include <cstring>
#include <ctime>
#include <iterator>

#include <execinfo.h>
#include <fcntl.h>
#include <sys/prctl.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <unistd.h>

namespace platform {
namespace {

constexpr int kFatalSignals[] = {SIGSEGV, SIGBUS, SIGFPE, SIGILL, SIGABRT, SIGTRAP, SIGSYS};
constexpr std::size_t kSignalCount = std::size(kFatalSignals);
constexpr std::size_t kFolderCapacity = 4096;
constexpr int kMaxFrames = 128;
// The local time's changes of UTC offset are looked up this far ahead.
constexpr long long kOffsetTableSeconds = 10LL * 366 * 86400;
constexpr long long kOffsetScanStep = 86400;
constexpr std::size_t kMaxOffsetChanges = 128;

// Everything below is static storage, prepared on the GUI thread by install
// and only read after a signal.
struct FolderText
{
    char bytes[kFolderCapacity];
    std::size_t length;
};

// The UTC offset of local time from the install on: `initial` until the
// first change, then the offset after each change, changes in rising order.
// A dump written after a daylight-saving change picks its offset here, by
// arithmetic alone (localtime_r may take the time-zone lock).
struct OffsetTable
{
    long long changeAt[kMaxOffsetChanges];  // seconds since 1970, UTC
    long offsetAfter[kMaxOffsetChanges];
    std::size_t count;
    long initial;
};

struct InstallState
{
    FolderText folder;
    OffsetTable offsets;
};

// Two copies, so that a later install fills the idle one and then switches,
// while a handler on another thread may read the current one.
InstallState g_states[2];
std::atomic<int> g_activeState{0};
std::atomic<bool> g_installed{false};
std::atomic_flag g_reporting = ATOMIC_FLAG_INIT;
// The thread writing the report, and whether it is done.
std::atomic<long> g_reportingThread{0};
std::atomic<bool> g_reportDone{false};
// After this many seconds of reporting the process ends whatever the
// report is doing.
std::atomic<unsigned> g_reportTimeLimit{10};
struct sigaction g_previous[kSignalCount];
stack_t g_previousAltStack;
bool g_altStackSet = false;
// The installing (GUI) thread's alternate signal stack, so that a stack
// overflow there can still be reported.
alignas(16) char g_altStack[64 * 1024];

// Buffered output to a file descriptor; only write(2).
class ReportWriter
{
public:
    explicit ReportWriter(int fd)
        : m_fd(fd)
    {
    }
    ~ReportWriter() { flush(); }

    ReportWriter& text(const char* s)
    {
        while (*s)
            put(*s++);
        return *this;
    }
    ReportWriter& text(const char* s, std::size_t n)
    {
        for (std::size_t i = 0; i < n; ++i)
            put(s[i]);
        return *this;
    }
    ReportWriter& decimal(unsigned long long value)
    {
        char digits[24];
        int n = 0;
        do {
            digits[n++] = char('0' + value % 10);
            value /= 10;
        } while (value != 0);
        while (n > 0)
            put(digits[--n]);
        return *this;
    }
    ReportWriter& signedDecimal(long long value)
    {
        if (value < 0) {
            put('-');
            return decimal(0ull - static_cast<unsigned long long>(value));
        }
        return decimal(static_cast<unsigned long long>(value));
    }
    ReportWriter& hex(std::uintptr_t value)
    {
        text("0x");
        for (int shift = int(sizeof(value) * 8) - 4; shift >= 0; shift -= 4)
            put("0123456789abcdef"[(value >> shift) & 0xf]);
        return *this;
    }
    void flush()
    {
        std::size_t done = 0;
        while (done < m_used) {
            const ssize_t written = ::write(m_fd, m_buffer + done, m_used - done);
            if (written < 0 && errno == EINTR)
                continue;
            if (written <= 0)
                break;
            done += std::size_t(written);
        }
        m_used = 0;
    }

private:
    void put(char c)
    {
        if (m_used == sizeof m_buffer)
            flush();
        m_buffer[m_used++] = c;
    }

    int m_fd;
    char m_buffer[1024];
    std::size_t m_used = 0;
};

long offsetAtInstant(long long seconds)
{
    const time_t instant = static_cast<time_t>(seconds);
    tm local{};
    if (!::localtime_r(&instant, &local))
        return 0;
    return local.tm_gmtoff;
}

// Fills the table from `from` on by asking the C library, day by day, and
// narrowing each change down to its second.
void buildOffsetTable(OffsetTable& table, long long from)
{
    ::tzset();
    table.count = 0;
    table.initial = offsetAtInstant(from);
    long current = table.initial;
    const long long end = from + kOffsetTableSeconds;
    long long at = from;
    while (at < end && table.count < kMaxOffsetChanges) {
        const long long next = at + kOffsetScanStep;
        if (offsetAtInstant(next) == current) {
            at = next;
            continue;
        }
        long long before = at;  // still `current`
        long long after = next;  // already changed
        while (after - before > 1) {
            const long long middle = before + (after - before) / 2;
            if (offsetAtInstant(middle) == current)
                before = middle;
            else
                after = middle;
        }
        current = offsetAtInstant(after);
        table.changeAt[table.count] = after;
        table.offsetAfter[table.count] = current;
        ++table.count;
        at = after;
    }
}

long offsetFromTable(const OffsetTable& table, long long seconds)
{
    long offset = table.initial;
    for (std::size_t i = 0; i < table.count && table.changeAt[i] <= seconds; ++i)
        offset = table.offsetAfter[i];
    return offset;
}

struct CivilTime
{
    long long year;
    int month, day, hour, minute, second;
};

// Calendar date of a count of seconds since 1970 (proleptic Gregorian), by
// arithmetic alone: localtime_r may take the time-zone lock.
CivilTime civilFromSeconds(long long seconds)
{
    long long days = seconds / 86400;
    long long rest = seconds % 86400;
    if (rest < 0) {
        rest += 86400;
        --days;
    }
    days += 719468;
    const long long era = (days >= 0 ? days : days - 146096) / 146097;
    const long long dayOfEra = days - era * 146097;
    const long long yearOfEra = (dayOfEra - dayOfEra / 1460 + dayOfEra / 36524 - dayOfEra / 146096) / 365;
    const long long dayOfYear = dayOfEra - (365 * yearOfEra + yearOfEra / 4 - yearOfEra / 100);
    const long long monthIndex = (5 * dayOfYear + 2) / 153;
    CivilTime t{};
    t.day = int(dayOfYear - (153 * monthIndex + 2) / 5 + 1);
    t.month = int(monthIndex < 10 ? monthIndex + 3 : monthIndex - 9);
    t.year = yearOfEra + era * 400 + (t.month <= 2 ? 1 : 0);
    t.hour = int(rest / 3600);
    t.minute = int(rest / 60 % 60);
    t.second = int(rest % 60);
    return t;
}

const char* signalName(int sig)
{
    switch (sig) {
    case SIGSEGV: return "SIGSEGV";
    case SIGBUS: return "SIGBUS";
    case SIGFPE: return "SIGFPE";
    case SIGILL: return "SIGILL";
    case SIGABRT: return "SIGABRT";
    case SIGTRAP: return "SIGTRAP";
    case SIGSYS: return "SIGSYS";
    default: return "signal";
    }
}

int signalIndex(int sig)
{
    for (std::size_t i = 0; i < kSignalCount; ++i) {
        if (kFatalSignals[i] == sig)
            return int(i);
    }
    return -1;
}

// mkdir for every prefix of path[0, length) that ends before a '/', then the
// whole; errors (mostly "exists") are ignored.
void makeFolders(char* path, std::size_t length)
{
    for (std::size_t i = 1; i < length; ++i) {
        if (path[i] == '/') {
            path[i] = '\0';
            ::mkdir(path, 0755);
            path[i] = '/';
        }
    }
    path[length] = '\0';
    ::mkdir(path, 0755);
}

// The executable mappings of the process, so that the addresses of the stack
// can be resolved offline even with address-space randomisation.
void writeExecutableMappings(ReportWriter& out)
{
    const int maps = ::open("/proc/self/maps", O_RDONLY | O_CLOEXEC);
    if (maps < 0)
        return;
    char chunk[1024];
    char line[1024];
    std::size_t lineLength = 0;
    bool truncated = false;
    auto finishLine = [&]() {
        bool executable = false;
        for (std::size_t i = 0; i + 6 <= lineLength && !executable; ++i) {
            executable = line[i] == ' ' && line[i + 1] == 'r' && line[i + 3] == 'x' && line[i + 4] == 'p'
                && line[i + 5] == ' ';
        }
        if (executable) {
            out.text(line, lineLength);
            if (truncated)
                out.text("...");
            out.text("\n");
        }
        lineLength = 0;
        truncated = false;
    };
    for (;;) {
        const ssize_t got = ::read(maps, chunk, sizeof chunk);
        if (got < 0 && errno == EINTR)
            continue;
        if (got <= 0)
            break;
        for (ssize_t i = 0; i < got; ++i) {
            if (chunk[i] == '\n')
                finishLine();
            else if (lineLength < sizeof line)
                line[lineLength++] = chunk[i];
            else
                truncated = true;
        }
    }
    if (lineLength > 0)
        finishLine();
    ::close(maps);
}

void writeReport(int sig, const siginfo_t* info)
{
    const InstallState& state = g_states[g_activeState.load()];
    const FolderText& folder = state.folder;
    if (folder.length == 0)
        return;
    char path[kFolderCapacity + 32];
    std::memcpy(path, folder.bytes, folder.length);
    makeFolders(path, folder.length);

    timespec now{};
    ::clock_gettime(CLOCK_REALTIME, &now);
    const long long seconds = static_cast<long long>(now.tv_sec);
    const CivilTime t = civilFromSeconds(seconds + offsetFromTable(state.offsets, seconds));
    char stamp[32];
    std::size_t n = 0;
    {
        char year[8];
        int digits = 0;
        long long y = t.year;
        do {
            year[digits++] = char('0' + y % 10);
            y /= 10;
        } while (y > 0 && digits < 8);
        while (digits < 4)
            year[digits++] = '0';
        while (digits > 0)
            stamp[n++] = year[--digits];
    }
    const int parts[] = {t.month, t.day, -1, t.hour, t.minute, t.second};
    for (int part : parts) {
        if (part < 0) {
            stamp[n++] = '_';
            continue;
        }
        stamp[n++] = char('0' + part / 10);
        stamp[n++] = char('0' + part % 10);
    }

    std::size_t length = folder.length;
    const char prefix[] = "/crash_";
    const char suffix[] = ".dmp";
    std::memcpy(path + length, prefix, sizeof prefix - 1);
    length += sizeof prefix - 1;
    std::memcpy(path + length, stamp, n);
    length += n;
    std::memcpy(path + length, suffix, sizeof suffix);  // with the terminator

    // Not shared: while another process holds the file of the same second,
    // no second report is written; an earlier, finished one is replaced.
    const int fd = ::open(path, O_WRONLY | O_CREAT | O_CLOEXEC, 0644);
    if (fd < 0)
        return;
    struct flock lock{};
    lock.l_type = F_WRLCK;
    lock.l_whence = SEEK_SET;
    if (::fcntl(fd, F_SETLK, &lock) != 0) {
        ::close(fd);
        return;
    }
    if (::ftruncate(fd, 0) != 0) {
        ::close(fd);
        return;
    }

    char threadName[17] = {};
    ::prctl(PR_GET_NAME, threadName, 0, 0, 0);

    ReportWriter out(fd);
    out.text("Tessara crash report\n");
    out.text("time: ").text(stamp, n).text("\n");
    out.text("signal: ").decimal(unsigned(sig)).text(" ").text(signalName(sig)).text("\n");
    if (info) {
        out.text("code: ").signedDecimal(info->si_code).text("\n");
        out.text("fault address: ").hex(reinterpret_cast<std::uintptr_t>(info->si_addr)).text("\n");
    }
    out.text("process: ").decimal(static_cast<unsigned long long>(::getpid())).text("\n");
    out.text("thread: ").decimal(static_cast<unsigned long long>(::syscall(SYS_gettid)));
    out.text(" \"").text(threadName).text("\"\n");
    out.text("stack:\n");
    out.flush();
    void* frames[kMaxFrames];
    const int frameCount = ::backtrace(frames, kMaxFrames);
    ::backtrace_symbols_fd(frames, frameCount, fd);
    out.text("executable mappings:\n");
    writeExecutableMappings(out);
    out.text("end of report\n");
    out.flush();
    ::fsync(fd);
    ::close(fd);
}

void unblock(int sig)
{
    sigset_t set;
    sigemptyset(&set);
    sigaddset(&set, sig);
    ::sigprocmask(SIG_UNBLOCK, &set, nullptr);
}

void setDefaultAction(int sig)
{
    struct sigaction action{};
    action.sa_handler = SIG_DFL;
    sigemptyset(&action.sa_mask);
    ::sigaction(sig, &action, nullptr);
}

// Ends the process at once with the signal's default action; should even
// that return, with the exit status a shell gives a killed process.
[[noreturn]] void endProcess(int sig)
{
    setDefaultAction(sig);
    unblock(sig);
    ::raise(sig);
    ::_exit(128 + sig);
}

// Gives the signal to the handling that was there before us. It is blocked
// while this handler runs, so the re-raised signal reaches the previous
// disposition as soon as we return.
void handOver(int sig)
{
    const int index = signalIndex(sig);
    if (index >= 0)
        ::sigaction(sig, &g_previous[index], nullptr);
    else
        setDefaultAction(sig);
    ::raise(sig);
}

void onFatalSignal(int sig, siginfo_t* info, void*)
{
    const int savedErrno = errno;
    const long self = static_cast<long>(::syscall(SYS_gettid));
    if (g_reporting.test_and_set()) {
        // A fault inside the report itself (the unwinder on a broken stack,
        // say): the report cannot go on, and waiting for it would hang the
        // process for ever.
        if (g_reportingThread.load() == self)
            endProcess(sig);
        // Another thread is writing the report: once it is done, this
        // thread's signal takes its course too. Should the report never
        // finish, the watchdog ends the process.
        while (!g_reportDone.load()) {
            timespec pause{0, 10 * 1000 * 1000};
            ::nanosleep(&pause, nullptr);
        }
        handOver(sig);
        errno = savedErrno;
        return;
    }
    g_reportingThread.store(self);

    // The watchdog: SIGALRM with its default action ends the process if the
    // report hangs (a lock the failed code held, a stuck disk).
    setDefaultAction(SIGALRM);
    unblock(SIGALRM);
    ::alarm(g_reportTimeLimit.load());
    writeReport(sig, info);
    ::alarm(0);
    g_reportDone.store(true);

    handOver(sig);
    errno = savedErrno;
}

}  // namespace

SignalCrashHandler::~SignalCrashHandler()
{
    uninstall();
}

bool SignalCrashHandler::install(const QString& dumpFolder, const QString& /*options*/)
{
    const QByteArray folder = QFile::encodeName(QDir::cleanPath(QDir(dumpFolder).absolutePath()));
    if (dumpFolder.isEmpty() || folder.size() + 32 >= qsizetype(kFolderCapacity))
        return false;
    const int idle = 1 - g_activeState.load();
    std::memcpy(g_states[idle].folder.bytes, folder.constData(), std::size_t(folder.size()));
    g_states[idle].folder.length = std::size_t(folder.size());
    // From a day back, so that a clock set back a little still finds its
    // offset.
    buildOffsetTable(g_states[idle].offsets, QDateTime::currentSecsSinceEpoch() - 86400);
    g_activeState.store(idle);

    // The first backtrace() loads the unwinder library, which allocates;
    // do that now rather than after a signal.
    void* frames[4];
    ::backtrace(frames, 4);

    if (!g_installed.load()) {
        stack_t altStack{};
        altStack.ss_sp = g_altStack;
        altStack.ss_size = sizeof g_altStack;
        g_altStackSet = ::sigaltstack(&altStack, &g_previousAltStack) == 0;

        struct sigaction action{};
        action.sa_sigaction = onFatalSignal;
        action.sa_flags = SA_SIGINFO | SA_ONSTACK;
        sigemptyset(&action.sa_mask);
        for (std::size_t i = 0; i < kSignalCount; ++i) {
            if (::sigaction(kFatalSignals[i], &action, &g_previous[i]) != 0) {
                while (i-- > 0)
                    ::sigaction(kFatalSignals[i], &g_previous[i], nullptr);
                if (g_altStackSet)
                    ::sigaltstack(&g_previousAltStack, nullptr);
                g_altStackSet = false;
                return false;
            }
        }
        g_installed.store(true);
    }
    m_installed = true;
    return true;
}

void SignalCrashHandler::uninstall()
{
    if (!m_installed)
        return;
    m_installed = false;
    if (!g_installed.exchange(false))
        return;
    for (std::size_t i = 0; i < kSignalCount; ++i)
        ::sigaction(kFatalSignals[i], &g_previous[i], nullptr);
    if (g_altStackSet)
        ::sigaltstack(&g_previousAltStack, nullptr);
    g_altStackSet = false;
}

void SignalCrashHandler::setReportTimeLimit(unsigned seconds)
{
    g_reportTimeLimit.store(seconds > 0 ? seconds : 1);
}

void SignalCrashHandler::simulateCrash()
{
    // A volatile null pointer: the compiler must emit the store.
    static int* volatile target = nullptr;
    *target = 0;
}

}  // namespace platform
