#pragma once
// Faults of the disk for the tests.  They run as root in CI, where a folder
// without write permission stops no write and no small disk can be mounted,
// so the faults are made in the test process itself:
// - FullDisk: while it lives, the files in one folder have only so many bytes
//   of room between them; a write beyond it fails part-way with "No space
//   left on device", as on a disk that fills up.  The test executable's own
//   write() stands in front of the C library's for this (DiskFaults.cpp: the
//   tests that use these faults are an executable of their own, so that no
//   other test writes through it);
// - OrdinaryUser: while it lives, this thread's file accesses are checked as
//   an ordinary user's (for root: the file-system user id of "nobody"), so
//   that a folder without write permission refuses writes;
// - Syncs: while it lives, what is synced to the disk (fsync) is noted, with
//   what a synced folder held at that moment: what a power cut would keep.

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QList>
#include <QString>
#include <QStringList>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <climits>
#include <cstdio>
#include <mutex>
#include <sys/fsuid.h>
#include <sys/syscall.h>
#include <unistd.h>

struct FullDisk {
    // The folder whose files share `room` bytes.
    FullDisk(const QString &folder, qint64 room)
    {
        prefix() = QFile::encodeName(QFileInfo(folder).canonicalFilePath()) + '/';
        left() = room;
        active() = true;
    }
    ~FullDisk() { active() = false; }
    FullDisk(const FullDisk &) = delete;
    FullDisk &operator=(const FullDisk &) = delete;

    static std::atomic<bool> &active()
    {
        static std::atomic<bool> a{false};
        return a;
    }
    static QByteArray &prefix()
    {
        static QByteArray p;
        return p;
    }
    static qint64 &left()
    {
        static qint64 l = 0;
        return l;
    }
    // How many of `size` bytes written to `fd` fit, or -1 when none does.
    static qint64 room(int fd, qint64 size);
};

struct OrdinaryUser {
    static constexpr uid_t nobody = 65534;
    OrdinaryUser()
    {
        if (geteuid() == 0) {
            setfsuid(nobody);
            setfsgid(nobody);
        }
    }
    ~OrdinaryUser()
    {
        if (geteuid() == 0) {
            setfsuid(0);
            setfsgid(0);
        }
    }
    OrdinaryUser(const OrdinaryUser &) = delete;
    OrdinaryUser &operator=(const OrdinaryUser &) = delete;

    // Lets everyone read (and, with `writable`, write) the file or folder at
    // `path`; without `writable` nobody may write it, the owner neither.
    static void permit(const QString &path, bool writable)
    {
        const auto read = QFile::ReadOwner | QFile::ExeOwner | QFile::ReadGroup | QFile::ExeGroup
                          | QFile::ReadOther | QFile::ExeOther;
        const auto write = QFile::WriteOwner | QFile::WriteGroup | QFile::WriteOther;
        QFile::setPermissions(path, writable ? read | write : read);
    }
};

struct Syncs {
    struct Sync {
        QString path;         // of the file or folder synced
        QStringList held;     // a folder's names then (none for a file)
    };
    Syncs()
    {
        const std::lock_guard lock(mutex());
        log().clear();
        active() = true;
    }
    ~Syncs() { active() = false; }
    Syncs(const Syncs &) = delete;
    Syncs &operator=(const Syncs &) = delete;

    // What was synced, in its order.
    QList<Sync> synced() const
    {
        const std::lock_guard lock(mutex());
        return log();
    }

    static std::atomic<bool> &active()
    {
        static std::atomic<bool> a{false};
        return a;
    }
    static std::mutex &mutex()
    {
        static std::mutex m;
        return m;
    }
    static QList<Sync> &log()
    {
        static QList<Sync> l;
        return l;
    }
    static void note(int fd);
};

