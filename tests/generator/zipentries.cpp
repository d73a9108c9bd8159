#include "zipentries.h"

#include <QFile>

#include <quazip/quazip.h>
#include <quazip/quazipfile.h>
#include <quazip/quazipfileinfo.h>

QVector<ZipEntry> zipEntries(QIODevice *device)
{
    QVector<ZipEntry> entries;
    QuaZip zip(device);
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
        if (entry.name == name)
            return entry.bytes;
    }
    return QByteArray();
}
