/*
 * Checks how the help browser picks a language folder from a locale name and how showPage loads
 * pages from the resource tree into one reused window. languageFolder tests the free function
 * helpLanguageFolder alone through a data table. The other tests build a HelpBrowser, call
 * showPage and read back the source URL, window title, text and visibility. Every page URL
 * expected here lies in the "de" folder, so the locale check in initTestCase must pass for the
 * rest to mean anything.
 */
#include "helpbrowser.h"

#include <QLocale>
#include <QTest>
#include <QTextCursor>
#include <QTextDocument>

// The test's resources hold the help folders en_US, de, pt and pt_BR; CTest
// runs the suite under the system locale de_AT, so the browser uses "de".
class TestHelpBrowser : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void languageFolder_data();
    void languageFolder();
    void emptyNameShowsIndex_data();
    void emptyNameShowsIndex();
    void namedPageInSameWindow();
    void linksFollowedInsideWindow();
    void missingPageShowsEmptyPage();
};

void TestHelpBrowser::initTestCase()
{
    // Under any other system locale the browser would load another folder, and every URL
    // comparison below would fail for that reason alone; this check names the cause first.
    QCOMPARE(QLocale::system().name(), QStringLiteral("de_AT"));
}

void TestHelpBrowser::languageFolder_data()
{
    QTest::addColumn<QString>("locale");
    QTest::addColumn<QString>("folder");

    QTest::newRow("language folder") << "de_AT" << "de";
    QTest::newRow("language folder, other country") << "de_DE" << "de";
    // An exact locale folder wins over its language: pt_BR has a folder of its own, so it is
    // chosen before "pt".
    QTest::newRow("locale folder before language folder") << "pt_BR" << "pt_BR";
    // pt_PT has no folder of its own and falls back to its language, "pt", not to the sibling
    // pt_BR.
    QTest::newRow("language folder beside a locale folder") << "pt_PT" << "pt";
    // With neither a locale nor a language folder the fallback is en_US.
    QTest::newRow("no folder") << "fr_FR" << "en_US";
    QTest::newRow("English, other country") << "en_GB" << "en_US";
    QTest::newRow("Japanese") << "ja_JP" << "en_US";
    QTest::newRow("C locale") << "C" << "en_US";
    // Names are matched exactly, so "DE_at" does not find "de".
    QTest::newRow("case matters") << "DE_at" << "en_US";
}

void TestHelpBrowser::languageFolder()
{
    QFETCH(QString, locale);
    QFETCH(QString, folder);
    QCOMPARE(helpLanguageFolder(locale), folder);
}

void TestHelpBrowser::emptyNameShowsIndex_data()
{
    QTest::addColumn<QString>("page");
    // A null and an empty QString must both count as no name.
    QTest::newRow("null") << QString();
    QTest::newRow("empty") << QString("");
}

void TestHelpBrowser::emptyNameShowsIndex()
{
    QFETCH(QString, page);
    QWidget mainWindow;
    // Owned by mainWindow through its QObject parent, so it is deleted with it at the end of the
    // test.
    auto browser = new HelpBrowser(&mainWindow);

    browser->showPage(page);

    QCOMPARE(browser->source(), QUrl("qrc:/help/de/index.html"));
    // The window title follows the loaded page's title, as the other tests show with "Lizenz",
    // "Layouts erstellen" and an empty title.
    QCOMPARE(browser->windowTitle(), QString("Hilfe"));
    QVERIFY(browser->document()->toPlainText().contains("Deutscher Index"));
    QVERIFY(browser->isVisible());
    // Though it has a parent, the browser is a top-level window of its own, not embedded in
    // mainWindow.
    QVERIFY(browser->isWindow());
    QCOMPARE(browser->parentWidget(), &mainWindow);
    QCOMPARE(browser->minimumSize(), QSize(600, 450));
}

void TestHelpBrowser::namedPageInSameWindow()
{
    HelpBrowser browser;
    browser.showPage("license.html");
    QCOMPARE(browser.source(), QUrl("qrc:/help/de/license.html"));
    QCOMPARE(browser.windowTitle(), QString("Lizenz"));

    // close() only hides the window; showPage must show the same object again, and the history
    // from license.html survives, so going back is still possible.
    browser.close();
    browser.showPage(QString());
    QVERIFY(browser.isVisible());
    QCOMPARE(browser.windowTitle(), QString("Hilfe"));
    QVERIFY(browser.isBackwardAvailable());
}

void TestHelpBrowser::linksFollowedInsideWindow()
{
    HelpBrowser browser;
    browser.showPage(QString());
    QVERIFY(QTest::qWaitForWindowExposed(&browser));

    const QTextCursor link = browser.document()->find("Creating layouts");
    QVERIFY(!link.isNull());
    QTextCursor inside(browser.document());
    // Three characters into the link text gives a point well inside the anchor rather than on its
    // edge.
    inside.setPosition(link.selectionStart() + 3);
    const QPoint point = browser.cursorRect(inside).center();
    QTest::mouseClick(browser.viewport(), Qt::LeftButton, Qt::NoModifier, point);

    // The click is handled asynchronously, so the new title is awaited for up to 5000 ms.
    QTRY_COMPARE_WITH_TIMEOUT(browser.windowTitle(), QString("Layouts erstellen"), 5000);
    QCOMPARE(browser.source(), QUrl("qrc:/help/de/creatinglayouts.html"));
}

// A name that names no page leaves nothing to load: an empty page with an
// empty title, in the window that is shown.
void TestHelpBrowser::missingPageShowsEmptyPage()
{
    HelpBrowser browser;
    browser.showPage(QString());
    browser.close();

    // Registered before showPage because the warning is logged during that call; the test also
    // fails if the warning never appears.
    QTest::ignoreMessage(QtWarningMsg, "QTextBrowser: No document for qrc:/help/de/missing.html");
    browser.showPage(QStringLiteral("missing.html"));
    QCOMPARE(browser.source(), QUrl("qrc:/help/de/missing.html"));
    QCOMPARE(browser.toPlainText(), QString());
    QCOMPARE(browser.windowTitle(), QString());
    QVERIFY(browser.isVisible());
}

QTEST_MAIN(TestHelpBrowser)
#include "tst_helpbrowser.moc"
