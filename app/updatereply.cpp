#include "updatereply.h"

#include <QJsonDocument>
#include <QJsonObject>

#include <algorithm>

namespace {

// No real reply has a longer head; a longer one would otherwise be searched
// for its end without bound.
const int maximumHeadSize = 64 * 1024;

bool isDigit(char c)
{
    return c >= '0' && c <= '9';
}

bool isHexDigit(char c)
{
    return isDigit(c) || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F');
}

template<typename Predicate>
bool consistsOf(const QByteArray &text, Predicate predicate)
{
    return !text.isEmpty() && std::all_of(text.begin(), text.end(), predicate);
}

// The line of data from start to end, the position of its line feed; lines
// may end in a carriage return and a line feed or in a line feed alone.
QByteArray lineAt(const QByteArray &data, int start, int end)
{
    if (end > start && data.at(end - 1) == '\r')
        --end;
    return data.mid(start, end - start);
}

// The size of the reply's head up to and with its empty line, 0 while it has
// not all arrived, -1 when it is longer than the head of any real reply.
int headSize(const QByteArray &received)
{
    // Looks no further than a head may reach, however much has arrived.
    const QByteArray head = QByteArray::fromRawData(received.constData(), qMin(received.size(), maximumHeadSize));
    int start = head.indexOf('\n') + 1;
    if (start > 0) {
        for (int end = head.indexOf('\n', start); end >= 0; end = head.indexOf('\n', start)) {
            if (lineAt(head, start, end).isEmpty())
                return end + 1;
            start = end + 1;
        }
    }
    return received.size() >= maximumHeadSize ? -1 : 0;
}

// The status code of a line "HTTP/1.x NNN reason", -1 for any other line.
int statusCode(const QByteArray &line)
{
    if (line.size() < 12 || !line.startsWith("HTTP/1.") || !isDigit(line.at(7)) || line.at(8) != ' '
        || (line.size() > 12 && line.at(12) != ' '))
        return -1;
    const QByteArray code = line.mid(9, 3);
    return consistsOf(code, isDigit) ? code.toInt() : -1;
}

// Decodes the chunked body that starts at start; false when it is cut short
// or not well formed.
bool decodeChunked(const QByteArray &received, int start, QByteArray *document)
{
    document->clear();
    for (;;) {
        int end = received.indexOf('\n', start);
        if (end < 0)
            return false;
        // Chunk extensions after a semicolon carry nothing for the check.
        const QByteArray sizeText = lineAt(received, start, end).split(';').first().trimmed();
        if (sizeText.size() > 8 || !consistsOf(sizeText, isHexDigit))
            return false;
        const qint64 size = sizeText.toLongLong(nullptr, 16);
        start = end + 1;
        if (size == 0) {
            // The last chunk: trailer fields follow up to an empty line.
            for (end = received.indexOf('\n', start); end >= 0; end = received.indexOf('\n', start)) {
                if (lineAt(received, start, end).isEmpty())
                    return true;
                start = end + 1;
            }
            return false;
        }
        if (size > received.size() - start)
            return false;
        document->append(received.constData() + start, int(size));
        start += int(size);
        end = received.indexOf('\n', start);
        if (end < 0 || !lineAt(received, start, end).isEmpty())
            return false;
        start = end + 1;
    }
}

} // namespace

ReplyProgress readUpdateReply(const QByteArray &received, bool closed, QByteArray *document)
{
    const int head = headSize(received);
    if (head < 0)
        return ReplyProgress::Failed;
    if (head == 0)
        return closed ? ReplyProgress::Failed : ReplyProgress::Incomplete;

    int end = received.indexOf('\n');
    // Redirects are not followed: their body is read like any other.
    const int status = statusCode(lineAt(received, 0, end));
    if (status < 200 || status >= 400)
        return ReplyProgress::Failed;
    qint64 length = -1;
    bool chunked = false;
    // The fields, up to the empty line that ends the head.
    for (int start = end + 1; (end = received.indexOf('\n', start)) < head - 1; start = end + 1) {
        const QByteArray line = lineAt(received, start, end);
        const int colon = line.indexOf(':');
        if (colon <= 0)
            return ReplyProgress::Failed;
        const QByteArray name = line.left(colon).toLower();
        const QByteArray value = line.mid(colon + 1).trimmed();
        if (name == "content-length") {
            // A row of digits with no sign or space of its own; repeated, the
            // same each time. No body longer than the limit can arrive.
            if (value.size() > 18 || !consistsOf(value, isDigit) || (length >= 0 && value.toLongLong() != length))
                return ReplyProgress::Failed;
            length = value.toLongLong();
            if (length > MaximumUpdateReplySize)
                return ReplyProgress::Failed;
        } else if (name == "transfer-encoding") {
            if (value.toLower() != "chunked")
                return ReplyProgress::Failed;
            chunked = true;
        } else if (name == "content-encoding") {
            // The request asked for the document as it is; a server that
            // encodes it anyway has not sent a document we can read.
            if (!value.isEmpty() && value.toLower() != "identity")
                return ReplyProgress::Failed;
        }
    }

    const int bodySize = received.size() - head;
    if (chunked) {
        // The request asked the server to close the connection after the
        // reply, and so the last chunk is looked for once it has.
        if (!closed)
            return ReplyProgress::Incomplete;
        return decodeChunked(received, head, document) ? ReplyProgress::Complete : ReplyProgress::Failed;
    }
    if (length >= 0) {
        if (bodySize < length)
            return closed ? ReplyProgress::Failed : ReplyProgress::Incomplete;
        *document = received.mid(head, int(length));
        return ReplyProgress::Complete;
    }
    if (!closed)
        return ReplyProgress::Incomplete;
    *document = received.mid(head);
    return ReplyProgress::Complete;
}

bool isUpdateAvailable(const QByteArray &updateDocument, const QString &currentVersion)
{
    const double latest = QJsonDocument::fromJson(updateDocument).object().value(QLatin1String("latest")).toDouble();
    return latest > currentVersion.toDouble();
}
