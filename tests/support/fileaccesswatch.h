/*
 * Watches one file through a Linux inotify descriptor that never blocks, and tallies its open and
 * access events. Each call to a count drains every pending event into both tallies, then returns
 * and zeroes only the one asked for, so the other tally keeps its events for its own next call.
 */
#ifndef PANELSMITH_TESTS_FILEACCESSWATCH_H
#define PANELSMITH_TESTS_FILEACCESSWATCH_H

#include <QFile>
#include <QString>

#include <cerrno>
#include <sys/inotify.h>
#include <unistd.h>

// Counts how often a file is opened and read, as the kernel sees it.
class FileAccessWatch
{
public:
    explicit FileAccessWatch(const QString &path)
        : fd(inotify_init1(IN_NONBLOCK | IN_CLOEXEC))
    {
        // If inotify or the watch fails, isWatching() stays false and both counts stay zero.
        if (fd >= 0)
            watching = inotify_add_watch(fd, QFile::encodeName(path).constData(), IN_OPEN | IN_ACCESS) >= 0;
    }
    ~FileAccessWatch()
    {
        if (fd >= 0)
            close(fd);
    }
    FileAccessWatch(const FileAccessWatch &) = delete;
    FileAccessWatch &operator=(const FileAccessWatch &) = delete;

    bool isWatching() const { return watching; }

    // The opens and reads since the last call.
    int opens() { return collect(IN_OPEN); }
    int reads() { return collect(IN_ACCESS); }

private:
    int collect(uint32_t kind)
    {
        alignas(inotify_event) char buffer[4096];
        for (ssize_t length; (length = read(fd, buffer, sizeof buffer)) > 0;) {
            for (char *at = buffer; at < buffer + length;) {
                const auto event = reinterpret_cast<const inotify_event *>(at);
                openCount += (event->mask & IN_OPEN) ? 1 : 0;
                readCount += (event->mask & IN_ACCESS) ? 1 : 0;
                // Events are packed with a name of variable length after each header, so the next
                // event starts len bytes past it.
                at += sizeof(inotify_event) + event->len;
            }
        }
        int &count = kind == IN_OPEN ? openCount : readCount;
        const int result = count;
        count = 0;
        return result;
    }

    int fd;
    bool watching = false;
    int openCount = 0;
    int readCount = 0;
};

#endif
