/*
 * Registers this object as the desktop's handler for http and https while it lives;
 * QDesktopServices calls openUrl by name, which records each address.
 */
#include "urlrecorder.h"

#include <QDesktopServices>

namespace {

const char *const webSchemes[] = {"http", "https"};

} // namespace

UrlRecorder::UrlRecorder()
{
    for (const char *scheme : webSchemes)
        QDesktopServices::setUrlHandler(QLatin1String(scheme), this, "openUrl");
}

UrlRecorder::~UrlRecorder()
{
    for (const char *scheme : webSchemes)
        QDesktopServices::unsetUrlHandler(QLatin1String(scheme));
}

void UrlRecorder::openUrl(const QUrl &url)
{
    opened << url;
}
