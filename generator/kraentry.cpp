#include "kraentry.h"

#include <quazip/quazip.h>
#include <quazip/quazipfile.h>
#include <quazip/quazipnewinfo.h>
#include <quazip/zip.h>

#include <algorithm>

namespace {

bool isAscii(const QString &text)
{
    return std::all_of(text.cbegin(), text.cend(), [](QChar c) { return c.unicode() < 0x80; });
}

} // namespace

bool writeKraEntry(QuaZipFile &file, const QString &name, const QByteArray &bytes)
{
    // Zip readers take a name for UTF-8 only when its entry is flagged so;
    // plain ASCII names keep the unflagged headers that every reader knows.
    // QuaZip's UTF-8 option encodes the name of each new entry, but sets the
    // flag only for archives opened with it on, so the flag is set here.
    QuaZip *zip = file.getZip();
    const bool utf8 = !isAscii(name);
    zip->setUtf8Enabled(utf8);
    if (utf8)
        zipSetFlags(zip->getZipFile(), ZIP_ENCODING_UTF8);
    else
        zipClearFlags(zip->getZipFile(), ZIP_ENCODING_UTF8);
    const QuaZipNewInfo info(name);
    if (!file.open(QIODevice::WriteOnly, info, nullptr, 0, Z_DEFLATED, Z_DEFAULT_COMPRESSION, false,
                   -MAX_WBITS, DEF_MEM_LEVEL, Z_DEFAULT_STRATEGY))
        return false;
    const bool written = file.write(bytes) == bytes.size();
    file.close();
    return written && file.getZipError() == ZIP_OK;
}
