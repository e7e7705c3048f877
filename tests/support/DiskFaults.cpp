// The disk faults' stand-ins for the C library's write() and fsync(), linked
// into the executable of the tests that make such faults.
#include "tests/support/DiskFaults.h"

qint64 FullDisk::room(int fd, qint64 size)
{
    if (!active())
        return size;
    char link[64];
    char target[PATH_MAX];
    std::snprintf(link, sizeof link, "/proc/self/fd/%d", fd);
    const ssize_t n = ::readlink(link, target, sizeof target - 1);
    if (n <= 0 || !QByteArray(target, n).startsWith(prefix()))
        return size;
    if (left() <= 0)
        return -1;
    const qint64 fits = std::min(size, left());
    left() -= fits;
    return fits;
}

extern "C" ssize_t write(int fd, const void *data, size_t size)
{
    const qint64 fits = FullDisk::room(fd, qint64(size));
    if (fits < 0) {
        errno = ENOSPC;
        return -1;
    }
    return ::syscall(SYS_write, fd, data, size_t(fits));
}

void Syncs::note(int fd)
{
    if (!active())
        return;
    char link[64];
    char target[PATH_MAX];
    std::snprintf(link, sizeof link, "/proc/self/fd/%d", fd);
    const ssize_t n = ::readlink(link, target, sizeof target - 1);
    if (n <= 0)
        return;
    Sync sync{QFile::decodeName(QByteArray(target, n)), {}};
    if (QFileInfo(sync.path).isDir())
        sync.held = QDir(sync.path).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden | QDir::System);
    const std::lock_guard lock(mutex());
    log().append(sync);
}

extern "C" int fsync(int fd)
{
    Syncs::note(fd);
    return int(::syscall(SYS_fsync, fd));
}
