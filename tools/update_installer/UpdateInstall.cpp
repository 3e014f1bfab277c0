#include "update_installer/UpdateInstall.h"

#include "platform/InstallerSignature.h"

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <string_view>
#include <utility>

#include <fcntl.h>
#include <grp.h>
#include <pwd.h>
#include <spawn.h>
#include <sys/random.h>
#include <sys/stat.h>
#include <sys/statvfs.h>
#include <sys/wait.h>
#include <unistd.h>

namespace updateinstaller {
namespace {

// The program's own package: a signed package of another name (an older
// helper package, a test package) is not the update.
constexpr char kProgramPackage[] = "tessara";
constexpr char kStagedPackage[] = "tessara.deb";
constexpr char kStagedSignature[] = "tessara.deb.sig";
// One byte more than an Ed25519 signature: a longer file fails the check
// without being copied whole.
constexpr off_t kSignatureCopyLimit = 65;
constexpr size_t kOutputLimit = 64 * 1024;
constexpr size_t kCopyBuffer = 1 << 20;

void say(const std::string& text)
{
    std::fprintf(stderr, "TessaraUpdateInstaller: %s\n", text.c_str());
}

std::string lastError()
{
    return std::strerror(errno);
}

// An open descriptor, closed when it goes.
class Descriptor
{
public:
    Descriptor() = default;
    explicit Descriptor(int fd) : m_fd(fd) {}
    Descriptor(Descriptor&& other) noexcept : m_fd(std::exchange(other.m_fd, -1)) {}
    Descriptor& operator=(Descriptor&& other) noexcept
    {
        if (this != &other) {
            reset();
            m_fd = std::exchange(other.m_fd, -1);
        }
        return *this;
    }
    Descriptor(const Descriptor&) = delete;
    Descriptor& operator=(const Descriptor&) = delete;
    ~Descriptor() { reset(); }

    void reset()
    {
        if (m_fd >= 0)
            ::close(m_fd);
        m_fd = -1;
    }
    int get() const { return m_fd; }
    int release() { return std::exchange(m_fd, -1); }
    bool isValid() const { return m_fd >= 0; }

private:
    int m_fd = -1;
};

// The account that asked for the install: pkexec names it in PKEXEC_UID.
// Without it root started the program itself.
struct Account
{
    bool asked = false;
    uid_t uid = 0;
    gid_t gid = 0;
    std::vector<gid_t> groups;
};

bool readAskingAccount(Account* account)
{
    const char* value = std::getenv("PKEXEC_UID");
    if (!value)
        return true;
    const std::string_view text(value);
    if (text.empty() || text.size() > 10 || text.find_first_not_of("0123456789") != std::string_view::npos) {
        say("PKEXEC_UID is no account number");
        return false;
    }
    const unsigned long long number = std::strtoull(value, nullptr, 10);
    // (uid_t)-1 is no account: it means "unchanged" to seteuid.
    if (number >= std::numeric_limits<uid_t>::max()) {
        say("PKEXEC_UID is no account number");
        return false;
    }
    const passwd* entry = ::getpwuid(uid_t(number));
    if (!entry) {
        say("the asking account " + std::string(text) + " is not known");
        return false;
    }
    account->asked = true;
    account->uid = entry->pw_uid;
    account->gid = entry->pw_gid;
    int count = 0;
    ::getgrouplist(entry->pw_name, entry->pw_gid, nullptr, &count);
    account->groups.resize(size_t(count > 0 ? count : 1));
    count = int(account->groups.size());
    if (::getgrouplist(entry->pw_name, entry->pw_gid, account->groups.data(), &count) < 0)
        count = 0;
    account->groups.resize(size_t(count));
    return true;
}

// While it lives, files are opened with the asking account's rights (its
// effective user, group and groups), so that root reads only what that
// account may read; root's rights come back when it goes.
class AccountRights
{
public:
    explicit AccountRights(const Account& account)
    {
        if (!account.asked)
            return;
        m_savedGid = ::getegid();
        const int count = ::getgroups(0, nullptr);
        m_savedGroups.resize(size_t(count > 0 ? count : 0));
        if (count > 0 && ::getgroups(count, m_savedGroups.data()) < 0) {
            m_ok = false;
            return;
        }
        m_changed = true;
        if (::setgroups(account.groups.size(), account.groups.data()) != 0 || ::setegid(account.gid) != 0 ||
            ::seteuid(account.uid) != 0) {
            restore();
            m_ok = false;
        }
    }
    ~AccountRights() { restore(); }
    AccountRights(const AccountRights&) = delete;
    AccountRights& operator=(const AccountRights&) = delete;

    bool isOk() const { return m_ok; }

private:
    void restore()
    {
        if (!m_changed)
            return;
        m_changed = false;
        if (::seteuid(0) != 0 || ::setegid(m_savedGid) != 0 ||
            ::setgroups(m_savedGroups.size(), m_savedGroups.data()) != 0) {
            // Going on with another account's rights would act for it.
            say("cannot take root's rights back: " + lastError());
            std::abort();
        }
    }

    bool m_ok = true;
    bool m_changed = false;
    gid_t m_savedGid = 0;
    std::vector<gid_t> m_savedGroups;
};

// A file to copy: a regular file, never reached through a link at its last
// step and never waited on (a FIFO or a device).
Descriptor openSource(const std::string& path, const std::string& what, struct stat* info)
{
    Descriptor file(::open(path.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY | O_CLOEXEC));
    if (!file.isValid()) {
        say(what + " " + path + " cannot be read: " + (errno == ELOOP ? "it is a symbolic link" : lastError()));
        return {};
    }
    if (::fstat(file.get(), info) != 0 || !S_ISREG(info->st_mode)) {
        say(what + " " + path + " is not a file");
        return {};
    }
    return file;
}

// Root's and writable by no one else. In a sticky folder (such as /tmp) no
// one else may move or remove root's entries, so it may be writable by all.
bool isRootsAlone(const struct stat& info)
{
    return S_ISDIR(info.st_mode) && info.st_uid == 0 &&
           ((info.st_mode & (S_IWGRP | S_IWOTH)) == 0 || (info.st_mode & S_ISVTX) != 0);
}

// Opens the folder at an absolute path one step at a time from "/",
// following no link; every step must be root's alone. canonical receives
// the path as walked.
Descriptor openRootsFolder(const std::string& path, std::string* canonical)
{
    if (path.empty() || path.front() != '/') {
        say("the staging folder " + path + " is no absolute path");
        return {};
    }
    Descriptor folder(::open("/", O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    struct stat info {};
    if (!folder.isValid() || ::fstat(folder.get(), &info) != 0 || !isRootsAlone(info)) {
        say("the root folder is not root's alone");
        return {};
    }
    canonical->clear();
    size_t start = 1;
    while (start <= path.size()) {
        size_t end = path.find('/', start);
        if (end == std::string::npos)
            end = path.size();
        const std::string step = path.substr(start, end - start);
        start = end + 1;
        if (step.empty() || step == ".")
            continue;
        if (step == "..") {
            say("the staging folder " + path + " names \"..\"");
            return {};
        }
        Descriptor next(::openat(folder.get(), step.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC));
        *canonical += '/' + step;
        if (!next.isValid()) {
            say("the staging folder " + *canonical + " cannot be opened: " +
                (errno == ELOOP || errno == ENOTDIR ? "it is a symbolic link or no folder" : lastError()));
            return {};
        }
        if (::fstat(next.get(), &info) != 0 || !isRootsAlone(info)) {
            say("the staging folder " + *canonical + " is not root's alone");
            return {};
        }
        folder = std::move(next);
    }
    if (canonical->empty())
        *canonical = "/";
    return folder;
}

// This run's folder in the staging folder, with the copies in it; removed
// with them when the run ends, whatever its outcome.
class RunFolder
{
public:
    RunFolder(int parent, const std::string& parentPath) : m_parent(parent)
    {
        for (int attempt = 0; attempt < 16 && !m_made; ++attempt) {
            unsigned char bytes[6];
            if (::getrandom(bytes, sizeof bytes, 0) != ssize_t(sizeof bytes))
                break;
            m_name = "tessara-update-";
            for (unsigned char byte : bytes) {
                static constexpr char kHex[] = "0123456789abcdef";
                m_name += kHex[byte >> 4];
                m_name += kHex[byte & 15];
            }
            if (::mkdirat(parent, m_name.c_str(), 0700) == 0)
                m_made = true;
            else if (errno != EEXIST)
                break;
        }
        if (!m_made) {
            say("cannot make a folder in " + parentPath + ": " + lastError());
            return;
        }
        m_folder = Descriptor(::openat(parent, m_name.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC));
        struct stat info {};
        if (!m_folder.isValid() || ::fchmod(m_folder.get(), 0700) != 0 || ::fstat(m_folder.get(), &info) != 0 ||
            info.st_uid != 0 || (info.st_mode & 077) != 0) {
            say("cannot hold the folder " + m_name + " in " + parentPath);
            m_folder.reset();
            return;
        }
        m_path = (parentPath == "/" ? std::string() : parentPath) + '/' + m_name;
    }
    ~RunFolder()
    {
        if (m_folder.isValid()) {
            ::unlinkat(m_folder.get(), kStagedPackage, 0);
            ::unlinkat(m_folder.get(), kStagedSignature, 0);
        }
        if (m_made && ::unlinkat(m_parent, m_name.c_str(), AT_REMOVEDIR) != 0)
            say("cannot remove the folder " + m_path + ": " + lastError());
    }
    RunFolder(const RunFolder&) = delete;
    RunFolder& operator=(const RunFolder&) = delete;

    bool isValid() const { return m_folder.isValid(); }
    int descriptor() const { return m_folder.get(); }
    std::string filePath(const char* name) const { return m_path + '/' + name; }

private:
    int m_parent;
    bool m_made = false;
    std::string m_name;
    std::string m_path;
    Descriptor m_folder;
};

bool writeAll(int file, const char* data, size_t size)
{
    while (size > 0) {
        const ssize_t written = ::write(file, data, size);
        if (written < 0 && errno == EINTR)
            continue;
        if (written <= 0)
            return false;
        data += written;
        size -= size_t(written);
    }
    return true;
}

// Copies up to limit bytes of source into a new file of the folder, a chunk
// at a time.
bool copyInto(int source, int folder, const char* name, off_t limit)
{
    Descriptor target(::openat(folder, name, O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600));
    if (!target.isValid())
        return false;
    std::vector<char> buffer(kCopyBuffer);
    off_t copied = 0;
    while (copied < limit) {
        const size_t want = size_t(std::min<off_t>(off_t(buffer.size()), limit - copied));
        const ssize_t got = ::read(source, buffer.data(), want);
        if (got < 0 && errno == EINTR)
            continue;
        if (got < 0)
            return false;
        if (got == 0)
            break;
        if (!writeAll(target.get(), buffer.data(), size_t(got)))
            return false;
        copied += got;
    }
    // Some file systems tell of a full disk only when the file is closed.
    return ::close(target.release()) == 0;
}

}  // namespace

int runProgram(const std::string& program, const std::vector<std::string>& arguments,
               const std::vector<std::string>& environment, std::string* output)
{
    std::vector<std::string> env{"PATH=/usr/sbin:/usr/bin:/sbin:/bin"};
    env.insert(env.end(), environment.begin(), environment.end());
    std::vector<char*> argv{const_cast<char*>(program.c_str())};
    for (const std::string& argument : arguments)
        argv.push_back(const_cast<char*>(argument.c_str()));
    argv.push_back(nullptr);
    std::vector<char*> envp;
    for (const std::string& entry : env)
        envp.push_back(const_cast<char*>(entry.c_str()));
    envp.push_back(nullptr);

    int pipe[2] = {-1, -1};
    if (output && ::pipe2(pipe, O_CLOEXEC) != 0)
        return -1;
    Descriptor readEnd(pipe[0]);
    Descriptor writeEnd(pipe[1]);
    posix_spawn_file_actions_t actions;
    ::posix_spawn_file_actions_init(&actions);
    ::posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
    if (output)
        ::posix_spawn_file_actions_adddup2(&actions, writeEnd.get(), 1);
    pid_t pid = -1;
    const int started = ::posix_spawn(&pid, program.c_str(), &actions, nullptr, argv.data(), envp.data());
    ::posix_spawn_file_actions_destroy(&actions);
    writeEnd.reset();
    if (started != 0) {
        errno = started;
        return -1;
    }
    if (output) {
        // Read to the end, so that the program never waits on a full pipe.
        char chunk[4096];
        for (;;) {
            const ssize_t got = ::read(readEnd.get(), chunk, sizeof chunk);
            if (got < 0 && errno == EINTR)
                continue;
            if (got <= 0)
                break;
            if (output->size() < kOutputLimit)
                output->append(chunk, std::min(size_t(got), kOutputLimit - output->size()));
        }
    }
    int status = 0;
    while (::waitpid(pid, &status, 0) < 0) {
        if (errno != EINTR)
            return -1;
    }
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

int installPackage(const std::string& packagePath, const Settings& settings)
{
    if (::geteuid() != 0) {
        say("runs as root only (the program update starts it through pkexec)");
        return kNotAdministrator;
    }
    if (packagePath.empty() || packagePath.front() != '/') {
        say("the package must be named by an absolute path");
        return kUsage;
    }
    Account account;
    if (!readAskingAccount(&account))
        return kUsage;

    // The account's files are opened with its own rights, once; from then
    // on only root's copies are read.
    Descriptor package;
    Descriptor signature;
    struct stat packageInfo {};
    {
        AccountRights rights(account);
        if (!rights.isOk()) {
            say("cannot take the rights of the asking account: " + lastError());
            return kUnreadable;
        }
        package = openSource(packagePath, "the package", &packageInfo);
        struct stat signatureInfo {};
        if (package.isValid())
            signature = openSource(packagePath + ".sig", "its signature", &signatureInfo);
    }
    if (!package.isValid() || !signature.isValid())
        return kUnreadable;

    std::string parentPath;
    const Descriptor parent = openRootsFolder(settings.stagingParent, &parentPath);
    if (!parent.isValid())
        return kStagingFailed;
    const RunFolder run(parent.get(), parentPath);
    if (!run.isValid())
        return kStagingFailed;
    // The copy takes no more than an ordinary account could still write:
    // root's reserve stays free.
    struct statvfs space {};
    if (::fstatvfs(run.descriptor(), &space) != 0 ||
        (unsigned long long)space.f_bavail * space.f_frsize < (unsigned long long)packageInfo.st_size) {
        say("there is no room for a copy of the package in " + parentPath);
        return kStagingFailed;
    }
    if (!copyInto(package.get(), run.descriptor(), kStagedPackage, packageInfo.st_size) ||
        !copyInto(signature.get(), run.descriptor(), kStagedSignature, kSignatureCopyLimit)) {
        say("the copy into " + parentPath + " failed: " + lastError());
        return kStagingFailed;
    }
    package.reset();
    signature.reset();
    if (settings.afterCopy)
        settings.afterCopy();

    const Descriptor copy(::openat(run.descriptor(), kStagedPackage, O_RDONLY | O_NOFOLLOW | O_CLOEXEC));
    const Descriptor copySignature(::openat(run.descriptor(), kStagedSignature, O_RDONLY | O_NOFOLLOW | O_CLOEXEC));
    if (!copy.isValid() || !copySignature.isValid()) {
        say("cannot open the copies again: " + lastError());
        return kStagingFailed;
    }
    if (InstallerSignature::verifyOpenFiles(copy.get(), copySignature.get()) != InstallerSignature::Result::Valid) {
        say("the package does not carry the publisher's signature: nothing was installed");
        return kBadSignature;
    }

    const std::string stagedPath = run.filePath(kStagedPackage);
    std::string name;
    const int read = runProgram(settings.dpkgDeb, {"--field", stagedPath, "Package"}, {}, &name);
    while (!name.empty() && (name.back() == '\n' || name.back() == ' '))
        name.pop_back();
    if (read != 0 || name != kProgramPackage) {
        say(read != 0 ? std::string("dpkg-deb cannot read the package: nothing was installed")
                      : "the package is \"" + name + "\", not the program's \"" + kProgramPackage +
                            "\": nothing was installed");
        return kOtherPackage;
    }

    const int installed =
        runProgram(settings.aptGet, {"install", "-y", stagedPath}, {"DEBIAN_FRONTEND=noninteractive"});
    if (installed < 0 || installed == 126 || installed == 127) {
        say("apt-get did not run to its end" +
            (installed < 0 ? std::string() : " (exit code " + std::to_string(installed) + ")"));
        return kAptGetFailed;
    }
    return installed;
}

}  // namespace updateinstaller
