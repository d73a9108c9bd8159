/*
 * Tests the about dialog's form and texts, its homepage and update-URL properties, where its links
 * lead, and its update check against a local UpdateServer. init gives each test a fresh HelpWindow
 * and a fresh UrlRecorder, and cleanup releases both. The HelpWindow is the dialog's parent and
 * records requested help pages; the link tests read the recorder's opened list. Dialogs built on
 * the stack with that parent die at the end of their test, before cleanup deletes the parent. The
 * stacked widget's pages run by index: 0 the check button, 1 checking, 2 no update, 3 update
 * available, 4 error. startCheck must reach page 1 before a check test waits for its outcome.
 */
#include "aboutdialog.h"
#include "config-panelsmith.h"
#include "helpprovider.h"
#include "messagecapture.h"
#include "updateserver.h"
#include "urlrecorder.h"
#include "versioncheck.h"

#include <QLabel>
#include <QNetworkProxy>
#include <QPushButton>
#include <QSignalSpy>
#include <QStackedWidget>
#include <QTest>

// The main window's part: shows help pages by name.
class HelpWindow : public QWidget, public HelpProvider
{
public:
    // Records each requested page instead of showing it, so a test can tell which page name a link
    // handed to the main window.
    void showHelp(const QString &page) override { pages << page; }

    QStringList pages;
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

    void outcomes_data();
    void outcomes();
    void checkKeepsTheProgramsDeadline();
    void checkRunsOnce();
    void pendingCheckGoesWithDialog();

private:
    static QStackedWidget *pages(AboutDialog *dialog) { return dialog->findChild<QStackedWidget *>("stackedWidget"); }
    // Page 0 holds the check button and the other pages a label, so the button's text is taken
    // when there is one and the label's otherwise; form walks all five pages through this.
    static QString shownText(AboutDialog *dialog);
    // Shows the dialog and waits until it is exposed before clicking the update button, then
    // requires the switch to the checking page.
    void startCheck(AboutDialog *dialog);

    // Created in init and deleted in cleanup; pendingCheckGoesWithDialog deletes its heap dialog
    // itself before that.
    HelpWindow *mainWindow = nullptr;
    QScopedPointer<UrlRecorder> browser;
};

void TestAboutDialog::initTestCase()
{
    // Requests to the local test server go out directly, not through any proxy set up for the
    // system or environment.
    QNetworkProxy::setApplicationProxy(QNetworkProxy::NoProxy);
    QApplication::setApplicationDisplayName("Panelsmith for Krita");
    // The checks compare "latest" against this version: 1.8 gives no update, 1.81 an update.
    QApplication::setApplicationVersion("1.8");
    // A plain red 128 by 128 icon, so form can check the dialog's 64 by 64 copy by its centre
    // pixel alone.
    QPixmap icon(128, 128);
    icon.fill(Qt::red);
    QApplication::setWindowIcon(icon);
}

void TestAboutDialog::init()
{
    mainWindow = new HelpWindow;
    // A new recorder per test, so opened holds only the URLs this test caused.
    browser.reset(new UrlRecorder);
}

void TestAboutDialog::cleanup()
{
    browser.reset();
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
    // Index 1 right after the click, before any reply can have come, means the dialog shows the
    // checking page at once.
    QCOMPARE(pages(dialog)->currentIndex(), 1);
}

void TestAboutDialog::form()
{
    AboutDialog dialog(mainWindow);

    QCOMPARE(dialog.objectName(), QString("AboutDialog"));
    QCOMPARE(dialog.windowTitle(), QString("About"));
    QVERIFY(dialog.isModal());
    QVERIFY(!(dialog.windowFlags() & Qt::WindowContextHelpButtonHint));
    // With minimum and maximum both at the size hint, the dialog cannot be resized.
    QCOMPARE(dialog.minimumSize(), dialog.sizeHint());
    QCOMPARE(dialog.maximumSize(), dialog.sizeHint());

    const QPixmap icon = dialog.findChild<QLabel *>("icon_label")->pixmap(Qt::ReturnByValue);
    QCOMPARE(icon.size(), QSize(64, 64));
    QCOMPARE(icon.toImage().pixelColor(32, 32), QColor(Qt::red));
    QCOMPARE(dialog.findChild<QLabel *>("appName_label")->text(), QString("<b>Panelsmith for Krita</b>"));
    QCOMPARE(dialog.findChild<QLabel *>("appVersion_label")->text(), QString("Version 1.8"));
    QCOMPARE(dialog.findChild<QLabel *>("label_2")->text(), QString("Created by Tollhaven"));
    // The homepage label stays empty until setHomepage gives it something to link.
    QVERIFY(dialog.findChild<QLabel *>("homepage_label")->text().isEmpty());

    // Object names and texts in page order; page 0 reports its button text with the ampersand of
    // its shortcut.
    const QStringList names = {"page", "page_2", "page_3", "page_4", "page_5"};
    const QStringList texts = {"&Check for Updates", QString::fromUtf8("Checking\u2026"), "No Updates available",
                               "An Update is available", "Error getting update information"};
    QStackedWidget *stack = pages(&dialog);
    QCOMPARE(stack->count(), names.size());
    QCOMPARE(stack->currentIndex(), 0);
    for (int i = 0; i < names.size(); ++i) {
        // Each page is made current in turn, since shownText reads only the current one.
        stack->setCurrentIndex(i);
        QCOMPARE(stack->widget(i)->objectName(), names.at(i));
        QCOMPARE(shownText(&dialog), texts.at(i));
    }
}

void TestAboutDialog::buildAddresses()
{
    // The addresses come from the build configuration; only scheme and path are pinned, so the
    // host can vary.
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
    // The second call with the same value emits nothing: the setter signals only on a change.
    dialog.setHomepage("http://www.example.org/2165");
    QCOMPARE(changed.count(), 1);
    QCOMPARE(dialog.homepage(), QString("http://www.example.org/2165"));
    QCOMPARE(dialog.findChild<QLabel *>("homepage_label")->text(),
             QString("<a href=\"http://www.example.org/2165\">Homepage</a> | <a href=\"license.html\">License</a>"));

    // Setting through the property system reaches the same setter, so the count rises to 2 and the
    // signal carries the new value.
    dialog.setProperty("homepage", "https://example.org/");
    QCOMPARE(changed.count(), 2);
    QCOMPARE(changed.last().first().toString(), QString("https://example.org/"));
}

void TestAboutDialog::updateUrl()
{
    AboutDialog dialog(mainWindow);
    QSignalSpy changed(&dialog, &AboutDialog::updateUrlChanged);
    // No update URL is set until a caller gives one.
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

    // web says whether the link is expected to open in the browser with the dialog left open, or
    // to reach the main window as a help page name with the dialog closed.
    QTest::newRow("License") << "license.html" << false;
    QTest::newRow("Homepage") << "http://www.example.org/2165" << true;
    QTest::newRow("https") << "https://www.example.org/" << true;
    // An upper-case scheme is not taken as a web link, so the scheme test is case-sensitive.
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
    // The two links the label shows are clicked where they are drawn; the others are not in the
    // label, so its linkActivated signal is emitted directly.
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
        QCOMPARE(browser->opened, QList<QUrl>{QUrl(link)});
        QVERIFY(mainWindow->pages.isEmpty());
        QVERIFY(dialog.isVisible());
    } else {
        QVERIFY(browser->opened.isEmpty());
        QCOMPARE(mainWindow->pages, QStringList{link});
        QVERIFY(!dialog.isVisible());
    }
}

// The parent is a plain widget without HelpProvider, so a page link has nowhere to go and the
// dialog stays open instead of closing.
void TestAboutDialog::linkWithoutHelpWindow()
{
    QWidget parent;
    AboutDialog dialog(&parent);
    dialog.show();
    QVERIFY(QMetaObject::invokeMethod(dialog.findChild<QLabel *>("homepage_label"), "linkActivated",
                                      Q_ARG(QString, "license.html")));
    QVERIFY(dialog.isVisible());
}

void TestAboutDialog::outcomes_data()
{
    QTest::addColumn<QByteArray>("response");
    QTest::addColumn<int>("page");
    QTest::addColumn<QString>("text");

    // Each row is the whole HTTP response the server returns; the expected page index follows the
    // order checked in form.
    QTest::newRow("same version") << UpdateServer::httpResponse("200 OK", R"({"latest": 1.8})") << 2
                                  << "No Updates available";
    QTest::newRow("newer version") << UpdateServer::httpResponse("200 OK", R"({"latest": 1.81})") << 3
                                   << "An Update is available";
    // The body names a newer version, yet a 404 status still gives the error page, so the body
    // counts only with a successful status.
    QTest::newRow("HTTP 404") << UpdateServer::httpResponse("404 Not Found", R"({"latest": 1.9})") << 4
                              << "Error getting update information";
}

// Each outcome of the check has its page, against the program's version.
void TestAboutDialog::outcomes()
{
    QFETCH(QByteArray, response);
    QFETCH(int, page);
    QFETCH(QString, text);
    UpdateServer server;
    server.response = response;
    QVERIFY(server.start());
    AboutDialog dialog(mainWindow);
    dialog.setUpdateUrl(server.url());

    startCheck(&dialog);
    // The checking text is shown before the reply arrives.
    QCOMPARE(shownText(&dialog), QString::fromUtf8("Checking\u2026"));
    // Polls for up to 10 seconds for the page that matches the response.
    QTRY_COMPARE_WITH_TIMEOUT(pages(&dialog)->currentIndex(), page, 10000);
    QCOMPARE(shownText(&dialog), text);
    // One check sends exactly one request.
    QCOMPARE(server.requests().size(), 1);
}

void TestAboutDialog::checkKeepsTheProgramsDeadline()
{
    AboutDialog dialog(mainWindow);
    const QList<VersionCheck *> checks = dialog.findChildren<VersionCheck *>();
    QCOMPARE(checks.size(), 1);
    // The dialog owns exactly one VersionCheck, with a timeout of 30 * 1000 milliseconds.
    QCOMPARE(checks.first()->timeout(), 30 * 1000);
}

void TestAboutDialog::checkRunsOnce()
{
    UpdateServer server;
    server.response = UpdateServer::httpResponse("200 OK", R"({"latest": 1.81})");
    QVERIFY(server.start());
    AboutDialog dialog(mainWindow);
    dialog.setUpdateUrl(server.url());
    startCheck(&dialog);
    QTRY_COMPARE_WITH_TIMEOUT(pages(&dialog)->currentIndex(), 3, 10000);

    // Once an update has been found, closing, clicking the button while hidden and showing again
    // must keep the result and ask the server nothing more.
    dialog.close();
    dialog.findChild<QPushButton *>("update_pushButton")->click();
    dialog.show();
    // Gives a second request, if one were sent, time to reach the server before the count.
    QTest::qWait(200);
    QCOMPARE(pages(&dialog)->currentIndex(), 3);
    QCOMPARE(shownText(&dialog), QString("An Update is available"));
    QCOMPARE(server.requests().size(), 1);
}

void TestAboutDialog::pendingCheckGoesWithDialog()
{
    UpdateServer server;
    // A silent server takes the request but never answers, so the check stays pending.
    server.behaviour = UpdateServer::Silent;
    QVERIFY(server.start());
    auto dialog = new AboutDialog(mainWindow);
    dialog->setUpdateUrl(server.url());
    startCheck(dialog);
    QTRY_COMPARE_WITH_TIMEOUT(server.requests().size(), 1, 5000);

    // The window keeps answering while the check waits.
    QTest::qWait(500);
    // Escape hides the dialog without deleting it, and the check goes on: shown again, it is still
    // on the checking page.
    QTest::keyClick(dialog, Qt::Key_Escape);
    QVERIFY(!dialog->isVisible());
    dialog->show();
    QCOMPARE(pages(dialog)->currentIndex(), 1);
    QCOMPARE(shownText(dialog), QString::fromUtf8("Checking\u2026"));

    // Closing the dialog for good drops the pending request, and nothing of
    // the check runs on in the dialog as it goes: Qt warns of any read from
    // or write to what is gone.
    MessageCapture messages;
    delete dialog;
    QCOMPARE(messages.take(), QStringList());
    // Dropping the request closes the connection, which the server counts.
    QTRY_COMPARE_WITH_TIMEOUT(server.dropped(), 1, 5000);
}

// QTEST_MAIN builds the QApplication that the widgets and the application-wide settings of
// initTestCase need.
QTEST_MAIN(TestAboutDialog)

#include "tst_aboutdialog.moc"
