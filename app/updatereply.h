#ifndef PANELSMITH_UPDATEREPLY_H
#define PANELSMITH_UPDATEREPLY_H

#include <QByteArray>
#include <QString>

// The update server's reply, head and body, may take this many bytes. The
// update document is a few bytes and its head a few hundred; everything past
// this is not an update server's reply. Parsing a JSON document of this size
// takes some 25 MB and a tenth of a second.
constexpr int MaximumUpdateReplySize = 1024 * 1024;

// How far the bytes of an HTTP/1.1 reply that have arrived so far go.
enum class ReplyProgress {
    Incomplete, // more has to arrive
    Complete, // the whole body is there
    Failed, // the reply carries no update document
};

// Reads the reply to the version check's request from the bytes received so
// far; closed tells that the server has closed the connection, which ends a
// body of no stated length and cuts short any other. A reply fails on a
// status outside 200 to 399, a head that is not HTTP or longer than any real
// one, framing that does not hold, a stated length past the size limit, or a
// body encoded in any form but as it is. When the reply is complete,
// document receives its body.
ReplyProgress readUpdateReply(const QByteArray &received, bool closed, QByteArray *document);

// True when the update document names a newer version than currentVersion.
// Versions compare as decimal numbers ("1.10" is 1.1); a document without a
// number under "latest" counts as version 0.
bool isUpdateAvailable(const QByteArray &updateDocument, const QString &currentVersion);

#endif
