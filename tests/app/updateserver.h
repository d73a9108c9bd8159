#ifndef UPDATESERVER_H
#define UPDATESERVER_H

#include <QByteArray>
#include <QElapsedTimer>
#include <QList>
#include <QMutex>
#include <QSemaphore>
#include <QThread>
#include <QUrl>

#include <atomic>

class QTcpSocket;

// An HTTP server on 127.0.0.1 for the version check, friendly or hostile. It
// runs in a thread of its own, so that it can send as fast as the loopback
// carries while the dialog's thread reads, and it serves one connection at a
// time: it reads the request head, records it and then behaves as set
// before start().
//
// It also serves clients that take it for their HTTP proxy: it grants the
// tunnel a CONNECT asks for, records where it was to lead, and serves the
// request that comes through it itself.
//
// Every connection ends by itself: the server never sends more than
// maximumStreamSize bytes, never serves one longer than maximumServeTime,
// and stops at once when the client goes.
class UpdateServer : public QThread
{
public:
    enum Behaviour {
        Answer, // sends response at once and closes the connection
        Close, // closes the connection without an answer
        Silent, // never answers and keeps the connection open
        Drip, // sends response one byte each interval, the first dripFrom bytes at once, then closes
        Stream, // sends response at once, then block again and again, one each interval, and never ends
    };

    static const qint64 maximumStreamSize = 512 * 1024 * 1024;
    static const int maximumServeTime = 60 * 1000;

    UpdateServer() = default;
    ~UpdateServer() override;

    // A whole reply with the given status line and body, framed by its length.
    static QByteArray httpResponse(const QByteArray &status, const QByteArray &body, const QByteArray &headers = {});

    // Listens and serves; false when the server cannot listen.
    bool start();
    QUrl url() const;

    Behaviour behaviour = Answer;
    QByteArray response;
    int dripFrom = 0;
    QByteArray block;
    int interval = 0;

    // The request heads received so far, in order.
    QList<QByteArray> requests() const;
    // The request lines of the tunnels asked for so far, in order.
    QList<QByteArray> tunnels() const;
    // Connections that the client closed before the server was done with them.
    int dropped() const;
    // Whether a connection is being served.
    bool serving() const;

protected:
    void run() override;

private:
    void serve(QTcpSocket &socket);
    bool readHead(QTcpSocket &socket, QByteArray *head);
    bool send(QTcpSocket &socket, const QByteArray &data);
    bool pause(QTcpSocket &socket, int milliseconds);
    bool clientGone(QTcpSocket &socket);

    QSemaphore listening;
    quint16 port = 0;
    std::atomic<bool> stopping{false};
    std::atomic<bool> busy{false};
    QElapsedTimer served;
    qint64 sent = 0;
    mutable QMutex mutex;
    QList<QByteArray> received;
    QList<QByteArray> tunnelled;
    int droppedCount = 0;
};

#endif
