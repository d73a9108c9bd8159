#include "aboutdialog.h"
#include "config-panelsmith.h"
#include "helpprovider.h"

#include <QDesktopServices>
#include <QLabel>
#include <QNetworkProxy>
#include <QPushButton>
#include <QSignalSpy>
#include <QStackedWidget>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTest>

// A minimal HTTP server on 127.0.0.1: reads each request head and then
// answers with a canned response, closes the connection at once, stays
// silent, or sends the response followed by floodSize more bytes of body and
// then keeps the connection open without ending the body.
class TestHttpServer : public QObject
{
    Q_OBJECT

public:
    enum Behaviour { Answer, Close, Silent, Flood };

    TestHttpServer()
    {
        connect(&server, &QTcpServer::newConnection, this, &TestHttpServer::accept);
    }

    bool start() { return server.listen(QHostAddress::LocalHost); }

    QUrl url() const
    {
        return QUrl(QStringLiteral("http://127.0.0.1:%1/files/Panelsmith/version.json").arg(server.serverPort()));
    }

    Behaviour behaviour = Answer;
    QByteArray response;
    qint64 floodSize = 0;
    QList<QByteArray> requests;
    int disconnected = 0;

private:
    void accept()
    {
        while (QTcpSocket *socket = server.nextPendingConnection()) {
            connect(socket, &QTcpSocket::disconnected, this, [this, socket] {
                ++disconnected;
                socket->deleteLater();
            });
            connect(socket, &QTcpSocket::readyRead, this, [this, socket] { read(socket); });
        }
    }

    void read(QTcpSocket *socket)
    {
        QByteArray &head = heads[socket];
        head += socket->readAll();
        const int end = head.indexOf("\r\n\r\n");
        if (end < 0)
            return;
        requests << head.left(head.indexOf("\r\n"));
        heads.remove(socket);
        if (behaviour == Answer) {
            socket->write(response);
            socket->disconnectFromHost();
        } else if (behaviour == Close) {
            socket->abort();
        } else if (behaviour == Flood) {
            socket->write(response);
            flood(socket, floodSize);
        }
    }

    // Writes the given number of bytes a block at a time, as the socket
    // takes them.
    void flood(QTcpSocket *socket, qint64 remaining)
    {
        const QByteArray block(64 * 1024, ' ');
        auto next = [socket, block, remaining]() mutable {
            if (remaining <= 0 || socket->bytesToWrite() > block.size())
                return;
            const qint64 size = qMin<qint64>(remaining, block.size());
            socket->write(block.constData(), size);
            remaining -= size;
        };
        connect(socket, &QTcpSocket::bytesWritten, socket, next);
        next();
    }

    QTcpServer server;
    QHash<QTcpSocket *, QByteArray> heads;
};

static QByteArray httpResponse(const QByteArray &status, const QByteArray &body, const QByteArray &headers = {})
{
    return "HTTP/1.1 " + status + "\r\nContent-Type: application/json\r\nContent-Length: "
        + QByteArray::number(body.size()) + "\r\nConnection: close\r\n" + headers + "\r\n" + body;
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

    void versionCheck_data();
    void versionCheck();
    void checkRunsOnce();
    void emptyUrl();
    void silentServer();
    void endlessBody();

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

void TestAboutDialog::versionCheck_data()
{
    QTest::addColumn<int>("behaviour");
    QTest::addColumn<QByteArray>("response");
    QTest::addColumn<int>("page");

    const int answer = TestHttpServer::Answer;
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
    QTest::newRow("HTTP 404") << answer << httpResponse("404 Not Found", R"({"latest": 1.9})") << 4;
    QTest::newRow("HTTP 500") << answer << httpResponse("500 Internal Server Error", "") << 4;
    QTest::newRow("redirect not followed")
        << answer << httpResponse("302 Found", "Moved", "Location: /files/Panelsmith/moved.json\r\n") << 2;
    QTest::newRow("not HTTP") << answer << QByteArray("SSH-2.0-OpenSSH\r\n") << 4;
    QTest::newRow("body cut short")
        << answer << httpResponse(ok, R"({"latest": 1.9})").replace("Content-Length: 15", "Content-Length: 99") << 4;
    QTest::newRow("connection closed") << int(TestHttpServer::Close) << QByteArray() << 4;

    const QByteArray padding(16 * 1024 * 1024, 'x');
    QTest::newRow("16 MB document") << answer << httpResponse(ok, R"({"latest": 1.9, "notes": ")" + padding + "\"}")
                                    << 3;
    QTest::newRow("16 MB of garbage") << answer << httpResponse(ok, padding) << 2;
}

void TestAboutDialog::versionCheck()
{
    QFETCH(int, behaviour);
    QFETCH(QByteArray, response);
    QFETCH(int, page);
    TestHttpServer server;
    QVERIFY(server.start());
    server.behaviour = TestHttpServer::Behaviour(behaviour);
    server.response = response;
    AboutDialog dialog(mainWindow);
    dialog.setUpdateUrl(server.url());

    startCheck(&dialog);

    QTRY_COMPARE_WITH_TIMEOUT(pages(&dialog)->currentIndex(), page, 10000);
    // Qt may repeat a request whose connection broke, but it never follows a redirect.
    for (const QByteArray &request : qAsConst(server.requests))
        QCOMPARE(request, QByteArray("GET /files/Panelsmith/version.json HTTP/1.1"));
}

void TestAboutDialog::checkRunsOnce()
{
    TestHttpServer server;
    QVERIFY(server.start());
    server.response = httpResponse("200 OK", R"({"latest": 1.81})");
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
    QCOMPARE(server.requests.size(), 1);
}

void TestAboutDialog::emptyUrl()
{
    AboutDialog dialog(mainWindow);
    startCheck(&dialog);
    QTRY_COMPARE_WITH_TIMEOUT(pages(&dialog)->currentIndex(), 4, 5000);
}

void TestAboutDialog::silentServer()
{
    TestHttpServer server;
    QVERIFY(server.start());
    server.behaviour = TestHttpServer::Silent;
    auto dialog = new AboutDialog(mainWindow);
    dialog->setUpdateUrl(server.url());
    startCheck(dialog);
    QTRY_COMPARE_WITH_TIMEOUT(server.requests.size(), 1, 5000);

    // The window keeps answering while the check waits.
    QTest::qWait(1000);
    QTest::keyClick(dialog, Qt::Key_Escape);
    QVERIFY(!dialog->isVisible());
    dialog->show();
    QCOMPARE(pages(dialog)->currentIndex(), 1);
    QCOMPARE(shownText(dialog), QString::fromUtf8("Checking\u2026"));

    // Closing the dialog for good drops the pending request.
    delete dialog;
    QTRY_COMPARE_WITH_TIMEOUT(server.disconnected, 1, 5000);
}

void TestAboutDialog::endlessBody()
{
    // Far more than any update document, and the body never ends: the check
    // gives up instead of collecting it without bound.
    TestHttpServer server;
    QVERIFY(server.start());
    server.behaviour = TestHttpServer::Flood;
    server.response = "HTTP/1.1 200 OK\r\nContent-Type: application/json\r\nConnection: close\r\n\r\n{\"latest\": 1.9, \"notes\": \"";
    server.floodSize = 80 * 1024 * 1024;
    AboutDialog dialog(mainWindow);
    dialog.setUpdateUrl(server.url());

    startCheck(&dialog);

    QTRY_COMPARE_WITH_TIMEOUT(pages(&dialog)->currentIndex(), 4, 20000);
}

QTEST_MAIN(TestAboutDialog)

#include "tst_aboutdialog.moc"
