#include "config-panelsmith.h"
#include "messagecapture.h"
#include "sanitizers.h"
#include "updatereply.h"
#include "updateserver.h"
#include "versioncheck.h"

#include <QElapsedTimer>
#include <QFile>
#include <QNetworkProxy>
#include <QPointer>
#include <QScopeGuard>
#include <QSignalSpy>
#include <QTcpServer>
#include <QTest>
#include <QTimer>

#include <zlib.h>

#include <ctime>

Q_DECLARE_METATYPE(ReplyProgress)

namespace {

// A gzip stream of zeros that never ends, as its start and a block that
// continues it: each block inflates to 1 MiB more, a thousand times its own
// size, however often it is sent. Blocks ended by a full flush leave the
// compressor as it was, so every block after the first is the same.
struct EndlessGzip
{
    QByteArray start;
    QByteArray block;
};

EndlessGzip endlessGzip()
{
    z_stream stream = {};
    if (deflateInit2(&stream, Z_BEST_COMPRESSION, Z_DEFLATED, 15 + 16, 9, Z_DEFAULT_STRATEGY) != Z_OK)
        return {};
    const QByteArray zeros(1024 * 1024, '\0');
    const auto compressed = [&] {
        QByteArray out(int(deflateBound(&stream, uLong(zeros.size()))) + 64, Qt::Uninitialized);
        stream.next_in = reinterpret_cast<Bytef *>(const_cast<char *>(zeros.constData()));
        stream.avail_in = uInt(zeros.size());
        stream.next_out = reinterpret_cast<Bytef *>(out.data());
        stream.avail_out = uInt(out.size());
        if (deflate(&stream, Z_FULL_FLUSH) != Z_OK || stream.avail_in != 0)
            return QByteArray();
        out.chop(int(stream.avail_out));
        return out;
    };
    EndlessGzip gzip{compressed(), compressed()};
    const QByteArray third = compressed();
    deflateEnd(&stream);
    return third == gzip.block ? gzip : EndlessGzip{};
}

// What a gzip reader makes of data, as far as it goes.
QByteArray inflated(const QByteArray &data)
{
    z_stream stream = {};
    if (inflateInit2(&stream, 15 + 16) != Z_OK)
        return {};
    QByteArray out(4 * 1024 * 1024, Qt::Uninitialized);
    stream.next_in = reinterpret_cast<Bytef *>(const_cast<char *>(data.constData()));
    stream.avail_in = uInt(data.size());
    stream.next_out = reinterpret_cast<Bytef *>(out.data());
    stream.avail_out = uInt(out.size());
    const int result = inflate(&stream, Z_SYNC_FLUSH);
    out.chop(int(stream.avail_out));
    inflateEnd(&stream);
    return result == Z_OK ? out : QByteArray();
}

// The peak of this process's resident memory in MiB, as the kernel counts it.
qint64 peakMemory()
{
    QFile status("/proc/self/status");
    if (!status.open(QIODevice::ReadOnly))
        return -1;
    for (const QByteArray &line : status.readAll().split('\n')) {
        if (line.startsWith("VmHWM:"))
            return line.mid(6).trimmed().split(' ').first().toLongLong() / 1024;
    }
    return -1;
}

// Lets the kernel count the peak afresh from the memory in use now.
bool resetPeakMemory()
{
    QFile clearRefs("/proc/self/clear_refs");
    return clearRefs.open(QIODevice::WriteOnly) && clearRefs.write("5") == 1;
}

// A port of this machine that nobody listens on, 0 when the system gives
// none out: one that a server had and has given back.
quint16 closedPort()
{
    QTcpServer server;
    return server.listen(QHostAddress::LocalHost) ? server.serverPort() : 0;
}

// The deadline of the checks against hostile servers, in milliseconds: the
// program's is longer, but every limit of the check holds the same.
const int shortDeadline = 2000;

} // namespace

class TestVersionCheck : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();

    void readReply_data();
    void readReply();
    void readReplyPrefixes_data();
    void readReplyPrefixes();
    void check_data();
    void check();
    void requestLine_data();
    void requestLine();
    void portOfTheUrl_data();
    void portOfTheUrl();
    void noServer_data();
    void noServer();
    void startAgain_data();
    void startAgain();
    void destroyedCheckDropsItsConnection();
    void receiverOfTheReport_data();
    void receiverOfTheReport();
    void hostileServer_data();
    void hostileServer();
};

void TestVersionCheck::initTestCase()
{
    QNetworkProxy::setApplicationProxy(QNetworkProxy::NoProxy);
    qRegisterMetaType<VersionCheck::Outcome>();
}

void TestVersionCheck::readReply_data()
{
    QTest::addColumn<QByteArray>("reply");
    QTest::addColumn<ReplyProgress>("open");
    QTest::addColumn<ReplyProgress>("closed");
    QTest::addColumn<QByteArray>("document");

    const auto incomplete = ReplyProgress::Incomplete;
    const auto complete = ReplyProgress::Complete;
    const auto failed = ReplyProgress::Failed;
    const QByteArray document = R"({"latest": 1.9})";
    const QByteArray length = "Content-Length: 15\r\n";
    const QByteArray chunked = "Transfer-Encoding: chunked\r\n\r\n5\r\n{\"lat\r\na;name=value\r\nest\": 1.9}\r\n0\r\n";

    QTest::newRow("length") << "HTTP/1.1 200 OK\r\n" + length + "\r\n" + document << complete << complete << document;
    QTest::newRow("bytes past the length")
        << "HTTP/1.1 200 OK\r\n" + length + "\r\n" + document + "garbage" << complete << complete << document;
    QTest::newRow("line feeds alone") << "HTTP/1.1 200 OK\nContent-Length: 15\n\n" + document << complete << complete
                                      << document;
    QTest::newRow("field names in any case")
        << "HTTP/1.1 200 OK\r\ncontent-LENGTH:15\r\n\r\n" + document << complete << complete << document;
    QTest::newRow("repeated length") << "HTTP/1.1 200 OK\r\n" + length + length + "\r\n" + document << complete
                                     << complete << document;
    QTest::newRow("HTTP/1.0") << "HTTP/1.0 200 OK\r\n" + length + "\r\n" + document << complete << complete
                              << document;
    QTest::newRow("HTTP 399") << "HTTP/1.1 399 Other\r\n" + length + "\r\n" + document << complete << complete
                              << document;
    QTest::newRow("no reason") << "HTTP/1.1 200\r\n" + length + "\r\n" + document << complete << complete << document;
    QTest::newRow("redirect")
        << QByteArray("HTTP/1.1 301 Moved Permanently\r\nLocation: /\r\nContent-Length: 5\r\n\r\nMoved")
                              << complete << complete << QByteArray("Moved");
    QTest::newRow("identity encoding") << "HTTP/1.1 200 OK\r\nContent-Encoding: identity\r\n" + length + "\r\n"
            + document << complete << complete << document;
    QTest::newRow("body to the close") << "HTTP/1.1 200 OK\r\n\r\n" + document << incomplete << complete << document;
    QTest::newRow("empty body to the close") << QByteArray("HTTP/1.1 204 No Content\r\n\r\n") << incomplete
                                             << complete << QByteArray();
    QTest::newRow("chunked") << "HTTP/1.1 200 OK\r\n" + chunked + "\r\n" << incomplete << complete << document;
    QTest::newRow("chunked over a length")
        << "HTTP/1.1 200 OK\r\nContent-Length: 3\r\n" + chunked + "\r\n" << incomplete << complete << document;
    QTest::newRow("chunked with trailer")
        << "HTTP/1.1 200 OK\r\n" + chunked + "Expires: never\r\n\r\n" << incomplete << complete << document;
    const QByteArray longestHead = "HTTP/1.1 200 OK\r\nX-Padding: ";
    const QByteArray padding(64 * 1024 - longestHead.size() - 4, 'x');
    QTest::newRow("head as long as it may be")
        << longestHead + padding + "\r\n\r\n" + document << incomplete << complete << document;

    QTest::newRow("head one byte too long")
        << longestHead + padding + "x\r\n\r\n" + document << failed << failed << QByteArray();
    QTest::newRow("status line without end") << "HTTP/1.1 200 " + QByteArray(64 * 1024, 'x') << failed << failed
                                             << QByteArray();
    QTest::newRow("HTTP 404") << "HTTP/1.1 404 Not Found\r\n" + length + "\r\n" + document << failed << failed
                              << QByteArray();
    QTest::newRow("HTTP 100") << QByteArray("HTTP/1.1 100 Continue\r\n\r\n") << failed << failed << QByteArray();
    QTest::newRow("HTTP 199") << "HTTP/1.1 199 Other\r\n" + length + "\r\n" + document << failed << failed
                              << QByteArray();
    QTest::newRow("HTTP 400") << "HTTP/1.1 400 Bad Request\r\n" + length + "\r\n" + document << failed << failed
                              << QByteArray();
    QTest::newRow("not HTTP") << QByteArray("SSH-2.0-OpenSSH\r\n") << incomplete << failed << QByteArray();
    QTest::newRow("HTTP/2") << "HTTP/2 200\r\n" + length + "\r\n" + document << failed << failed << QByteArray();
    QTest::newRow("status not a number")
        << "HTTP/1.1 2OO OK\r\n" + length + "\r\n" + document << failed << failed << QByteArray();
    QTest::newRow("field without a colon")
        << "HTTP/1.1 200 OK\r\nX-Padding\r\n" + length + "\r\n" + document << failed << failed << QByteArray();
    QTest::newRow("gzip") << "HTTP/1.1 200 OK\r\nContent-Encoding: gzip\r\n" + length + "\r\n" + document << failed
                          << failed << QByteArray();
    QTest::newRow("two lengths") << "HTTP/1.1 200 OK\r\n" + length + "Content-Length: 16\r\n\r\n" + document
                                 << failed << failed << QByteArray();
    QTest::newRow("length with a sign")
        << "HTTP/1.1 200 OK\r\nContent-Length: +15\r\n\r\n" + document << failed << failed << QByteArray();
    // A body of the limit's length is awaited; the check's count of the
    // bytes that arrive ends it in time.
    QTest::newRow("length of the limit") << "HTTP/1.1 200 OK\r\nContent-Length: 1048576\r\n\r\n" + document
                                         << incomplete << failed << QByteArray();
    QTest::newRow("length one past the limit")
        << "HTTP/1.1 200 OK\r\nContent-Length: 1048577\r\n\r\n" + document << failed << failed << QByteArray();
    QTest::newRow("cut short") << "HTTP/1.1 200 OK\r\nContent-Length: 16\r\n\r\n" + document << incomplete << failed
                               << QByteArray();
    QTest::newRow("other transfer coding")
        << QByteArray("HTTP/1.1 200 OK\r\nTransfer-Encoding: gzip, chunked\r\n\r\n0\r\n\r\n") << failed << failed
        << QByteArray();
    QTest::newRow("chunk size not hex")
        << QByteArray("HTTP/1.1 200 OK\r\nTransfer-Encoding: chunked\r\n\r\nzz\r\n") << incomplete << failed
        << QByteArray();
    QTest::newRow("chunk longer than its size")
        << QByteArray("HTTP/1.1 200 OK\r\nTransfer-Encoding: chunked\r\n\r\n2\r\nabc\r\n0\r\n\r\n") << incomplete
        << failed << QByteArray();
    QTest::newRow("chunk past the body") << QByteArray("HTTP/1.1 200 OK\r\nTransfer-Encoding: chunked\r\n\r\n10\r\nabc")
                                         << incomplete << failed << QByteArray();
    QTest::newRow("no last chunk") << QByteArray("HTTP/1.1 200 OK\r\nTransfer-Encoding: chunked\r\n\r\n3\r\nabc\r\n")
                                   << incomplete << failed << QByteArray();
}

void TestVersionCheck::readReply()
{
    QFETCH(QByteArray, reply);
    QFETCH(ReplyProgress, open);
    QFETCH(ReplyProgress, closed);
    QFETCH(QByteArray, document);

    QByteArray read = "untouched";
    QCOMPARE(readUpdateReply(reply, false, &read), open);
    if (open == ReplyProgress::Complete)
        QCOMPARE(read, document);
    read = "untouched";
    QCOMPARE(readUpdateReply(reply, true, &read), closed);
    if (closed == ReplyProgress::Complete)
        QCOMPARE(read, document);
}

void TestVersionCheck::readReplyPrefixes_data()
{
    QTest::addColumn<QByteArray>("reply");

    QTest::newRow("length") << UpdateServer::httpResponse("200 OK", R"({"latest": 1.9})");
    QTest::newRow("line feeds alone") << QByteArray("HTTP/1.1 200 OK\nContent-Length: 15\n\n{\"latest\": 1.9}");
    QTest::newRow("chunked") << QByteArray("HTTP/1.1 200 OK\r\nTransfer-Encoding: chunked\r\n\r\n"
                                           "5\r\n{\"lat\r\na\r\nest\": 1.9}\r\n0\r\nExpires: never\r\n\r\n");
}

// However the reply is cut, the part that has arrived is never taken for the
// whole: while the connection is open more is awaited, and once it is closed
// the reply has failed.
void TestVersionCheck::readReplyPrefixes()
{
    QFETCH(QByteArray, reply);
    QByteArray document;
    for (int size = 0; size < reply.size(); ++size) {
        const QByteArray part = reply.left(size);
        QCOMPARE(readUpdateReply(part, false, &document), ReplyProgress::Incomplete);
        QCOMPARE(readUpdateReply(part, true, &document), ReplyProgress::Failed);
    }
    QCOMPARE(readUpdateReply(reply, true, &document), ReplyProgress::Complete);
    QCOMPARE(document, QByteArray(R"({"latest": 1.9})"));
}

void TestVersionCheck::check_data()
{
    QTest::addColumn<int>("behaviour");
    QTest::addColumn<QByteArray>("response");
    QTest::addColumn<VersionCheck::Outcome>("outcome");

    const int answer = UpdateServer::Answer;
    const auto ok = [](const QByteArray &body, const QByteArray &headers = {}) {
        return UpdateServer::httpResponse("200 OK", body, headers);
    };
    const auto noUpdate = VersionCheck::NoUpdate;
    const auto update = VersionCheck::UpdateAvailable;
    const auto failed = VersionCheck::Failed;
    QTest::newRow("same version") << answer << ok(R"({"latest": 1.8})") << noUpdate;
    QTest::newRow("newer version") << answer << ok(R"({"latest": 1.81})") << update;
    QTest::newRow("1.10 is 1.1") << answer << ok(R"({"latest": 1.10})") << noUpdate;
    QTest::newRow("whole number") << answer << ok(R"({"name": "Panelsmith", "latest": 2})") << update;
    QTest::newRow("older version") << answer << ok(R"({"latest": 1.7})") << noUpdate;
    QTest::newRow("string") << answer << ok(R"({"latest": "1.9"})") << noUpdate;
    QTest::newRow("missing") << answer << ok(R"({"newest": 1.9})") << noUpdate;
    QTest::newRow("not an object") << answer << ok(R"([{"latest": 1.9}])") << noUpdate;
    QTest::newRow("not JSON") << answer << ok("latest = 1.9") << noUpdate;
    QTest::newRow("empty body") << answer << ok("") << noUpdate;
    QTest::newRow("body to the close")
        << answer << QByteArray("HTTP/1.1 200 OK\r\nConnection: close\r\n\r\n{\"latest\": 1.9}") << update;
    QTest::newRow("chunked") << answer
                             << QByteArray("HTTP/1.1 200 OK\r\nTransfer-Encoding: chunked\r\nConnection: close\r\n\r\n"
                                           "5\r\n{\"lat\r\na\r\nest\": 1.9}\r\n0\r\n\r\n")
                             << update;
    // Asked for the document as it is, a server that compresses it anyway
    // has not sent anything the check can read.
    QTest::newRow("compressed body") << answer << ok(endlessGzip().start, "Content-Encoding: gzip\r\n") << failed;
    const QByteArray newer = R"({"latest": 1.9})";
    QTest::newRow("HTTP 399") << answer << UpdateServer::httpResponse("399 Other", newer) << update;
    QTest::newRow("HTTP 400") << answer << UpdateServer::httpResponse("400 Bad Request", newer) << failed;
    QTest::newRow("HTTP 404") << answer << UpdateServer::httpResponse("404 Not Found", newer) << failed;
    QTest::newRow("HTTP 500") << answer << UpdateServer::httpResponse("500 Internal Server Error", "") << failed;
    QTest::newRow("redirect not followed")
        << answer << UpdateServer::httpResponse("302 Found", "Moved", "Location: /files/Panelsmith/moved.json\r\n")
        << noUpdate;
    QTest::newRow("not HTTP") << answer << QByteArray("SSH-2.0-OpenSSH\r\n") << failed;
    QTest::newRow("body cut short")
        << answer << ok(newer).replace("Content-Length: 15", "Content-Length: 99") << failed;
    QTest::newRow("connection closed") << int(UpdateServer::Close) << QByteArray() << failed;

    // The reply may take 1 MiB, head and body, and not a byte more.
    const int limit = 1024 * 1024;
    const auto replyOfSize = [&ok](int size, const QByteArray &before, const QByteArray &after) {
        const int headSize = ok(QByteArray(size, 'x')).size() - size;
        return ok(before + QByteArray(size - headSize - before.size() - after.size(), 'x') + after);
    };
    const QByteArray notesBefore = R"({"latest": 1.9, "notes": ")";
    const QByteArray notesAfter = "\"}";
    QCOMPARE(replyOfSize(limit, notesBefore, notesAfter).size(), limit);
    QTest::newRow("largest document") << answer << replyOfSize(limit, notesBefore, notesAfter) << update;
    QTest::newRow("document past the limit") << answer << replyOfSize(limit + 1, notesBefore, notesAfter) << failed;
    QTest::newRow("1 MiB of garbage") << answer << replyOfSize(limit, {}, {}) << noUpdate;
    QTest::newRow("past the limit, no length")
        << answer << QByteArray("HTTP/1.1 200 OK\r\nConnection: close\r\n\r\n") + QByteArray(limit, ' ') << failed;
}

// One request for the document as it is, one report, and no second request
// for a redirect.
void TestVersionCheck::check()
{
    QFETCH(int, behaviour);
    QFETCH(QByteArray, response);
    QFETCH(VersionCheck::Outcome, outcome);
    UpdateServer server;
    server.behaviour = UpdateServer::Behaviour(behaviour);
    server.response = response;
    QVERIFY(server.start());
    VersionCheck check;
    QSignalSpy finished(&check, &VersionCheck::finished);

    check.start(server.url(), QStringLiteral("1.8"));
    QVERIFY(finished.wait(10000));
    QTest::qWait(50);
    QCOMPARE(finished.count(), 1);
    QCOMPARE(finished.first().first().value<VersionCheck::Outcome>(), outcome);

    const QList<QByteArray> requests = server.requests();
    QCOMPARE(requests.size(), 1);
    const QList<QByteArray> lines = requests.first().split('\n');
    QCOMPARE(lines.first(), QByteArray("GET /files/Panelsmith/version.json HTTP/1.1\r"));
    QVERIFY(lines.contains("Host: " + server.url().authority().toLatin1() + "\r"));
    QVERIFY(lines.contains("Accept-Encoding: identity\r"));
    QVERIFY(lines.contains("Connection: close\r"));
}

void TestVersionCheck::requestLine_data()
{
    QTest::addColumn<QString>("target");
    QTest::addColumn<QByteArray>("line");

    QTest::newRow("path") << "/files/Panelsmith/version.json"
                          << QByteArray("GET /files/Panelsmith/version.json HTTP/1.1");
    QTest::newRow("query") << "/files/Panelsmith/version.json?channel=stable&from=1.8"
                           << QByteArray("GET /files/Panelsmith/version.json?channel=stable&from=1.8 HTTP/1.1");
    QTest::newRow("no path") << "" << QByteArray("GET / HTTP/1.1");
    QTest::newRow("no path, a query") << "?channel=stable" << QByteArray("GET /?channel=stable HTTP/1.1");
    QTest::newRow("spaces") << "/files/Panel smith/version.json?channel=the stable one"
                            << QByteArray("GET /files/Panel%20smith/version.json?channel=the%20stable%20one HTTP/1.1");
    QTest::newRow("fragment") << "/version.json?from=1.8#latest" << QByteArray("GET /version.json?from=1.8 HTTP/1.1");
}

// The request line names the whole of the URL past its authority but for the
// fragment, which stays with the client.
void TestVersionCheck::requestLine()
{
    QFETCH(QString, target);
    QFETCH(QByteArray, line);
    UpdateServer server;
    server.response = UpdateServer::httpResponse("200 OK", R"({"latest": 1.81})");
    QVERIFY(server.start());
    VersionCheck check;
    QSignalSpy finished(&check, &VersionCheck::finished);

    const QUrl url(QStringLiteral("http://127.0.0.1:%1%2").arg(server.url().port()).arg(target));
    check.start(url, QStringLiteral("1.8"));
    QVERIFY(finished.wait(10000));
    QCOMPARE(finished.first().first().value<VersionCheck::Outcome>(), VersionCheck::UpdateAvailable);
    QCOMPARE(server.requests().size(), 1);
    QCOMPARE(server.requests().first().split('\n').first(), line + '\r');
}

void TestVersionCheck::portOfTheUrl_data()
{
    QTest::addColumn<QUrl>("url");
    QTest::addColumn<QByteArray>("tunnel");
    QTest::addColumn<QByteArray>("host");

    const QUrl configured(QStringLiteral(PANELSMITH_UPDATE_URL));
    const QByteArray name = configured.host().toLatin1();
    const QByteArray port = configured.port() < 0 ? QByteArray() : ':' + QByteArray::number(configured.port());
    QTest::newRow("the build's address") << configured << "CONNECT " + name + (port.isEmpty() ? ":80" : port)
            + " HTTP/1.1" << "Host: " + name + port;
    QTest::newRow("no port") << QUrl("http://192.0.2.7/files/Panelsmith/version.json")
                             << QByteArray("CONNECT 192.0.2.7:80 HTTP/1.1") << QByteArray("Host: 192.0.2.7");
    QTest::newRow("a port of its own") << QUrl("http://192.0.2.7:8080/files/Panelsmith/version.json")
                                       << QByteArray("CONNECT 192.0.2.7:8080 HTTP/1.1")
                                       << QByteArray("Host: 192.0.2.7:8080");
}

// A URL without a port reaches the server on HTTP's own, port 80. The test
// server stands in as the proxy that the connection goes through, and so
// learns where it was to lead without taking port 80 of the machine.
void TestVersionCheck::portOfTheUrl()
{
    QFETCH(QUrl, url);
    QFETCH(QByteArray, tunnel);
    QFETCH(QByteArray, host);
    UpdateServer proxy;
    proxy.response = UpdateServer::httpResponse("200 OK", R"({"latest": 1.81})");
    QVERIFY(proxy.start());
    QNetworkProxy::setApplicationProxy(
        QNetworkProxy(QNetworkProxy::HttpProxy, QStringLiteral("127.0.0.1"), quint16(proxy.url().port())));
    const auto noProxy = qScopeGuard([] { QNetworkProxy::setApplicationProxy(QNetworkProxy::NoProxy); });
    VersionCheck check;
    QSignalSpy finished(&check, &VersionCheck::finished);

    check.start(url, QStringLiteral("1.8"));
    QVERIFY(finished.wait(10000));
    QCOMPARE(finished.first().first().value<VersionCheck::Outcome>(), VersionCheck::UpdateAvailable);
    QCOMPARE(proxy.tunnels(), QList<QByteArray>{tunnel});
    QCOMPARE(proxy.requests().size(), 1);
    const QList<QByteArray> lines = proxy.requests().first().split('\n');
    QCOMPARE(lines.first(), QByteArray("GET /files/Panelsmith/version.json HTTP/1.1\r"));
    QVERIFY2(lines.contains(host + '\r'), proxy.requests().first().constData());
}

void TestVersionCheck::noServer_data()
{
    QTest::addColumn<QUrl>("url");

    const quint16 port = closedPort();
    QVERIFY(port != 0);

    QTest::newRow("empty") << QUrl();
    QTest::newRow("no host") << QUrl("http:///files/Panelsmith/version.json");
    QTest::newRow("not HTTP") << QUrl(QString("ftp://127.0.0.1:%1/version.json").arg(port));
    QTest::newRow("nobody listening") << QUrl(QString("http://127.0.0.1:%1/version.json").arg(port));
    // The system refuses a connection to these at once, within the call that asks for it.
    QTest::newRow("broadcast address") << QUrl("http://255.255.255.255:9/version.json");
    QTest::newRow("multicast address") << QUrl("http://224.0.0.1/files/Panelsmith/version.json");
}

// A check that cannot even ask fails like any other: once, and only after
// start() has returned, so that the caller is ready for the report.
void TestVersionCheck::noServer()
{
    QFETCH(QUrl, url);
    VersionCheck check;
    QSignalSpy finished(&check, &VersionCheck::finished);
    check.start(url, QStringLiteral("1.8"));
    QCOMPARE(finished.count(), 0);
    QVERIFY(finished.wait(5000));
    QTest::qWait(50);
    QCOMPARE(finished.count(), 1);
    QCOMPARE(finished.first().first().value<VersionCheck::Outcome>(), VersionCheck::Failed);
}

void TestVersionCheck::startAgain_data()
{
    QTest::addColumn<int>("behaviour");
    QTest::addColumn<QByteArray>("response");
    QTest::addColumn<int>("timeout");
    QTest::addColumn<bool>("firstReports");

    // Of the drips, the status line and a part of the first field arrive
    // at once, the rest long after the test is done.
    const QByteArray older = UpdateServer::httpResponse("200 OK", R"({"latest": 1.7})");
    const QByteArray notFound = UpdateServer::httpResponse("404 Not Found", R"({"latest": 1.7})");
    const int timeout = VersionCheck::DefaultTimeout;
    QTest::newRow("while the server is silent") << int(UpdateServer::Silent) << QByteArray() << 300 << false;
    QTest::newRow("while the head arrives") << int(UpdateServer::Drip) << older << timeout << false;
    QTest::newRow("after HTTP 404") << int(UpdateServer::Answer) << notFound << timeout << true;
    QTest::newRow("after a deadline in the head") << int(UpdateServer::Drip) << older << 500 << true;
}

// Started again, the check reports on the new reply alone: nothing of the
// first connection, its bytes or its deadline, reaches the second check.
void TestVersionCheck::startAgain()
{
    QFETCH(int, behaviour);
    QFETCH(QByteArray, response);
    QFETCH(int, timeout);
    QFETCH(bool, firstReports);
    UpdateServer first;
    first.behaviour = UpdateServer::Behaviour(behaviour);
    first.response = response;
    first.dripFrom = 20;
    first.interval = 10 * 1000;
    QVERIFY(first.start());
    UpdateServer answering;
    answering.response = UpdateServer::httpResponse("200 OK", R"({"latest": 1.81})");
    QVERIFY(answering.start());
    VersionCheck check;
    QSignalSpy finished(&check, &VersionCheck::finished);
    check.setTimeout(timeout);
    check.start(first.url(), QStringLiteral("1.8"));
    QTRY_COMPARE_WITH_TIMEOUT(first.requests().size(), 1, 5000);
    if (firstReports) {
        QTRY_COMPARE_WITH_TIMEOUT(finished.count(), 1, 5000);
        QCOMPARE(finished.first().first().value<VersionCheck::Outcome>(), VersionCheck::Failed);
    } else {
        // Time for the first bytes to arrive.
        QTest::qWait(200);
        QCOMPARE(finished.count(), 0);
    }

    check.setTimeout(VersionCheck::DefaultTimeout);
    check.start(answering.url(), QStringLiteral("1.8"));
    const int reports = firstReports ? 2 : 1;
    QTRY_COMPARE_WITH_TIMEOUT(finished.count(), reports, 5000);
    QCOMPARE(finished.last().first().value<VersionCheck::Outcome>(), VersionCheck::UpdateAvailable);
    QTRY_VERIFY_WITH_TIMEOUT(!first.serving(), 5000);
    // Nothing more comes, not even once a short deadline of the first check has passed.
    QTest::qWait(timeout < VersionCheck::DefaultTimeout ? timeout + 100 : 100);
    QCOMPARE(finished.count(), reports);
    QCOMPARE(first.requests().size(), 1);
    QCOMPARE(answering.requests().size(), 1);
}

// A check destroyed while it waits closes its connection and reports
// nothing; Qt would warn of a signal from what is gone.
void TestVersionCheck::destroyedCheckDropsItsConnection()
{
    UpdateServer server;
    server.behaviour = UpdateServer::Silent;
    QVERIFY(server.start());
    QObject receiver;
    int reports = 0;
    {
        VersionCheck check;
        connect(&check, &VersionCheck::finished, &receiver, [&reports] { ++reports; });
        check.start(server.url(), QStringLiteral("1.8"));
        QTRY_COMPARE_WITH_TIMEOUT(server.requests().size(), 1, 5000);
    }
    QTRY_COMPARE_WITH_TIMEOUT(server.dropped(), 1, 5000);
    QCOMPARE(reports, 0);
}

void TestVersionCheck::receiverOfTheReport_data()
{
    QTest::addColumn<int>("behaviour");
    QTest::addColumn<QByteArray>("response");
    QTest::addColumn<QUrl>("url");
    QTest::addColumn<int>("timeout");
    QTest::addColumn<VersionCheck::Outcome>("outcome");
    QTest::addColumn<bool>("deletes");

    const quint16 port = closedPort();
    QVERIFY(port != 0);
    const QUrl nobody(QString("http://127.0.0.1:%1/version.json").arg(port));

    // The ways a check ends, each where the program learns of it: before it
    // asks, from the system at once or later, from the reply, from its
    // deadline. Rows without a behaviour have no server.
    struct Ending
    {
        const char *name;
        int behaviour;
        QByteArray response;
        QUrl url;
        int timeout;
        VersionCheck::Outcome outcome;
    };
    const int none = -1;
    const int answer = UpdateServer::Answer;
    const int timeout = VersionCheck::DefaultTimeout;
    const auto failed = VersionCheck::Failed;
    const QList<Ending> endings = {
        {"not HTTP", none, {}, QUrl("ftp://127.0.0.1/version.json"), timeout, failed},
        {"refused at once", none, {}, QUrl("http://255.255.255.255:9/version.json"), timeout, failed},
        {"nobody listening", none, {}, nobody, timeout, failed},
        {"connection closed", UpdateServer::Close, {}, {}, timeout, failed},
        {"HTTP 404", answer, UpdateServer::httpResponse("404 Not Found", ""), {}, timeout, failed},
        {"update", answer, UpdateServer::httpResponse("200 OK", R"({"latest": 1.81})"), {}, timeout,
         VersionCheck::UpdateAvailable},
        {"deadline", UpdateServer::Silent, {}, {}, 300, failed},
    };
    for (const Ending &ending : endings) {
        for (const bool deletes : {true, false}) {
            QTest::addRow("%s, %s", ending.name, deletes ? "deleted" : "started again")
                << ending.behaviour << ending.response << ending.url << ending.timeout << ending.outcome << deletes;
        }
    }
}

// However the check ended, the receiver of its report may delete it there
// and then, or start it again and have the new check's report alone next;
// nothing of the first check runs on.
void TestVersionCheck::receiverOfTheReport()
{
    QFETCH(int, behaviour);
    QFETCH(QByteArray, response);
    QFETCH(QUrl, url);
    QFETCH(int, timeout);
    QFETCH(VersionCheck::Outcome, outcome);
    QFETCH(bool, deletes);
    UpdateServer server;
    server.behaviour = UpdateServer::Behaviour(qMax(behaviour, 0));
    server.response = response;
    if (behaviour >= 0) {
        QVERIFY(server.start());
        url = server.url();
    }
    UpdateServer answering;
    answering.response = UpdateServer::httpResponse("200 OK", R"({"latest": 1.7})");
    QVERIFY(answering.start());
    MessageCapture messages;
    QPointer<VersionCheck> check = new VersionCheck;
    const auto cleanup = qScopeGuard([&check] { delete check.data(); });
    check->setTimeout(timeout);
    QList<VersionCheck::Outcome> reports;
    connect(check.data(), &VersionCheck::finished, [&](VersionCheck::Outcome reported) {
        reports << reported;
        if (deletes) {
            delete check.data();
        } else if (reports.size() == 1) {
            check->setTimeout(VersionCheck::DefaultTimeout);
            check->start(answering.url(), QStringLiteral("1.8"));
        }
    });

    check->start(url, QStringLiteral("1.8"));
    const QList<VersionCheck::Outcome> expected =
        deletes ? QList<VersionCheck::Outcome>{outcome} : QList<VersionCheck::Outcome>{outcome, VersionCheck::NoUpdate};
    QTRY_COMPARE_WITH_TIMEOUT(reports.size(), expected.size(), 5000);
    QCOMPARE(reports, expected);
    QCOMPARE(check.isNull(), deletes);
    QCOMPARE(answering.requests().size(), deletes ? 0 : 1);
    QTRY_VERIFY_WITH_TIMEOUT(!server.serving(), 5000);
    // Nothing more comes, not even once a short deadline of the first check has passed.
    QTest::qWait(timeout < VersionCheck::DefaultTimeout ? timeout + 100 : 100);
    QCOMPARE(reports, expected);
    QCOMPARE(messages.take(), QStringList());
}

void TestVersionCheck::hostileServer_data()
{
    QTest::addColumn<int>("behaviour");
    QTest::addColumn<QByteArray>("response");
    QTest::addColumn<int>("dripFrom");
    QTest::addColumn<QByteArray>("block");
    QTest::addColumn<int>("interval");
    QTest::addColumn<int>("deadline");
    QTest::addColumn<VersionCheck::Outcome>("outcome");
    QTest::addColumn<int>("earliest");
    QTest::addColumn<int>("latest");
    QTest::addColumn<bool>("steady");

    // The cases a deadline ends end by it, which a coarse timer may reach a
    // little early and a loaded machine late. The cases a limit ends run
    // with the program's own deadline and end long before it.
    const int deadline = shortDeadline;
    const int early = deadline * 9 / 10;
    const int late = deadline * 2;
    const int longDeadline = VersionCheck::DefaultTimeout;
    const int limited = longDeadline / 6;
    const auto failed = VersionCheck::Failed;
    const QByteArray document = UpdateServer::httpResponse("200 OK", R"({"latest": 1.9})");
    const QByteArray statusLine = "HTTP/1.1 200 OK\r\n";
    const QByteArray headerLine = "X-Padding: " + QByteArray(40, 'x') + "\r\n";
    const QByteArray longBody = "HTTP/1.1 200 OK\r\nContent-Type: application/json\r\nContent-Length: 1000\r\n\r\n";
    const QByteArray endlessBody = "HTTP/1.1 200 OK\r\nContent-Type: application/json\r\nConnection: close\r\n\r\n"
                                   "{\"latest\": 1.9, \"notes\": \"";

    QTest::newRow("silent") << int(UpdateServer::Silent) << QByteArray() << 0 << QByteArray() << 0 << deadline
                            << failed << early << late << true;
    QTest::newRow("drip-head") << int(UpdateServer::Drip) << document << 0 << QByteArray() << deadline / 10
                               << deadline << failed << early << late << true;
    QTest::newRow("drip-body") << int(UpdateServer::Drip) << longBody + QByteArray(1000, ' ') << int(longBody.size())
                               << QByteArray() << deadline / 10 << deadline << failed << early << late << true;
    QTest::newRow("header-lines") << int(UpdateServer::Stream) << statusLine << 0 << headerLine << 10 << deadline
                                  << failed << early << late << true;
    QTest::newRow("header-flood") << int(UpdateServer::Stream) << statusLine << 0 << headerLine.repeated(1000) << 0
                                  << longDeadline << failed << 0 << limited << true;
    QTest::newRow("body-flood") << int(UpdateServer::Stream) << endlessBody << 0 << QByteArray(64 * 1024, 'x') << 0
                                << longDeadline << failed << 0 << limited << true;
    // A compressed body without end: whatever inflated it would never be done.
    const EndlessGzip gzip = endlessGzip();
    QVERIFY(!gzip.block.isEmpty() && gzip.block.size() < 4096);
    QCOMPARE(inflated(gzip.start + gzip.block + gzip.block), QByteArray(3 * 1024 * 1024, '\0'));
    QTest::newRow("gzip-bomb") << int(UpdateServer::Stream)
                               << "HTTP/1.1 200 OK\r\nContent-Encoding: gzip\r\nConnection: close\r\n\r\n" + gzip.start
                               << 0 << gzip.block << 0 << longDeadline << failed << 0 << limited << true;
    // The costliest document to parse that the check takes: numbers, as many
    // as fit below the size limit. The program parses it in one go, which no
    // deadline shortens and which holds up the event loop as long as it
    // takes, so neither is bounded here beyond the check's deadline.
    QByteArray numbers = R"({"latest": 1.9, "notes": [0)";
    const QByteArray numbersHead = UpdateServer::httpResponse("200 OK", QByteArray());
    while (numbersHead.size() + 8 + numbers.size() + 2 < 1024 * 1024)
        numbers += ",0";
    QTest::newRow("largest-document") << int(UpdateServer::Answer)
                                      << UpdateServer::httpResponse("200 OK", numbers + "]}") << 0 << QByteArray() << 0
                                      << longDeadline << VersionCheck::UpdateAvailable << 0 << longDeadline << false;
    // Slow, but whole well before the deadline: the last bytes a twentieth
    // of the deadline apart.
    const int lastBytes = 5;
    QTest::newRow("slow-document") << int(UpdateServer::Drip) << document << int(document.size()) - lastBytes
                                   << QByteArray() << deadline / 20 << deadline << VersionCheck::UpdateAvailable
                                   << deadline / 20 * lastBytes << deadline << true;
}

// Against a server that never ends its reply, or ends it slowly, the check
// ends in time with the right outcome, within little memory and with the
// event loop answering all the while up to the report; once it has ended,
// nothing of it goes on. The peak memory is counted afresh for each case.
void TestVersionCheck::hostileServer()
{
    QFETCH(int, behaviour);
    QFETCH(QByteArray, response);
    QFETCH(int, dripFrom);
    QFETCH(QByteArray, block);
    QFETCH(int, interval);
    QFETCH(int, deadline);
    QFETCH(VersionCheck::Outcome, outcome);
    QFETCH(int, earliest);
    QFETCH(int, latest);
    QFETCH(bool, steady);

    UpdateServer server;
    server.behaviour = UpdateServer::Behaviour(behaviour);
    server.response = response;
    server.dripFrom = dripFrom;
    server.block = block;
    server.interval = interval;
    QVERIFY(server.start());
    VersionCheck check;
    check.setTimeout(deadline);
    QSignalSpy finished(&check, &VersionCheck::finished);

    // The longest the event loop stood still, from the start of the check
    // to its report: the gaps between beats and the last one before it.
    QTimer heartbeat;
    heartbeat.setInterval(20);
    QElapsedTimer sinceBeat;
    qint64 longestBeat = 0;
    connect(&heartbeat, &QTimer::timeout, this, [&] { longestBeat = qMax(longestBeat, sinceBeat.restart()); });
    connect(&check, &VersionCheck::finished, this, [&] {
        longestBeat = qMax(longestBeat, sinceBeat.elapsed());
        heartbeat.stop();
    });
    const bool peakCounted = resetPeakMemory();
    QElapsedTimer checking;
    checking.start();
    sinceBeat.start();
    heartbeat.start();
    check.start(server.url(), QStringLiteral("1.8"));

    QVERIFY(finished.wait(latest + 5000));
    const qint64 ended = checking.elapsed();
    QCOMPARE(finished.count(), 1);
    QCOMPARE(finished.first().first().value<VersionCheck::Outcome>(), outcome);
    qInfo("ended after %lld ms, the event loop stood still for %lld ms at the longest", ended, longestBeat);
    QVERIFY2(ended >= earliest && ended <= latest, qPrintable(QString("ended after %1 ms").arg(ended)));
    if (steady)
        QVERIFY2(longestBeat < 500, qPrintable(QString("the event loop stood still for %1 ms").arg(longestBeat)));

    // Nothing goes on: the connection is gone and no core keeps busy.
    QTRY_VERIFY_WITH_TIMEOUT(!server.serving(), 5000);
    const std::clock_t before = std::clock();
    QTest::qWait(500);
    const double busy = double(std::clock() - before) / CLOCKS_PER_SEC;
    QVERIFY2(busy < 0.125, qPrintable(QString("%1 s of processor time in half a second after the check").arg(busy)));
    QCOMPARE(finished.count(), 1);

    if (!peakCounted)
        QSKIP("This kernel cannot count the peak memory afresh (/proc/self/clear_refs): "
              "the memory bound goes unchecked.");
    const qint64 peak = peakMemory();
    qInfo("peak memory %lld MiB", peak);
    QVERIFY(peak > 0);
    QVERIFY2(peak < 100 || underAddressSanitizer, qPrintable(QString("peak memory %1 MiB").arg(peak)));
}

QTEST_GUILESS_MAIN(TestVersionCheck)

#include "tst_versioncheck.moc"
