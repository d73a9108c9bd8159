#include "versioncheck.h"

#include "updatereply.h"

#include <QSignalBlocker>

namespace {

// The socket takes no more than this from the network at a time, so that
// no single read keeps the window from answering.
const qint64 socketBufferSize = 64 * 1024;

} // namespace

VersionCheck::VersionCheck(QObject *parent)
    : QObject(parent)
{
    socket.setReadBufferSize(socketBufferSize);
    connect(&socket, &QTcpSocket::connected, this, &VersionCheck::sendRequest);
    connect(&socket, &QTcpSocket::readyRead, this, [this] { readReply(false); });
    connect(&socket, &QTcpSocket::disconnected, this, [this] { readReply(true); });
    connect(&socket, &QTcpSocket::errorOccurred, this, [this](QAbstractSocket::SocketError error) {
        // A server that closes the connection may have ended the reply by it.
        if (error != QAbstractSocket::RemoteHostClosedError)
            finish(Failed);
    });
    deadline.setSingleShot(true);
    connect(&deadline, &QTimer::timeout, this, [this] { finish(Failed); });
    pendingReport.setSingleShot(true);
    connect(&pendingReport, &QTimer::timeout, this, [this] { emit finished(m_outcome); });
}

VersionCheck::~VersionCheck()
{
    // A pending connection is closed here, while the check can still take
    // the socket's last signals without reporting them.
    stop();
}

int VersionCheck::timeout() const
{
    return m_timeout;
}

void VersionCheck::setTimeout(int milliseconds)
{
    m_timeout = milliseconds;
}

void VersionCheck::start(const QUrl &url, const QString &currentVersion)
{
    stop();
    m_url = url;
    m_currentVersion = currentVersion;
    if (url.scheme() != QLatin1String("http") || url.host().isEmpty()) {
        finish(Failed);
        return;
    }
    deadline.start(m_timeout);
    // A connection the system refuses at once fails in here already.
    socket.connectToHost(url.host(), quint16(url.port(80)));
}

void VersionCheck::sendRequest()
{
    QByteArray target = m_url.path(QUrl::FullyEncoded).toLatin1();
    if (target.isEmpty())
        target = "/";
    if (m_url.hasQuery())
        target += '?' + m_url.query(QUrl::FullyEncoded).toLatin1();
    const QByteArray host = m_url.adjusted(QUrl::RemoveUserInfo).authority(QUrl::FullyEncoded).toLatin1();
    // Identity: the document as it is, never compressed, so that nothing of
    // it grows after it has arrived. Some servers refuse a request that names
    // no agent; the check names itself as browsers do.
    socket.write("GET " + target + " HTTP/1.1\r\n"
                 "Host: " + host + "\r\n"
                 "User-Agent: Mozilla/5.0\r\n"
                 "Accept-Encoding: identity\r\n"
                 "Connection: close\r\n"
                 "\r\n");
}

void VersionCheck::readReply(bool closed)
{
    // The limit counts every byte that arrives, before anything reads them.
    const QByteArray data = socket.readAll();
    if (received.size() + qint64(data.size()) > MaximumUpdateReplySize) {
        finish(Failed);
        return;
    }
    received += data;
    QByteArray document;
    switch (readUpdateReply(received, closed, &document)) {
    case ReplyProgress::Incomplete:
        break;
    case ReplyProgress::Failed:
        finish(Failed);
        break;
    case ReplyProgress::Complete:
        // The reply's bytes go before the document is parsed.
        received = QByteArray();
        finish(isUpdateAvailable(document, m_currentVersion) ? UpdateAvailable : NoUpdate);
        break;
    }
}

void VersionCheck::stop()
{
    deadline.stop();
    pendingReport.stop();
    const QSignalBlocker blocker(socket);
    socket.abort();
    received = QByteArray();
}

// The report waits for the event loop: an outcome may be known inside
// start() or in the middle of the socket's own signals, and neither may see
// the check started again or deleted under them.
void VersionCheck::finish(Outcome outcome)
{
    stop();
    m_outcome = outcome;
    pendingReport.start(0);
}
