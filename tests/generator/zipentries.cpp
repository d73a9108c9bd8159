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
        entries.append({info.name, file.readAll(), info.method, info.dateTime});
        file.close();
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
