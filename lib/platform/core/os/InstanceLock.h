#pragma once

#include <QString>

#include <memory>

class QLockFile;

namespace platform {

// One running copy of a program per lock file: a lock file held for the process's life. The
// lock of a process that has ended (killed included) is taken over.
class InstanceLock final
{
public:
    explicit InstanceLock(QString path);
    ~InstanceLock();
    InstanceLock(const InstanceLock &) = delete;
    InstanceLock &operator=(const InstanceLock &) = delete;

    // True when this process holds the lock now; false while another live process holds it
    // (or the file cannot be written).
    bool tryLock();
    // The last tryLock failed because the lock file's folder cannot be written, not because
    // another process holds it.
    bool cannotWrite() const;
    bool isLocked() const;
    void unlock();
    QString path() const { return m_path; }

private:
    QString m_path;
    std::unique_ptr<QLockFile> m_lock;
};

} // namespace platform
