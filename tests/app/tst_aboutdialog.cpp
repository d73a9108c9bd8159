#include "aboutdialog.h"
#include "config-panelsmith.h"
#include "helpprovider.h"
#include "sanitizers.h"
#include "updateserver.h"

#include <QDesktopServices>
#include <QElapsedTimer>
#include <QFile>
#include <QLabel>
#include <QNetworkProxy>
#include <QPushButton>
#include <QSignalSpy>
#include <QStackedWidget>
#include <QTcpServer>
#include <QTest>
#include <QTimer>

#include <zlib.h>

#include <ctime>
#include <vector>

Q_DECLARE_METATYPE(ReplyProgress)

static QByteArray httpResponse(const QByteArray &status, const QByteArray &body, const QByteArray &headers = {})
{
    return "HTTP/1.1 " + status + "\r\nContent-Type: application/json\r\nContent-Length: "
        + QByteArray::number(body.size()) + "\r\nConnection: close\r\n" + headers + "\r\n" + body;
}

// data, repeated the given number of times, as one gzip member.
static QByteArray gzip(const QByteArray &data, int repeat = 1)
{
    z_stream stream = {};
    if (deflateInit2(&stream, Z_BEST_COMPRESSION, Z_DEFLATED, 15 + 16, 9, Z_DEFAULT_STRATEGY) != Z_OK)
        return {};
    QByteArray compressed;
    std::vector<Bytef> out(64 * 1024);
    for (int i = 0; i < repeat; ++i) {
        stream.next_in = reinterpret_cast<Bytef *>(const_cast<char *>(data.constData()));
        stream.avail_in = uInt(data.size());
        do {
            stream.next_out = out.data();
            stream.avail_out = uInt(out.size());
            deflate(&stream, i + 1 < repeat ? Z_NO_FLUSH : Z_FINISH);
            compressed.append(reinterpret_cast<const char *>(out.data()), int(out.size() - stream.avail_out));
        } while (stream.avail_out == 0);
    }
    deflateEnd(&stream);
    return compressed;
}

// The peak of this process's resident memory in MiB, as the kernel counts it.
static qint64 peakMemory()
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

// The main window's part: shows help pages by name.
class HelpWindow : public QWidget, public HelpProvider
{
public:
    void showHelp(const QString &page) override { pages << page; }

    QStringList pages;
};

// Stands in for the desktop's web browser.
class UrlRecorder : public QObject
{
    Q_OBJECT

public slots:
    void openUrl(const QUrl &url) { urls << url; }

public:
    QList<QUrl> urls;
};

class TestAboutDialog : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();

    void form();
    void buildAddresses();
    void homepage();
    void updateUrl();
    void links_data();
    void links();
    void linkWithoutHelpWindow();

    void readReply_data();
    void readReply();
    void readReplyPrefixes_data();
    void readReplyPrefixes();
    void versionCheck_data();
    void versionCheck();
    void checkRunsOnce();
    void noServer_data();
    void noServer();
    void pendingCheckGoesWithDialog();
    void hostileServer_data();
    void hostileServer();

private:
    static QStackedWidget *pages(AboutDialog *dialog) { return dialog->findChild<QStackedWidget *>("stackedWidget"); }
    static QString shownText(AboutDialog *dialog);
    void startCheck(AboutDialog *dialog);

    HelpWindow *mainWindow = nullptr;
    UrlRecorder browser;
};

void TestAboutDialog::initTestCase()
{
    QNetworkProxy::setApplicationProxy(QNetworkProxy::NoProxy);
    QApplication::setApplicationDisplayName("Panelsmith for Krita");
    QApplication::setApplicationVersion("1.8");
    QPixmap icon(128, 128);
    icon.fill(Qt::red);
    QApplication::setWindowIcon(icon);
    QDesktopServices::setUrlHandler("http", &browser, "openUrl");
    QDesktopServices::setUrlHandler("https", &browser, "openUrl");
}

void TestAboutDialog::init()
{
    mainWindow = new HelpWindow;
    browser.urls.clear();
}

void TestAboutDialog::cleanup()
{
    delete mainWindow;
}

QString TestAboutDialog::shownText(AboutDialog *dialog)
{
    QWidget *page = pages(dialog)->currentWidget();
    if (auto button = page->findChild<QPushButton *>())
        return button->text();
    return page->findChild<QLabel *>()->text();
}

void TestAboutDialog::startCheck(AboutDialog *dialog)
{
    dialog->show();
    QVERIFY(QTest::qWaitForWindowExposed(dialog));
    auto button = dialog->findChild<QPushButton *>("update_pushButton");
    QTest::mouseClick(button, Qt::LeftButton);
    QCOMPARE(pages(dialog)->currentIndex(), 1);
}

void TestAboutDialog::form()
{
    AboutDialog dialog(mainWindow);

    QCOMPARE(dialog.objectName(), QString("AboutDialog"));
    QCOMPARE(dialog.windowTitle(), QString("About"));
    QVERIFY(dialog.isModal());
    QVERIFY(!(dialog.windowFlags() & Qt::WindowContextHelpButtonHint));
    QCOMPARE(dialog.minimumSize(), dialog.sizeHint());
    QCOMPARE(dialog.maximumSize(), dialog.sizeHint());

    const QPixmap icon = dialog.findChild<QLabel *>("icon_label")->pixmap(Qt::ReturnByValue);
    QCOMPARE(icon.size(), QSize(64, 64));
    QCOMPARE(icon.toImage().pixelColor(32, 32), QColor(Qt::red));
    QCOMPARE(dialog.findChild<QLabel *>("appName_label")->text(), QString("<b>Panelsmith for Krita</b>"));
    QCOMPARE(dialog.findChild<QLabel *>("appVersion_label")->text(), QString("Version 1.8"));
    QCOMPARE(dialog.findChild<QLabel *>("label_2")->text(), QString("Created by Tollhaven"));
    QVERIFY(dialog.findChild<QLabel *>("homepage_label")->text().isEmpty());

    const QStringList names = {"page", "page_2", "page_3", "page_4", "page_5"};
    const QStringList texts = {"&Check for Updates", QString::fromUtf8("Checking\u2026"), "No Updates available",
                               "An Update is available", "Error getting update information"};
    QStackedWidget *stack = pages(&dialog);
    QCOMPARE(stack->count(), names.size());
    QCOMPARE(stack->currentIndex(), 0);
    for (int i = 0; i < names.size(); ++i) {
        stack->setCurrentIndex(i);
        QCOMPARE(stack->widget(i)->objectName(), names.at(i));
        QCOMPARE(shownText(&dialog), texts.at(i));
    }
}

void TestAboutDialog::buildAddresses()
{
    const QUrl homepage(PANELSMITH_HOMEPAGE_URL);
    QCOMPARE(homepage.scheme(), QString("http"));
    QCOMPARE(homepage.path(), QString("/2165"));
    const QUrl update(PANELSMITH_UPDATE_URL);
    QCOMPARE(update.scheme(), QString("http"));
    QCOMPARE(update.path(), QString("/files/Panelsmith/version.json"));
}

void TestAboutDialog::homepage()
{
    AboutDialog dialog(mainWindow);
    QSignalSpy changed(&dialog, &AboutDialog::homepageChanged);

    dialog.setHomepage("http://www.example.org/2165");
    dialog.setHomepage("http://www.example.org/2165");
    QCOMPARE(changed.count(), 1);
    QCOMPARE(dialog.homepage(), QString("http://www.example.org/2165"));
    QCOMPARE(dialog.findChild<QLabel *>("homepage_label")->text(),
             QString("<a href=\"http://www.example.org/2165\">Homepage</a> | <a href=\"license.html\">License</a>"));

    dialog.setProperty("homepage", "https://example.org/");
    QCOMPARE(changed.count(), 2);
    QCOMPARE(changed.last().first().toString(), QString("https://example.org/"));
}

void TestAboutDialog::updateUrl()
{
    AboutDialog dialog(mainWindow);
    QSignalSpy changed(&dialog, &AboutDialog::updateUrlChanged);
    QVERIFY(dialog.updateUrl().isEmpty());

    dialog.setUpdateUrl(QUrl("http://127.0.0.1/version.json"));
    dialog.setUpdateUrl(QUrl("http://127.0.0.1/version.json"));
    QCOMPARE(changed.count(), 1);
    QCOMPARE(dialog.property("updateUrl").toUrl(), QUrl("http://127.0.0.1/version.json"));
}

void TestAboutDialog::links_data()
{
    QTest::addColumn<QString>("link");
    QTest::addColumn<bool>("web");

    QTest::newRow("License") << "license.html" << false;
    QTest::newRow("Homepage") << "http://www.example.org/2165" << true;
    QTest::newRow("https") << "https://www.example.org/" << true;
    QTest::newRow("capital HTTP is a page name") << "HTTP://www.example.org/" << false;
}

void TestAboutDialog::links()
{
    QFETCH(QString, link);
    QFETCH(bool, web);
    AboutDialog dialog(mainWindow);
    dialog.setHomepage("http://www.example.org/2165");
    dialog.show();
    QVERIFY(QTest::qWaitForWindowExposed(&dialog));

    auto label = dialog.findChild<QLabel *>("homepage_label");
    const QString clickable = QString(link).replace("https://www.example.org/", "http://www.example.org/2165");
    if (link == "license.html" || link == "http://www.example.org/2165") {
        // Click the link as shown: "Homepage | License".
        const QString before = link == "license.html" ? "Homepage | Lic" : "Hom";
        QTest::mouseClick(label, Qt::LeftButton, Qt::NoModifier,
                          QPoint(label->contentsRect().left() + label->fontMetrics().horizontalAdvance(before),
                                 label->height() / 2));
    } else {
        QVERIFY(QMetaObject::invokeMethod(label, "linkActivated", Q_ARG(QString, link)));
    }

    if (web) {
        QCOMPARE(browser.urls, QList<QUrl>{QUrl(link)});
        QVERIFY(mainWindow->pages.isEmpty());
        QVERIFY(dialog.isVisible());
    } else {
        QVERIFY(browser.urls.isEmpty());
        QCOMPARE(mainWindow->pages, QStringList{link});
        QVERIFY(!dialog.isVisible());
    }
}

void TestAboutDialog::linkWithoutHelpWindow()
{
    QWidget parent;
    AboutDialog dialog(&parent);
    dialog.show();
    QVERIFY(QMetaObject::invokeMethod(dialog.findChild<QLabel *>("homepage_label"), "linkActivated",
                                      Q_ARG(QString, "license.html")));
    QVERIFY(dialog.isVisible());
}

void TestAboutDialog::readReply_data()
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
    QTest::newRow("length past the limit") << "HTTP/1.1 200 OK\r\nContent-Length: 33554433\r\n\r\n" + document
                                           << failed << failed << QByteArray();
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

void TestAboutDialog::readReply()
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

void TestAboutDialog::readReplyPrefixes_data()
{
    QTest::addColumn<QByteArray>("reply");

    QTest::newRow("length") << httpResponse("200 OK", R"({"latest": 1.9})");
    QTest::newRow("line feeds alone") << QByteArray("HTTP/1.1 200 OK\nContent-Length: 15\n\n{\"latest\": 1.9}");
    QTest::newRow("chunked") << QByteArray("HTTP/1.1 200 OK\r\nTransfer-Encoding: chunked\r\n\r\n"
                                           "5\r\n{\"lat\r\na\r\nest\": 1.9}\r\n0\r\nExpires: never\r\n\r\n");
}

// However the reply is cut, the part that has arrived is never taken for the
// whole: while the connection is open more is awaited, and once it is closed
// the reply has failed.
void TestAboutDialog::readReplyPrefixes()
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

void TestAboutDialog::versionCheck_data()
{
    QTest::addColumn<int>("behaviour");
    QTest::addColumn<QByteArray>("response");
    QTest::addColumn<int>("page");

    const int answer = UpdateServer::Answer;
    const QByteArray ok = "200 OK";
    QTest::newRow("same version") << answer << httpResponse(ok, R"({"latest": 1.8})") << 2;
    QTest::newRow("newer version") << answer << httpResponse(ok, R"({"latest": 1.81})") << 3;
    QTest::newRow("1.10 is 1.1") << answer << httpResponse(ok, R"({"latest": 1.10})") << 2;
    QTest::newRow("whole number") << answer << httpResponse(ok, R"({"name": "Panelsmith", "latest": 2})") << 3;
    QTest::newRow("older version") << answer << httpResponse(ok, R"({"latest": 1.7})") << 2;
    QTest::newRow("string") << answer << httpResponse(ok, R"({"latest": "1.9"})") << 2;
    QTest::newRow("missing") << answer << httpResponse(ok, R"({"newest": 1.9})") << 2;
    QTest::newRow("not an object") << answer << httpResponse(ok, R"([{"latest": 1.9}])") << 2;
    QTest::newRow("not JSON") << answer << httpResponse(ok, "latest = 1.9") << 2;
    QTest::newRow("empty body") << answer << httpResponse(ok, "") << 2;
    QTest::newRow("body to the close")
        << answer << QByteArray("HTTP/1.1 200 OK\r\nConnection: close\r\n\r\n{\"latest\": 1.9}") << 3;
    QTest::newRow("chunked") << answer
                             << QByteArray("HTTP/1.1 200 OK\r\nTransfer-Encoding: chunked\r\nConnection: close\r\n\r\n"
                                           "5\r\n{\"lat\r\na\r\nest\": 1.9}\r\n0\r\n\r\n")
                             << 3;
    // Asked for the document as it is, a server that compresses it anyway
    // has not sent anything the check can read.
    const QByteArray compressed = gzip(R"({"latest": 1.9})");
    QTest::newRow("compressed document")
        << answer << httpResponse(ok, compressed, "Content-Encoding: gzip\r\n") << 4;
    QTest::newRow("HTTP 404") << answer << httpResponse("404 Not Found", R"({"latest": 1.9})") << 4;
    QTest::newRow("HTTP 500") << answer << httpResponse("500 Internal Server Error", "") << 4;
    QTest::newRow("redirect not followed")
        << answer << httpResponse("302 Found", "Moved", "Location: /files/Panelsmith/moved.json\r\n") << 2;
    QTest::newRow("not HTTP") << answer << QByteArray("SSH-2.0-OpenSSH\r\n") << 4;
    QTest::newRow("body cut short")
        << answer << httpResponse(ok, R"({"latest": 1.9})").replace("Content-Length: 15", "Content-Length: 99") << 4;
    QTest::newRow("connection closed") << int(UpdateServer::Close) << QByteArray() << 4;

    // The reply may take 1 MiB, head and body.
    const auto document = [&ok](int replySize) {
        const QByteArray frame = R"({"latest": 1.9, "notes": ""})";
        const int headSize = httpResponse(ok, QByteArray(replySize, 'x')).size() - replySize;
        const QByteArray notes(replySize - headSize - frame.size(), 'x');
        return httpResponse(ok, R"({"latest": 1.9, "notes": ")" + notes + "\"}");
    };
    QCOMPARE(document(1024 * 1024).size(), 1024 * 1024);
    QTest::newRow("largest document") << answer << document(1024 * 1024) << 3;
    QTest::newRow("past the limit") << answer << document(1024 * 1024 + 1) << 4;
    QTest::newRow("1 MiB of garbage") << answer << httpResponse(ok, QByteArray(1000000, 'x')) << 2;
    QTest::newRow("past the limit, no length")
        << answer << QByteArray("HTTP/1.1 200 OK\r\nConnection: close\r\n\r\n") + QByteArray(1024 * 1024, ' ') << 4;
}

void TestAboutDialog::versionCheck()
{
    QFETCH(int, behaviour);
    QFETCH(QByteArray, response);
    QFETCH(int, page);
    UpdateServer server;
    server.behaviour = UpdateServer::Behaviour(behaviour);
    server.response = response;
    QVERIFY(server.start());
    AboutDialog dialog(mainWindow);
    dialog.setUpdateUrl(server.url());

    startCheck(&dialog);

    QTRY_COMPARE_WITH_TIMEOUT(pages(&dialog)->currentIndex(), page, 10000);
    // One request, for the document as it is, and no second one for a redirect.
    const QList<QByteArray> requests = server.requests();
    QCOMPARE(requests.size(), 1);
    const QList<QByteArray> lines = requests.first().split('\n');
    QCOMPARE(lines.first(), QByteArray("GET /files/Panelsmith/version.json HTTP/1.1\r"));
    QVERIFY(lines.contains("Host: " + server.url().authority().toLatin1() + "\r"));
    QVERIFY(lines.contains("Accept-Encoding: identity\r"));
    QVERIFY(lines.contains("Connection: close\r"));
}

void TestAboutDialog::checkRunsOnce()
{
    UpdateServer server;
    server.response = httpResponse("200 OK", R"({"latest": 1.81})");
    QVERIFY(server.start());
    AboutDialog dialog(mainWindow);
    dialog.setUpdateUrl(server.url());
    startCheck(&dialog);
    QTRY_COMPARE_WITH_TIMEOUT(pages(&dialog)->currentIndex(), 3, 10000);

    dialog.close();
    dialog.findChild<QPushButton *>("update_pushButton")->click();
    dialog.show();
    QTest::qWait(200);
    QCOMPARE(pages(&dialog)->currentIndex(), 3);
    QCOMPARE(shownText(&dialog), QString("An Update is available"));
    QCOMPARE(server.requests().size(), 1);
}

void TestAboutDialog::noServer_data()
{
    QTest::addColumn<QUrl>("url");

    QTcpServer closed;
    QVERIFY(closed.listen(QHostAddress::LocalHost));
    const quint16 port = closed.serverPort();
    closed.close();

    QTest::newRow("empty") << QUrl();
    QTest::newRow("no host") << QUrl("http:///files/Panelsmith/version.json");
    QTest::newRow("not HTTP") << QUrl(QString("ftp://127.0.0.1:%1/version.json").arg(port));
    QTest::newRow("nobody listening") << QUrl(QString("http://127.0.0.1:%1/version.json").arg(port));
}

void TestAboutDialog::noServer()
{
    QFETCH(QUrl, url);
    AboutDialog dialog(mainWindow);
    dialog.setUpdateUrl(url);
    startCheck(&dialog);
    QTRY_COMPARE_WITH_TIMEOUT(pages(&dialog)->currentIndex(), 4, 5000);
}

void TestAboutDialog::pendingCheckGoesWithDialog()
{
    UpdateServer server;
    server.behaviour = UpdateServer::Silent;
    QVERIFY(server.start());
    auto dialog = new AboutDialog(mainWindow);
    dialog->setUpdateUrl(server.url());
    startCheck(dialog);
    QTRY_COMPARE_WITH_TIMEOUT(server.requests().size(), 1, 5000);

    // The window keeps answering while the check waits.
    QTest::qWait(500);
    QTest::keyClick(dialog, Qt::Key_Escape);
    QVERIFY(!dialog->isVisible());
    dialog->show();
    QCOMPARE(pages(dialog)->currentIndex(), 1);
    QCOMPARE(shownText(dialog), QString::fromUtf8("Checking\u2026"));

    // Closing the dialog for good drops the pending request, and nothing of
    // the check runs on in the dialog as it goes: Qt warns of any read from
    // or write to what is gone.
    static QStringList warnings;
    const QtMessageHandler previous =
        qInstallMessageHandler([](QtMsgType type, const QMessageLogContext &, const QString &message) {
            if (type != QtDebugMsg && type != QtInfoMsg)
                warnings << message;
        });
    delete dialog;
    qInstallMessageHandler(previous);
    QCOMPARE(warnings, QStringList());
    QTRY_COMPARE_WITH_TIMEOUT(server.dropped(), 1, 5000);
}

void TestAboutDialog::hostileServer_data()
{
    QTest::addColumn<int>("behaviour");
    QTest::addColumn<QByteArray>("response");
    QTest::addColumn<int>("dripFrom");
    QTest::addColumn<QByteArray>("block");
    QTest::addColumn<int>("interval");
    QTest::addColumn<int>("page");
    QTest::addColumn<int>("earliest");
    QTest::addColumn<int>("latest");

    // Every case ends for good by the check's deadline of 30 s, which a coarse
    // timer may reach a little early.
    const int deadline = 30;
    const int early = deadline - 3;
    const QByteArray document = httpResponse("200 OK", R"({"latest": 1.9})");
    const QByteArray statusLine = "HTTP/1.1 200 OK\r\n";
    const QByteArray headerLine = "X-Padding: " + QByteArray(40, 'x') + "\r\n";
    const QByteArray longBody = "HTTP/1.1 200 OK\r\nContent-Type: application/json\r\nContent-Length: 1000\r\n\r\n";
    const QByteArray endlessBody = "HTTP/1.1 200 OK\r\nContent-Type: application/json\r\nConnection: close\r\n\r\n"
                                   "{\"latest\": 1.9, \"notes\": \"";

    QTest::newRow("silent") << int(UpdateServer::Silent) << QByteArray() << 0 << QByteArray() << 0 << 4 << early
                            << deadline + 5;
    QTest::newRow("drip-head") << int(UpdateServer::Drip) << document << 0 << QByteArray() << 2000 << 4 << early
                               << deadline + 5;
    QTest::newRow("drip-body") << int(UpdateServer::Drip) << longBody + QByteArray(1000, ' ')
                               << int(longBody.size()) << QByteArray() << 2000 << 4 << early << deadline + 5;
    QTest::newRow("header-lines") << int(UpdateServer::Stream) << statusLine << 0 << headerLine << 100 << 4
                                  << early << deadline + 5;
    QTest::newRow("header-flood") << int(UpdateServer::Stream) << statusLine << 0 << headerLine.repeated(1000) << 0
                                  << 4 << 0 << 5;
    QTest::newRow("body-flood") << int(UpdateServer::Stream) << endlessBody << 0 << QByteArray(64 * 1024, 'x') << 0
                                << 4 << 0 << 5;
    // The costliest document to parse that the check takes: numbers, as many
    // as fit below the size limit.
    QByteArray numbers = R"({"latest": 1.9, "notes": [0)";
    const QByteArray numbersHead = httpResponse("200 OK", QByteArray());
    while (numbersHead.size() + 8 + numbers.size() + 2 < 1024 * 1024)
        numbers += ",0";
    QTest::newRow("largest-document") << int(UpdateServer::Answer) << httpResponse("200 OK", numbers + "]}") << 0
                                      << QByteArray() << 0 << 3 << 0 << 5;
    // Its body is made by the test alone, for the time it takes.
    QTest::newRow("gzip-bomb") << int(UpdateServer::Answer) << QByteArray() << 0 << QByteArray() << 0 << 4 << 0 << 5;
    // Slow, but whole before the deadline.
    QTest::newRow("slow-document") << int(UpdateServer::Drip) << document << 0 << QByteArray()
                                   << (deadline - 8) * 1000 / int(document.size()) << 3 << deadline - 15
                                   << deadline - 5;
}

// Against a server that never ends its reply, or ends it slowly, the check
// ends in time and on the right page, within little memory and with the
// window answering all the while; once it has ended, nothing of it goes on.
// Each case runs in a process of its own, so that its peak memory is its
// own, and the slow ones side by side: CTest names them one by one (see
// CMakeLists.txt).
void TestAboutDialog::hostileServer()
{
    if (!QCoreApplication::arguments().contains(QStringLiteral("hostileServer:") + QTest::currentDataTag()))
        QSKIP("Runs in a process of its own: tst_aboutdialog hostileServer:<case>");
    QFETCH(int, behaviour);
    QFETCH(QByteArray, response);
    QFETCH(int, dripFrom);
    QFETCH(QByteArray, block);
    QFETCH(int, interval);
    QFETCH(int, page);
    QFETCH(int, earliest);
    QFETCH(int, latest);

    if (QTest::currentDataTag() == QLatin1String("gzip-bomb")) {
        // 1 MB that would inflate to 1 GiB of zeros.
        const QByteArray bomb = gzip(QByteArray(1024 * 1024, '\0'), 1024);
        QVERIFY(bomb.size() < 2 * 1024 * 1024);
        response = httpResponse("200 OK", bomb, "Content-Encoding: gzip\r\n");
    }
    UpdateServer server;
    server.behaviour = UpdateServer::Behaviour(behaviour);
    server.response = response;
    server.dripFrom = dripFrom;
    server.block = block;
    server.interval = interval;
    QVERIFY(server.start());
    AboutDialog dialog(mainWindow);
    dialog.setUpdateUrl(server.url());

    const int beat = 20;
    QTimer heartbeat;
    heartbeat.setInterval(beat);
    QElapsedTimer sinceBeat;
    qint64 longestBeat = 0;
    connect(&heartbeat, &QTimer::timeout, this, [&] {
        longestBeat = qMax(longestBeat, sinceBeat.restart());
    });
    QElapsedTimer checking;
    startCheck(&dialog);
    checking.start();
    sinceBeat.start();
    heartbeat.start();

    QTRY_VERIFY_WITH_TIMEOUT(pages(&dialog)->currentIndex() != 1, (latest + 10) * 1000);
    const qint64 ended = checking.elapsed();
    heartbeat.stop();
    QCOMPARE(pages(&dialog)->currentIndex(), page);
    QVERIFY2(ended >= earliest * 1000 && ended <= latest * 1000, qPrintable(QString("ended after %1 ms").arg(ended)));
    QVERIFY2(longestBeat < 500, qPrintable(QString("the window froze for %1 ms").arg(longestBeat)));

    // Nothing goes on: the connection is gone and no core keeps busy.
    QTRY_VERIFY_WITH_TIMEOUT(!server.serving(), 5000);
    const std::clock_t before = std::clock();
    QTest::qWait(1000);
    const double busy = double(std::clock() - before) / CLOCKS_PER_SEC;
    QVERIFY2(busy < 0.25, qPrintable(QString("%1 s of processor time in a second after the check").arg(busy)));

    const qint64 peak = peakMemory();
    qInfo("ended after %lld ms, the window's longest beat %lld ms, peak memory %lld MiB", ended, longestBeat, peak);
    QVERIFY(peak > 0);
    QVERIFY2(peak < 100 || underAddressSanitizer, qPrintable(QString("peak memory %1 MiB").arg(peak)));
}

QTEST_MAIN(TestAboutDialog)

#include "tst_aboutdialog.moc"
