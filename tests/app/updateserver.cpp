#include "updateserver.h"

#include <QMutexLocker>
#include <QTcpServer>
#include <QTcpSocket>

namespace {

// How long the server's blocking calls wait before they look whether it is
// asked to stop or has served long enough.
const int slice = 50;

} // namespace

QByteArray UpdateServer::httpResponse(const QByteArray &status, const QByteArray &body, const QByteArray &headers)
{
    return "HTTP/1.1 " + status + "\r\nContent-Type: application/json\r\nContent-Length: "
        + QByteArray::number(body.size()) + "\r\nConnection: close\r\n" + headers + "\r\n" + body;
}

UpdateServer::~UpdateServer()
{
    stopping = true;
    wait();
}

bool UpdateServer::start()
{
    QThread::start();
    listening.acquire();
    return port != 0;
}

QUrl UpdateServer::url() const
{
    return QUrl(QStringLiteral("http://127.0.0.1:%1/files/Panelsmith/version.json").arg(port));
}

QList<QByteArray> UpdateServer::requests() const
{
    QMutexLocker locker(&mutex);
    return received;
}

QList<QByteArray> UpdateServer::tunnels() const
{
    QMutexLocker locker(&mutex);
    return tunnelled;
}

int UpdateServer::dropped() const
{
    QMutexLocker locker(&mutex);
    return droppedCount;
}

bool UpdateServer::serving() const
{
    return busy;
}

void UpdateServer::run()
{
    QTcpServer server;
    if (server.listen(QHostAddress::LocalHost))
        port = server.serverPort();
    listening.release();
    if (!port)
        return;
    while (!stopping) {
        if (!server.waitForNewConnection(slice))
            continue;
        busy = true;
        QTcpSocket *socket = server.nextPendingConnection();
        serve(*socket);
        delete socket;
        busy = false;
    }
}

void UpdateServer::serve(QTcpSocket &socket)
{
    served.start();
    sent = 0;
    QByteArray head;
    if (!readHead(socket, &head))
        return;
    if (head.startsWith("CONNECT ")) {
        {
            QMutexLocker locker(&mutex);
            tunnelled << head.left(head.indexOf("\r\n"));
        }
        if (!send(socket, "HTTP/1.1 200 Connection established\r\n\r\n") || !readHead(socket, &head))
            return;
    }
    {
        QMutexLocker locker(&mutex);
        received << head;
    }

    switch (behaviour) {
    case Answer:
        if (send(socket, response))
            socket.disconnectFromHost();
        break;
    case Close:
        socket.abort();
        break;
    case Silent:
        while (pause(socket, slice)) {
        }
        break;
    case Drip:
        if (!send(socket, response.left(dripFrom)))
            break;
        for (int i = dripFrom; i < response.size(); ++i) {
            if (!pause(socket, interval) || !send(socket, response.mid(i, 1)))
                return;
        }
        socket.disconnectFromHost();
        break;
    case Stream:
        if (!send(socket, response))
            break;
        while (sent < maximumStreamSize && send(socket, block) && pause(socket, interval)) {
        }
        // Past the limit the reply stays unended, and the client has to end it.
        while (pause(socket, slice)) {
        }
        break;
    }
    if (socket.state() == QAbstractSocket::ConnectedState)
        socket.waitForDisconnected(slice);
}

// Reads one request head, without its empty line; false when the client has
// gone or the server stops first. A client sends nothing more before it has
// its answer.
bool UpdateServer::readHead(QTcpSocket &socket, QByteArray *head)
{
    head->clear();
    while (!head->contains("\r\n\r\n")) {
        if (!socket.waitForReadyRead(slice) && clientGone(socket))
            return false;
        *head += socket.readAll();
    }
    head->truncate(head->indexOf("\r\n\r\n") + 2);
    return true;
}

// Sends all of data; false when the client has gone or the server stops.
bool UpdateServer::send(QTcpSocket &socket, const QByteArray &data)
{
    socket.write(data);
    sent += data.size();
    while (socket.bytesToWrite() > 0) {
        if (!socket.waitForBytesWritten(slice) && clientGone(socket))
            return false;
    }
    return !clientGone(socket);
}

// Waits the given time; false when the client has gone or the server stops.
bool UpdateServer::pause(QTcpSocket &socket, int milliseconds)
{
    QElapsedTimer paused;
    paused.start();
    for (;;) {
        if (clientGone(socket))
            return false;
        const qint64 left = milliseconds - paused.elapsed();
        if (left <= 0)
            return true;
        socket.waitForReadyRead(int(qMin<qint64>(slice, left)));
    }
}

bool UpdateServer::clientGone(QTcpSocket &socket)
{
    if (socket.state() != QAbstractSocket::ConnectedState) {
        QMutexLocker locker(&mutex);
        ++droppedCount;
        return true;
    }
    return stopping || served.elapsed() > maximumServeTime;
}
