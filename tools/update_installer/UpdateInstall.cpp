#include "update_installer/UpdateInstall.h"

#include "platform/FileOwnership.h"
#include "platform/HeldFolder.h"
#include "platform/InstallerSignature.h"

#include <QFile>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <limits>
#include <vector>

#include <fcntl.h>
#include <grp.h>
#include <spawn.h>
#include <sys/random.h>
#include <sys/statvfs.h>
#include <sys/wait.h>
#include <unistd.h>

namespace updateinstaller {
namespace {

using platform::EntryStatus;
using platform::HeldFile;
using platform::HeldFolder;

// The program's own package: a signed package of another name (an older
// helper package, a test package) is not the update.
const QString kProgramPackage = QStringLiteral("tessara");
const QString kStagedPackage = QStringLiteral("tessara.deb");
const QString kStagedSignature = QStringLiteral("tessara.deb.sig");
// One byte more than an Ed25519 signature: a longer file fails the check
// without being copied whole.
constexpr qint64 kSignatureCopyLimit = 65;
constexpr qsizetype kOutputLimit = 64 * 1024;
constexpr qint64 kCopyBuffer = 1 << 20;

void say(const QString& text)
{
    std::fprintf(stderr, "TessaraUpdateInstaller: %s\n", text.toLocal8Bit().constData());
}

QString reason(int error)
{
    return error == ELOOP ? QStringLiteral("it is a symbolic link")
                          : (error == EINVAL ? QStringLiteral("it is not a regular file") : platform::systemErrorText(error));
}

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
    if (!qEnvironmentVariableIsSet("PKEXEC_UID"))
        return true;
    const QByteArray text = qgetenv("PKEXEC_UID");
    bool number = !text.isEmpty() && text.size() <= 10;
    for (char c : text)
        number = number && c >= '0' && c <= '9';
    const qulonglong uid = number ? text.toULongLong() : 0;
    // (uid_t)-1 is no account: it means "unchanged" to seteuid.
    if (!number || uid >= std::numeric_limits<uid_t>::max()) {
        say(QStringLiteral("PKEXEC_UID is no account number"));
        return false;
    }
    const platform::AccountInfo info = platform::accountInfo(uint(uid));
    if (!info.known) {
        say(QStringLiteral("the asking account %1 is not known").arg(uid));
        return false;
    }
    account->asked = true;
    account->uid = info.user;
    account->gid = info.group;
    const QByteArray name = info.name.toLocal8Bit();
    int count = 0;
    ::getgrouplist(name.constData(), info.group, nullptr, &count);
    account->groups.resize(size_t(count > 0 ? count : 1));
    count = int(account->groups.size());
    if (::getgrouplist(name.constData(), info.group, account->groups.data(), &count) < 0)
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
            say(QStringLiteral("cannot take root's rights back: ") + platform::systemErrorText(errno));
            std::abort();
        }
    }

    bool m_ok = true;
    bool m_changed = false;
    gid_t m_savedGid = 0;
    std::vector<gid_t> m_savedGroups;
};

// Root's and writable by no one else. In a sticky folder (such as /tmp) no
// one else may move or remove root's entries, so it may be writable by all.
bool isRootsAlone(const EntryStatus& status)
{
    return status.kind == EntryStatus::Folder && status.owner.valid && status.owner.user == 0 &&
           ((status.permissions & 022) == 0 || status.sticky);
}

// The folder at an absolute path, opened one step at a time from "/",
// following no link; every step must be root's alone.
HeldFolder openRootsFolder(const QString& path)
{
    if (!path.startsWith(QLatin1Char('/'))) {
        say(QStringLiteral("the staging folder %1 is no absolute path").arg(path));
        return {};
    }
    HeldFolder folder = HeldFolder::open(QStringLiteral("/"), false);
    if (!folder.isOpen() || !isRootsAlone(folder.status())) {
        say(QStringLiteral("the root folder is not root's alone"));
        return {};
    }
    for (const QString& step : path.split(QLatin1Char('/'), Qt::SkipEmptyParts)) {
        if (step == QLatin1String("."))
            continue;
        int error = 0;
        HeldFolder next = folder.openFolder(step, &error);
        const QString reached = folder.entryPath(step);
        if (!next.isOpen()) {
            say(QStringLiteral("the staging folder %1 cannot be opened: %2")
                    .arg(reached, error == ELOOP || error == ENOTDIR ? QStringLiteral("it is a symbolic link or no folder")
                                                                     : platform::systemErrorText(error)));
            return {};
        }
        if (!isRootsAlone(next.status())) {
            say(QStringLiteral("the staging folder %1 is not root's alone").arg(reached));
            return {};
        }
        folder = std::move(next);
    }
    return folder;
}

// Folders of this program's that a run which was killed left in the
// staging folder: exactly "tessara-update-" and 12 hexadecimal digits,
// root's, mode 0700, not changed for a day (a run still going keeps its
// folder far younger). Each goes with what it holds, through the held
// staging folder, following no link; anything else there is left alone.
bool isRunFolderName(const QString& name)
{
    static const QString prefix = QStringLiteral("tessara-update-");
    if (name.size() != prefix.size() + 12 || !name.startsWith(prefix))
        return false;
    for (qsizetype i = prefix.size(); i < name.size(); ++i) {
        const QChar c = name.at(i);
        if (!((c >= QLatin1Char('0') && c <= QLatin1Char('9')) || (c >= QLatin1Char('a') && c <= QLatin1Char('f'))))
            return false;
    }
    return true;
}

bool isStaleRunFolder(const EntryStatus& entry, qint64 nowMs)
{
    constexpr qint64 kDayMs = 24 * 60 * 60 * 1000;
    return entry.kind == EntryStatus::Folder && entry.owner.valid && entry.owner.user == 0 &&
           entry.permissions == 0700 && !entry.sticky && nowMs - entry.modifiedMs > kDayMs;
}

void removeStaleRunFolders(const HeldFolder& parent)
{
    timespec now{};
    ::clock_gettime(CLOCK_REALTIME, &now);
    const qint64 nowMs = qint64(now.tv_sec) * 1000 + now.tv_nsec / 1000000;
    for (const QString& name : parent.entryNames()) {
        if (!isRunFolderName(name) || !isStaleRunFolder(parent.entryStatus(name), nowMs))
            continue;
        const HeldFolder stale = parent.openFolder(name);
        if (!stale.isOpen() || !parent.entryStatus(name).isSameEntry(stale.status()))
            continue;
        // What a run leaves there are its two copies; a folder in it is
        // never one of this program's, and the whole folder is left alone.
        const QStringList inside = stale.entryNames();
        if (std::any_of(inside.cbegin(), inside.cend(), [&stale](const QString& entry) {
                return stale.entryStatus(entry).kind == EntryStatus::Folder;
            }))
            continue;
        for (const QString& entry : inside)
            stale.removeEntry(entry, false);
        int error = 0;
        if (!parent.removeEntry(name, true, &error))
            say(QStringLiteral("cannot remove the folder %1 an earlier run left: %2")
                    .arg(parent.entryPath(name), platform::systemErrorText(error)));
    }
}

// This run's folder in the staging folder, with the copies in it; removed
// with them when the run ends, whatever its outcome.
class RunFolder
{
public:
    explicit RunFolder(const HeldFolder& parent) : m_parent(parent)
    {
        int error = EEXIST;
        for (int attempt = 0; attempt < 16 && !m_folder.isOpen() && error == EEXIST; ++attempt) {
            unsigned char bytes[6];
            if (::getrandom(bytes, sizeof bytes, 0) != ssize_t(sizeof bytes)) {
                error = errno;
                break;
            }
            m_name = QStringLiteral("tessara-update-") +
                     QString::fromLatin1(QByteArray(reinterpret_cast<const char*>(bytes), sizeof bytes).toHex());
            m_folder = parent.makeFolder(m_name, 0700, &error);
        }
        if (!m_folder.isOpen()) {
            say(QStringLiteral("cannot make a folder in %1: %2").arg(parent.path(), platform::systemErrorText(error)));
            return;
        }
        if ((m_folder.status().permissions & 077) != 0) {
            say(QStringLiteral("the folder %1 is open to others").arg(m_folder.path()));
            m_folder = HeldFolder();
            remove();
        }
    }
    ~RunFolder()
    {
        if (m_folder.isOpen()) {
            m_folder.removeEntry(kStagedPackage, false);
            m_folder.removeEntry(kStagedSignature, false);
            m_folder = HeldFolder();
            remove();
        }
    }
    RunFolder(const RunFolder&) = delete;
    RunFolder& operator=(const RunFolder&) = delete;

    const HeldFolder& folder() const { return m_folder; }

private:
    void remove()
    {
        int error = 0;
        if (!m_parent.removeEntry(m_name, true, &error))
            say(QStringLiteral("cannot remove the folder %1: %2")
                    .arg(m_parent.entryPath(m_name), platform::systemErrorText(error)));
    }

    const HeldFolder& m_parent;
    QString m_name;
    HeldFolder m_folder;
};

// Copies up to limit bytes of source into a new file of the folder, a chunk
// at a time.
bool copyInto(HeldFile& source, const HeldFolder& folder, const QString& name, qint64 limit, int* error)
{
    HeldFile target = folder.createFile(name, 0600, error);
    if (!target.isOpen())
        return false;
    std::vector<char> buffer(static_cast<size_t>(kCopyBuffer));
    qint64 copied = 0;
    while (copied < limit) {
        const qint64 got = source.read(buffer.data(), qMin(kCopyBuffer, limit - copied), error);
        if (got < 0)
            return false;
        if (got == 0)
            break;
        if (!target.write(buffer.data(), got, error))
            return false;
        copied += got;
    }
    // Some file systems tell of a full disk only when the file is closed.
    return target.close(error);
}

}  // namespace

int runProgram(const QString& program, const QStringList& arguments, const QStringList& environment,
               QByteArray* output)
{
    std::vector<QByteArray> texts{QFile::encodeName(program)};
    for (const QString& argument : arguments)
        texts.push_back(argument.toLocal8Bit());
    const size_t argumentCount = texts.size();
    texts.push_back(QByteArrayLiteral("PATH=/usr/sbin:/usr/bin:/sbin:/bin"));
    for (const QString& entry : environment)
        texts.push_back(entry.toLocal8Bit());
    std::vector<char*> argv;
    std::vector<char*> envp;
    for (size_t i = 0; i < texts.size(); ++i)
        (i < argumentCount ? argv : envp).push_back(texts[i].data());
    argv.push_back(nullptr);
    envp.push_back(nullptr);

    int pipe[2] = {-1, -1};
    if (output && ::pipe2(pipe, O_CLOEXEC) != 0)
        return -1;
    posix_spawn_file_actions_t actions;
    ::posix_spawn_file_actions_init(&actions);
    ::posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
    if (output)
        ::posix_spawn_file_actions_adddup2(&actions, pipe[1], 1);
    pid_t pid = -1;
    const int started = ::posix_spawn(&pid, argv.front(), &actions, nullptr, argv.data(), envp.data());
    ::posix_spawn_file_actions_destroy(&actions);
    if (output) {
        ::close(pipe[1]);
        // Read to the end, so that the program never waits on a full pipe.
        char chunk[4096];
        for (;;) {
            const ssize_t got = started == 0 ? ::read(pipe[0], chunk, sizeof chunk) : 0;
            if (got < 0 && errno == EINTR)
                continue;
            if (got <= 0)
                break;
            output->append(chunk, qMin(qsizetype(got), kOutputLimit - output->size()));
        }
        ::close(pipe[0]);
    }
    if (started != 0)
        return -1;
    int status = 0;
    while (::waitpid(pid, &status, 0) < 0) {
        if (errno != EINTR)
            return -1;
    }
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

int installPackage(const QString& packagePath, const Settings& settings)
{
    if (::geteuid() != 0) {
        say(QStringLiteral("runs as root only (the program update starts it through pkexec)"));
        return kNotAdministrator;
    }
    if (!packagePath.startsWith(QLatin1Char('/'))) {
        say(QStringLiteral("the package must be named by an absolute path"));
        return kUsage;
    }
    Account account;
    if (!readAskingAccount(&account))
        return kUsage;

    // The account's files are opened with its own rights, once (the links
    // on the way to its folder are its own); from then on only root's
    // copies are read.
    const qsizetype slash = packagePath.lastIndexOf(QLatin1Char('/'));
    const QString name = packagePath.mid(slash + 1);
    HeldFile package;
    HeldFile signature;
    {
        const AccountRights rights(account);
        if (!rights.isOk()) {
            say(QStringLiteral("cannot take the rights of the asking account: ") + platform::systemErrorText(errno));
            return kUnreadable;
        }
        int error = 0;
        const HeldFolder folder = HeldFolder::open(slash == 0 ? QStringLiteral("/") : packagePath.left(slash), true,
                                                   &error);
        if (folder.isOpen())
            package = folder.openFile(name, &error);
        if (!package.isOpen()) {
            say(QStringLiteral("the package %1 cannot be read: %2").arg(packagePath, reason(error)));
            return kUnreadable;
        }
        signature = folder.openFile(name + QStringLiteral(".sig"), &error);
        if (!signature.isOpen()) {
            say(QStringLiteral("its signature %1.sig cannot be read: %2").arg(packagePath, reason(error)));
            return kUnreadable;
        }
    }

    const HeldFolder parent = openRootsFolder(settings.stagingParent);
    if (!parent.isOpen())
        return kStagingFailed;
    removeStaleRunFolders(parent);
    const RunFolder run(parent);
    const HeldFolder& staged = run.folder();
    if (!staged.isOpen())
        return kStagingFailed;
    // The copy takes no more than an ordinary account could still write:
    // root's reserve stays free. (The path is root's alone on every step.)
    const qint64 size = package.status().size;
    struct statvfs space {};
    if (::statvfs(QFile::encodeName(staged.path()).constData(), &space) != 0 ||
        quint64(space.f_bavail) * space.f_frsize < quint64(size)) {
        say(QStringLiteral("there is no room for a copy of the package in %1").arg(parent.path()));
        return kStagingFailed;
    }
    int error = 0;
    if (!copyInto(package, staged, kStagedPackage, size, &error) ||
        !copyInto(signature, staged, kStagedSignature, kSignatureCopyLimit, &error)) {
        say(QStringLiteral("the copy into %1 failed: %2").arg(staged.path(), platform::systemErrorText(error)));
        return kStagingFailed;
    }
    package.close();
    signature.close();
    if (settings.afterCopy)
        settings.afterCopy();

    const HeldFile copy = staged.openFile(kStagedPackage, &error);
    const HeldFile copySignature = staged.openFile(kStagedSignature, &error);
    if (!copy.isOpen() || !copySignature.isOpen()) {
        say(QStringLiteral("cannot open the copies again: ") + platform::systemErrorText(error));
        return kStagingFailed;
    }
    if (InstallerSignature::verifyOpenFiles(copy.descriptor(), copySignature.descriptor()) !=
        InstallerSignature::Result::Valid) {
        say(QStringLiteral("the package does not carry the publisher's signature: nothing was installed"));
        return kBadSignature;
    }

    const QString stagedPath = staged.entryPath(kStagedPackage);
    QByteArray field;
    const int read = runProgram(settings.dpkgDeb, {QStringLiteral("--field"), stagedPath, QStringLiteral("Package")},
                                {}, &field);
    const QString packageName = QString::fromUtf8(field).trimmed();
    if (read != 0 || packageName != kProgramPackage) {
        say(read != 0 ? QStringLiteral("dpkg-deb cannot read the package: nothing was installed")
                      : QStringLiteral("the package is \"%1\", not the program's \"%2\": nothing was installed")
                            .arg(packageName, kProgramPackage));
        return kOtherPackage;
    }

    const int installed = runProgram(settings.aptGet, {QStringLiteral("install"), QStringLiteral("-y"), stagedPath},
                                     {QStringLiteral("DEBIAN_FRONTEND=noninteractive")});
    if (installed < 0 || installed == 126 || installed == 127) {
        say(QStringLiteral("apt-get did not run to its end") +
            (installed < 0 ? QString() : QStringLiteral(" (exit code %1)").arg(installed)));
        return kAptGetFailed;
    }
    return installed;
}

}  // namespace updateinstaller
