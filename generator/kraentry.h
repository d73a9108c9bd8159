#ifndef PANELSMITH_KRAENTRY_H
#define PANELSMITH_KRAENTRY_H

#include <QByteArray>
#include <QString>

class QuaZipFile;

// Writes one entry of a Krita document: `file` is a writer on the open
// archive, `name` the entry's path inside it. Every entry of the document is
// deflated with zlib's default parameters, time-stamped with the local time
// of its own writing and written in one go; a name that is not ASCII is
// marked as UTF-8. Returns whether the entry was opened, written and closed
// without an error.
bool writeKraEntry(QuaZipFile &file, const QString &name, const QByteArray &bytes);

#endif
