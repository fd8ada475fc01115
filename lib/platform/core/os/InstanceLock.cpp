#include "platform/core/os/InstanceLock.h"

#include <QLockFile>

namespace platform {

InstanceLock::InstanceLock(QString path)
    : m_path(std::move(path))
    , m_lock(std::make_unique<QLockFile>(m_path))
{
    // Only a holder that has ended makes the lock stale: a copy that runs for days keeps it.
    m_lock->setStaleLockTime(0);
}

InstanceLock::~InstanceLock() = default;

bool InstanceLock::tryLock()
{
    if (m_lock->isLocked())
        return true;
    return m_lock->tryLock(0);
}

bool InstanceLock::cannotWrite() const
{
    return !m_lock->isLocked() && m_lock->error() != QLockFile::NoError
        && m_lock->error() != QLockFile::LockFailedError;
}

bool InstanceLock::isLocked() const
{
    return m_lock->isLocked();
}

void InstanceLock::unlock()
{
    m_lock->unlock();
}

} // namespace platform
