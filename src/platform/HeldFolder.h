#pragma once

#include "platform/FileOwnership.h"

#include <QString>
#include <QStringList>
#include <QtGlobal>

// Folders and files held open by descriptor, for a program that runs with
// more rights than the accounts whose folders it works in. Every entry is
// named relative to a folder already held, one name at a time, and no
// symbolic link is followed there: whatever another account renames or
// swaps meanwhile, the work stays in the folder that was opened. Each call
// that can fail leaves the system's error number in `error` (when given).
namespace platform {

// An entry as it lies in its folder; a symbolic link is not followed.
struct EntryStatus {
    enum Kind { Missing, Folder, File, SymbolicLink, Other };
    Kind kind = Missing;
    qint64 size = 0;
    qint64 modifiedMs = 0;  // last modification, ms since the epoch
    FileOwner owner;
    unsigned int permissions = 0;  // the read, write and run bits of the three classes
    bool sticky = false;  // in a folder so marked only an entry's owner may move or remove it
    quint64 device = 0;
    quint64 inode = 0;
    quint64 links = 0;  // the names the entry has (a regular file may have more than one)

    bool isSameEntry(const EntryStatus& other) const
    {
        return kind != Missing && other.kind != Missing && device == other.device && inode == other.inode;
    }
};

// A file held open for reading or for writing.
class HeldFile {
public:
    HeldFile() = default;
    ~HeldFile();
    HeldFile(HeldFile&& other) noexcept;
    HeldFile& operator=(HeldFile&& other) noexcept;
    HeldFile(const HeldFile&) = delete;
    HeldFile& operator=(const HeldFile&) = delete;

    bool isOpen() const { return m_fd >= 0; }
    // For a call that reads the open file in place (a signature check of
    // a mapped file); it stays held here.
    int descriptor() const { return m_fd; }
    EntryStatus status() const;
    // Bytes read (0 at the end), or -1.
    qint64 read(char* data, qint64 size, int* error = nullptr);
    // All bytes, however many writes it takes.
    bool write(const char* data, qint64 size, int* error = nullptr);
    bool setOwner(const FileOwner& owner, int* error = nullptr);
    bool setPermissions(unsigned int permissions, int* error = nullptr);
    // Cuts (or extends) the file to `size` bytes; it must be open for
    // writing.
    bool resize(qint64 size, int* error = nullptr);
    // False when the system reports a failure on closing (a write that
    // did not reach the disk).
    bool close(int* error = nullptr);

private:
    friend class HeldFolder;
    explicit HeldFile(int fd) : m_fd(fd) {}
    int m_fd = -1;
};

class HeldFolder {
public:
    HeldFolder() = default;
    ~HeldFolder();
    HeldFolder(HeldFolder&& other) noexcept;
    HeldFolder& operator=(HeldFolder&& other) noexcept;
    HeldFolder(const HeldFolder&) = delete;
    HeldFolder& operator=(const HeldFolder&) = delete;

    // The folder at an absolute path, links on the way followed (the path
    // is one the program trusts); with `followLast` false a link at the
    // path itself is refused (ELOOP).
    static HeldFolder open(const QString& path, bool followLast, int* error = nullptr);

    bool isOpen() const { return m_fd >= 0; }
    // The path the folder was reached by, for messages; the folder may
    // have been moved since.
    const QString& path() const { return m_path; }
    QString entryPath(const QString& name) const;
    EntryStatus status() const;

    // Names are single entries of this folder: an empty name, "." and ".."
    // and a name with "/" are refused (EINVAL).

    // Missing (with the reason in `error`) when it cannot be looked at.
    EntryStatus entryStatus(const QString& name, int* error = nullptr) const;
    // The entries without "." and "..", in the order the system lists
    // them; empty with `error` set when the folder cannot be listed.
    QStringList entryNames(int* error = nullptr) const;
    // A folder of this folder, not through a link (ELOOP or ENOTDIR).
    HeldFolder openFolder(const QString& name, int* error = nullptr) const;
    // Makes a new folder (EEXIST when the name is taken) and holds it. What
    // is held is the folder made: one that does not belong to this process
    // when opened was put in its place, and is refused (EBUSY).
    HeldFolder makeFolder(const QString& name, unsigned int permissions, int* error = nullptr) const;
    // Whether a regular file with more than one name is taken. A program
    // with more rights than the folder's account refuses one: another name
    // of it may lie anywhere, a file of the program's own account, say.
    enum class Names { Any, OnlyOne };
    // A regular file for reading; another kind is refused (EINVAL) without
    // waiting on it (a named pipe), and so is one with more than one name
    // when `names` says so (EMLINK).
    HeldFile openFile(const QString& name, int* error = nullptr, Names names = Names::Any) const;
    // A new regular file for writing, never through what is already there
    // (EEXIST).
    HeldFile createFile(const QString& name, unsigned int permissions, int* error = nullptr) const;
    // A regular file for appending, made when missing (`created` says so);
    // a link, a named pipe or another kind is refused without waiting, and
    // so is a file with more than one name (EMLINK).
    HeldFile openForAppending(const QString& name, unsigned int permissions, bool* created,
                              int* error = nullptr) const;
    // What a symbolic link says.
    QString readLink(const QString& name, int* error = nullptr) const;
    // Renames an entry of this folder to `newName` in `to` (both on one file
    // system); an entry there is replaced as a rename replaces it.
    bool moveEntry(const QString& name, const HeldFolder& to, const QString& newName, int* error = nullptr) const;
    // Removes a file or a link (`folder` false) or an empty folder.
    bool removeEntry(const QString& name, bool folder, int* error = nullptr) const;
    bool setOwner(const FileOwner& owner, int* error = nullptr) const;
    // The read, write and run bits of the folder itself.
    bool setPermissions(unsigned int permissions, int* error = nullptr) const;

private:
    HeldFolder(int fd, QString path) : m_fd(fd), m_path(std::move(path)) {}
    // A descriptor just opened, held when it is a regular file (EINVAL and
    // closed otherwise); the system's error when the open failed.
    static HeldFile regularFile(int fd, int* error, Names names = Names::Any);
    int m_fd = -1;
    QString m_path;
};

// An entry whose path would exceed the system's limit for a path is not
// made (ENAMETOOLONG): no program could open it by its path afterwards.
bool fitsPathLimit(const QString& path);

// The system's text for an error number.
QString systemErrorText(int error);

}  // namespace platform
