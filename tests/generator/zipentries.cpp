/*
 * Reads zip archives back for the tests. zipEntries walks an archive through QuaZip and returns
 * each entry's name, unpacked bytes, raw stored bytes, method and time. rawZipNames parses the end
 * record and the central directory by hand, so each name can be seen as both its headers store it.
 * entryNames and entryBytes are plain lookups over the list zipEntries returns.
 */
#include "zipentries.h"

#include <QFile>

#include <quazip/quazip.h>
#include <quazip/quazipfile.h>
#include <quazip/quazipfileinfo.h>

QVector<ZipEntry> zipEntries(QIODevice *device)
{
    QVector<ZipEntry> entries;
    QuaZip zip(device);
    // A device that cannot be opened as a zip yields an empty list rather than an error.
    if (!zip.open(QuaZip::mdUnzip))
        return entries;
    for (bool more = zip.goToFirstFile(); more; more = zip.goToNextFile()) {
        QuaZipFileInfo64 info;
        zip.getCurrentFileInfo(&info);
        QuaZipFile file(&zip);
        file.open(QIODevice::ReadOnly);
        const QByteArray bytes = file.readAll();
        file.close();
        int method = 0;
        int level = 0;
        // The final true opens the entry raw, so readAll returns the stream as stored without
        // inflating it; method and level receive the entry's values.
        file.open(QIODevice::ReadOnly, &method, &level, true);
        const QByteArray compressed = file.readAll();
        file.close();
        entries.append({info.name, bytes, compressed, info.method, info.dateTime});
    }
    zip.close();
    return entries;
}

QVector<ZipEntry> zipEntries(const QString &fileName)
{
    QFile file(fileName);
    return zipEntries(&file);
}

namespace {

// Assembles size bytes starting at offset at, least significant first: the bytes 0x34 0x12 with
// size 2 give 0x1234.
quint32 littleEndian(const QByteArray &bytes, int at, int size)
{
    quint32 value = 0;
    for (int i = size - 1; i >= 0; --i)
        value = (value << 8) | quint8(bytes.at(at + i));
    return value;
}

} // namespace

QVector<RawZipName> rawZipNames(const QByteArray &archive)
{
    QVector<RawZipName> names;
    // The end of central directory record is searched from the back, and it needs 22 bytes before
    // its optional comment.
    const int end = archive.lastIndexOf(QByteArray("PK\x05\x06", 4));
    if (end < 0 || end + 22 > archive.size())
        return names;
    // Offset 10 of the end record holds the total entry count, and offset 16 holds the start of
    // the central directory.
    const int count = int(littleEndian(archive, end + 10, 2));
    int central = int(littleEndian(archive, end + 16, 4));
    // Each central header is 46 fixed bytes followed by the name, extra field and comment, whose
    // lengths sit at offsets 28, 30 and 32. Offset 42 points at the local header, whose name
    // starts at byte 30, with its length at 26.
    for (int i = 0; i < count && central + 46 <= archive.size(); ++i) {
        const int nameLength = int(littleEndian(archive, central + 28, 2));
        const int local = int(littleEndian(archive, central + 42, 4));
        RawZipName name;
        name.centralFlags = quint16(littleEndian(archive, central + 8, 2));
        name.central = archive.mid(central + 46, nameLength);
        name.localFlags = quint16(littleEndian(archive, local + 6, 2));
        name.local = archive.mid(local + 30, int(littleEndian(archive, local + 26, 2)));
        names.append(name);
        central += 46 + nameLength + int(littleEndian(archive, central + 30, 2))
            + int(littleEndian(archive, central + 32, 2));
    }
    return names;
}

QStringList entryNames(const QVector<ZipEntry> &entries)
{
    QStringList names;
    for (const ZipEntry &entry : entries)
        names.append(entry.name);
    return names;
}

QByteArray entryBytes(const QVector<ZipEntry> &entries, const QString &name)
{
    for (const ZipEntry &entry : entries) {
        // The first entry with a matching name wins; an absent name gives an empty array.
        if (entry.name == name)
            return entry.bytes;
    }
    return QByteArray();
}
