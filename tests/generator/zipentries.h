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

QStringList entryNames(const QVector<ZipEntry> &entries);
QByteArray entryBytes(const QVector<ZipEntry> &entries, const QString &name);

#endif
