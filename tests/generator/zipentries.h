#ifndef PANELSMITH_TESTS_ZIPENTRIES_H
#define PANELSMITH_TESTS_ZIPENTRIES_H

#include <QByteArray>
#include <QDateTime>
#include <QString>
#include <QStringList>
#include <QVector>

class QIODevice;

// One entry of a zip archive as the tests look at it.
struct ZipEntry
{
    QString name;
    QByteArray bytes;
    QByteArray compressed; // the stored stream, as the archive holds it
    int method = -1;
    QDateTime dateTime;
};

// The entries of an archive in the order of its central directory, which is
// the order in which they were written. Empty when the archive cannot be read.
QVector<ZipEntry> zipEntries(QIODevice *device);
QVector<ZipEntry> zipEntries(const QString &fileName);

// The name of an entry as its local and its central header store it, with
// the general purpose flags of each header.
struct RawZipName
{
    QByteArray local;
    QByteArray central;
    quint16 localFlags = 0;
    quint16 centralFlags = 0;
};

// Read from the bytes themselves, past any zip library; empty when the end
// of the central directory cannot be found.
QVector<RawZipName> rawZipNames(const QByteArray &archive);

QStringList entryNames(const QVector<ZipEntry> &entries);
QByteArray entryBytes(const QVector<ZipEntry> &entries, const QString &name);

#endif
