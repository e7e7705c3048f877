#pragma once
// While it lives, a folder cannot be written: for root a read-only bind mount
// of it on itself (as a home that the kernel remounted read-only: writes fail
// with "Read-only file system"), for another user a folder without write
// permission ("Permission denied").  holds() tells whether it worked (a
// machine may allow no mount).

#include <QFile>
#include <QString>

#include <sys/mount.h>
#include <sys/stat.h>
#include <unistd.h>

struct ReadOnlyFolder {
    explicit ReadOnlyFolder(const QString &folder) : path(QFile::encodeName(folder))
    {
        if (::geteuid() != 0) {
            ::chmod(path.constData(), 0555);
            return;
        }
        mounted = ::mount(path.constData(), path.constData(), nullptr, MS_BIND, nullptr) == 0;
        if (mounted && ::mount(nullptr, path.constData(), nullptr, MS_REMOUNT | MS_BIND | MS_RDONLY, nullptr) != 0)
            writable();
    }
    ~ReadOnlyFolder() { writable(); }
    ReadOnlyFolder(const ReadOnlyFolder &) = delete;
    ReadOnlyFolder &operator=(const ReadOnlyFolder &) = delete;

    // The folder as it was (before the end of its life).
    void writable()
    {
        if (mounted)
            ::umount2(path.constData(), MNT_DETACH);
        else if (::geteuid() != 0)
            ::chmod(path.constData(), 0755);
        mounted = false;
    }
    bool holds() const { return ::access(path.constData(), W_OK) != 0; }
    // What a write there is told.
    static QString reason()
    {
        return QString::fromLatin1(::geteuid() == 0 ? "Read-only file system" : "Permission denied");
    }

private:
    QByteArray path;
    bool mounted = false;
};
