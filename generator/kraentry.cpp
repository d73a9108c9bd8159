#include "kraentry.h"

#include <quazip/quazipfile.h>
#include <quazip/quazipnewinfo.h>

bool writeKraEntry(QuaZipFile &file, const QString &name, const QByteArray &bytes)
{
    const QuaZipNewInfo info(name);
    if (!file.open(QIODevice::WriteOnly, info, nullptr, 0, Z_DEFLATED, Z_DEFAULT_COMPRESSION, false,
                   -MAX_WBITS, DEF_MEM_LEVEL, Z_DEFAULT_STRATEGY))
        return false;
    const bool written = file.write(bytes) == bytes.size();
    file.close();
    return written && file.getZipError() == ZIP_OK;
}
