#ifndef PANELSMITH_TESTS_FILESYSTEMLIMITS_H
#define PANELSMITH_TESTS_FILESYSTEMLIMITS_H

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QList>
#include <QString>
#include <QTemporaryDir>

#include <csignal>
#include <sched.h>
#include <sys/mount.h>
#include <sys/resource.h>
#include <sys/statvfs.h>

// While it lives, no file of this process can grow past `bytes`: a write that
// would cross the limit is cut short, and the next one fails with "File too
// large", as on a disk that fills up. SIGXFSZ is ignored meanwhile, so the
// process sees the error instead of being killed.
class FileSizeLimit
{
public:
    explicit FileSizeLimit(qint64 bytes)
    {
        getrlimit(RLIMIT_FSIZE, &previous);
        previousHandler = std::signal(SIGXFSZ, SIG_IGN);
        rlimit limited = previous;
        limited.rlim_cur = rlim_t(bytes);
        active = setrlimit(RLIMIT_FSIZE, &limited) == 0;
    }
    ~FileSizeLimit()
    {
        setrlimit(RLIMIT_FSIZE, &previous);
        std::signal(SIGXFSZ, previousHandler);
    }
    FileSizeLimit(const FileSizeLimit &) = delete;
    FileSizeLimit &operator=(const FileSizeLimit &) = delete;

    bool isActive() const { return active; }

private:
    rlimit previous;
    void (*previousHandler)(int);
    bool active = false;
};

// File-size limits at which to try writing a file of `size` bytes: every
// byte of the first and the last 64, and every `stride` bytes in between.
inline QList<qint64> fileSizeLimitsToTry(qint64 size, qint64 stride)
{
    QList<qint64> limits;
    for (qint64 limit = 1; limit <= 64; ++limit)
        limits << limit << size - limit;
    for (qint64 limit = 65; limit < size - 64; limit += stride)
        limits << limit;
    return limits;
}

// A small file system of the test's own, a tmpfs mounted in a mount namespace
// private to this process, that can be filled until only a given number of
// bytes is left: writes past them fail with "No space left on device". Needs
// the right to mount (root, or a user namespace); isMounted() tells.
class SmallFileSystem
{
public:
    explicit SmallFileSystem(qint64 size = 4 * 1024 * 1024)
    {
        if (!folder.isValid())
            return;
        static const bool privateNamespace =
            unshare(CLONE_NEWNS) == 0 && mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) == 0;
        const QByteArray options = "size=" + QByteArray::number(size);
        mounted = privateNamespace
            && mount("tmpfs", QFile::encodeName(folder.path()).constData(), "tmpfs", 0, options.constData()) == 0;
    }
    ~SmallFileSystem()
    {
        if (mounted)
            umount(QFile::encodeName(folder.path()).constData());
    }
    SmallFileSystem(const SmallFileSystem &) = delete;
    SmallFileSystem &operator=(const SmallFileSystem &) = delete;

    bool isMounted() const { return mounted; }
    QString path() const { return folder.path(); }
    QString filePath(const QString &name) const { return folder.filePath(name); }

    // Bytes that files can still take.
    qint64 freeBytes() const
    {
        struct statvfs info;
        if (statvfs(QFile::encodeName(folder.path()).constData(), &info) != 0)
            return -1;
        return qint64(info.f_bavail) * qint64(info.f_frsize);
    }

    // Grows or shrinks a filler file until `bytes` are left free, to the
    // block; returns the bytes left.
    qint64 leaveFree(qint64 bytes)
    {
        QFile filler(folder.filePath(QStringLiteral(".filler")));
        filler.open(QIODevice::ReadWrite);
        const qint64 target = qMax<qint64>(0, filler.size() + freeBytes() - bytes);
        filler.resize(0);
        const QByteArray block(64 * 1024, 'x');
        qint64 left = target;
        while (left > 0) {
            const qint64 count = filler.write(block.constData(), qMin<qint64>(left, block.size()));
            if (count <= 0)
                break;
            left -= count;
        }
        filler.close();
        return freeBytes();
    }

private:
    QTemporaryDir folder;
    bool mounted = false;
};

#endif
