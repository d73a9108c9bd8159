#include "wholefile.h"

#include <QFileInfo>
#include <QSaveFile>

bool isRegularFile(const QString &path)
{
    return QFileInfo(path).isFile();
}

bool writeWholeFile(const QString &fileName, const QByteArray &bytes, QString *errorString)
{
    // Unbuffered, so that each write reaches the file system at once and its
    // result is the truth: a buffered save file forgets an error of its last
    // flush and commits a file that was cut short.
    QSaveFile file(fileName);
    if (file.open(QIODevice::WriteOnly | QIODevice::Unbuffered)) {
        const char *data = bytes.constData();
        qint64 left = bytes.size();
        qint64 count = 0;
        // A short write is followed by one that fails and tells why.
        while (left > 0 && (count = file.write(data, left)) > 0) {
            data += count;
            left -= count;
        }
        if (left == 0 && file.commit())
            return true;
    }
    // An uncommitted save file removes its temporary file when it goes.
    if (errorString)
        *errorString = file.errorString();
    return false;
}
