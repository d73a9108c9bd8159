#ifndef PANELSMITH_WHOLEFILE_H
#define PANELSMITH_WHOLEFILE_H

#include <QByteArray>
#include <QString>

// Whether `path` is a regular file, or a link to one. Only such files are read
// whole: a pipe or a device may block the reader or never end.
bool isRegularFile(const QString &path);

// Puts `bytes` in place of whatever `fileName` held. The bytes go to a new file
// beside it, which replaces it only once every byte has been written, so a full
// disk or an unwritable folder leaves the old file as it was and nothing else
// behind. On failure `errorString`, when given, tells why in the system's words.
bool writeWholeFile(const QString &fileName, const QByteArray &bytes, QString *errorString = nullptr);

#endif
