#ifndef PANELSMITH_TESTS_TESTFILES_H
#define PANELSMITH_TESTS_TESTFILES_H

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QString>
#include <QStringList>

// Writes `content` to `name` inside `folder` and returns the file's path.
inline QString writeFixture(const QString &folder, const QString &name, const QByteArray &content)
{
    const QString path = QDir(folder).filePath(name);
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate) || file.write(content) != content.size())
        qFatal("cannot write fixture %s", qPrintable(path));
    return path;
}

// A file of `size` bytes of which only `head` is written: the rest is a hole,
// which takes no room on the disk and reads as zero bytes. It stands for a
// large file that must never be read, since only its size matters.
inline QString writeSparseFixture(const QString &folder, const QString &name, const QByteArray &head, qint64 size)
{
    const QString path = writeFixture(folder, name, head);
    if (!QFile::resize(path, size))
        qFatal("cannot grow fixture %s", qPrintable(path));
    return path;
}

// Everything the file holds, or "(unreadable)" when it cannot be opened, so
// that a missing file never compares equal to an empty one.
inline QByteArray fileContents(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("(unreadable)");
}

// Everything the folder holds, folders and hidden entries included.
inline QStringList folderEntries(const QString &folder)
{
    return QDir(folder).entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot);
}

#endif
