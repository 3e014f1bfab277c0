#pragma once

#include <QString>

namespace platform {

// Holds a file open for reading with a shared lock on all of it, so that
// no other open of the file can take a write lock (a SQLite writer gets
// "busy") until the lock is released. The lock belongs to this open file
// description: closing another descriptor of the same file, even in this
// process, does not drop it.
class FileReadLock
{
public:
    FileReadLock() = default;
    ~FileReadLock();
    FileReadLock(const FileReadLock&) = delete;
    FileReadLock& operator=(const FileReadLock&) = delete;

    // False (with the system's reason) when the file cannot be opened or
    // someone holds a write lock on any part of it.
    bool acquire(const QString& path, QString* error = nullptr);
    void release();
    bool isHeld() const { return m_fd >= 0; }

private:
    int m_fd = -1;
};

}  // namespace platform
