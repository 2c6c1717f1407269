#pragma once
// A lock that a process holds for as long as it runs. The kernel lets go of
// it when the process ends, however it ends (a crash, kill -9), so a lock
// left behind on disk never looks held, and a process id used again later
// cannot make an ended run look alive.
#include <QString>

class InstanceLock
{
public:
    explicit InstanceLock(const QString &path);
    // Lets go of the lock and removes its file.
    ~InstanceLock();
    InstanceLock(const InstanceLock &) = delete;
    InstanceLock &operator=(const InstanceLock &) = delete;

    // Takes the lock, making its file; false when it cannot be made or
    // another process holds it.
    bool Lock();
    const QString &Path() const { return m_path; }

    // True when a process holds the lock of Path (this one too, through
    // another InstanceLock).
    static bool HeldByAProcess(const QString &path);
    // Removes the file of a lock that no process holds; false when it is
    // held or cannot be removed.
    static bool RemoveUnheld(const QString &path);

private:
    QString m_path;
    int m_fd = -1;
};
