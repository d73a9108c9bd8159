/*
 * Runs the program's main window under QtTest as a user would. setUpApplication is called once
 * with the test's translator, and a user layout file is written beside the executable for the
 * whole run. Each test builds its own MainWindow, picks form values and gallery layouts through
 * the MainWindowDriver helpers, and answers the save dialog and message boxes that Generate opens
 * from within the click. Written documents go to one temporary folder shared by all tests.
 * compareWithWriter checks them against a document KraPageGenerator writes directly from an
 * expected ComicPage, after renumberLayers has made the layer file names of both comparable.
 */
#include "aboutdialog.h"
#include "comiclayout.h"
#include "comicpage.h"
#include "config-panelsmith.h"
#include "krapagegenerator.h"
#include "mainwindow.h"
#include "mainwindowdriver.h"
#include "startup.h"
#include "testfiles.h"
#include "units.h"
#include "urlrecorder.h"

#include <QComboBox>
#include <QDir>
#include <QDoubleSpinBox>
#include <QFile>
#include <QMetaMethod>
#include <QRegularExpression>
#include <QSignalSpy>
#include <QScopeGuard>
#include <QStyle>
#include <QTemporaryDir>
#include <QTextBlock>
#include <QTextBrowser>
#include <QTextCodec>
#include <QTranslator>
#include <QtTest>

using namespace MainWindowDriver;

namespace {

// Clicks the first link of the shown page that leads to href, scrolled into
// view first; false when the page has no such link.
bool clickLink(QTextBrowser *browser, const QString &href)
{
    // Each fragment carries a single character format, so the href is compared fragment by
    // fragment and the first match wins.
    for (QTextBlock block = browser->document()->begin(); block.isValid(); block = block.next()) {
        for (auto it = block.begin(); !it.atEnd(); ++it) {
            const QTextFragment fragment = it.fragment();
            if (fragment.charFormat().anchorHref() != href)
                continue;
            QTextCursor inside(browser->document());
            // Aiming at the middle keeps the click off the link's edges, where neighbouring text
            // may begin; for a one-character link, length / 2 is 0 and the cursor sits at its
            // start.
            inside.setPosition(fragment.position() + fragment.length() / 2);
            browser->setTextCursor(inside);
            // Scrolling comes first because cursorRect is in viewport coordinates, and a point
            // outside the viewport reaches no link.
            browser->ensureCursorVisible();
            QTest::mouseClick(browser->viewport(), Qt::LeftButton, Qt::NoModifier,
                              browser->cursorRect(inside).center());
            return true;
        }
    }
    return false;
}

// The entries of a document with the layer files numbered from 1 in their
// order: the writer numbers layers by one counter for the whole run.
QMap<QString, QByteArray> renumberLayers(const QMap<QString, QByteArray> &entries)
{
    // Matches the digits in names such as "data/layer12.png"; match() gives only the first hit in
    // a name.
    static const QRegularExpression layerFile(QStringLiteral("/layer(\\d+)\\."));
    // Keys are the layer numbers found, kept in ascending order by QMap; entries sharing a number,
    // such as layer7.png and layer7.defaultpixel, share one key.
    QMap<int, int> order;
    for (const QString &name : entries.keys()) {
        const QRegularExpressionMatch match = layerFile.match(name);
        if (match.hasMatch())
            order.insert(match.captured(1).toInt(), 0);
    }
    int next = 1;
    // Example: numbers 7, 9 and 12 become 1, 2 and 3, so two documents written at different points
    // of the run compare equal.
    for (int &number : order)
        number = next++;
    QMap<QString, QByteArray> renumbered;
    for (auto it = entries.cbegin(); it != entries.cend(); ++it) {
        QString name = it.key();
        const QRegularExpressionMatch match = layerFile.match(name);
        if (match.hasMatch())
            name.replace(match.capturedStart(1), match.capturedLength(1),
                         QString::number(order.value(match.captured(1).toInt())));
        renumbered.insert(name, it.value());
    }
    return renumbered;
}

} // namespace

// Drives the whole program as a user does: start-up, the page setup, the
// gallery, Generate with its save dialog, and the written document.
class TestMainWindow : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanupTestCase();
    void startUpSetsUpTheApplication();
    void startsWithGenerateDisabled();
    void pageIsReachableThroughTheMetaObject();
    void generateWritesThePageOfTheSetup();
    void cancelLeavesThePageAlone();
    void resizeAndInvalidSetupDisableGenerate();
    void failedGenerateIsReported();
    void pageWithoutLayoutIsReported_data();
    void pageWithoutLayoutIsReported();
    void userLayoutsBesideTheExecutableAreListed();
    void aboutAndHelpAreCreatedOnceAndKept();
    void aboutHasTheAddressesOfTheBuild();
    void helpOpensWebLinksOnTheDesktop();
    void layoutConfigurationReachesTheDocument();
    void galleryFollowsTheOrientation();
    void unreadableLayoutIsReportedAndNothingWritten();

private:
    QString userLayoutFile() const;
    void generate(MainWindow *window, const QString &fileName, SaveDialogSeen *seen);
    void compareWithWriter(const QString &fileName, const QSharedPointer<ComicPage> &page);

    // Handed to setUpApplication and kept as a member, so it lives as long as the test object.
    QTranslator m_translator;
    // Output folder shared by every test, each writing under its own file name; QTemporaryDir
    // removes it with the object.
    QTemporaryDir m_output;
};

QString TestMainWindow::userLayoutFile() const
{
    // The same path that initTestCase writes and that the gallery is expected to list.
    return QCoreApplication::applicationDirPath() + QStringLiteral("/layouts/user layout.json");
}

void TestMainWindow::initTestCase()
{
    // The program looks for the user's layouts beside its executable; this
    // test has a folder of its own, so the file is seen by it alone.
    const QString layouts = QCoreApplication::applicationDirPath() + QStringLiteral("/layouts");
    // mkpath also returns true when the folder already exists.
    QVERIFY(QDir().mkpath(layouts));
    // Two rectangles that split the page into a top half and a bottom half, so a document made
    // from this layout has two frames.
    writeFixture(layouts, QFileInfo(userLayoutFile()).fileName(),
                 R"({"layout": [{"type": "rect", "data": {"x": 0, "y": 0, "width": 1, "height": 0.5}},
                                {"type": "rect", "data": {"x": 0, "y": 0.5, "width": 1, "height": 0.5}}]})");
    QVERIFY(m_output.isValid());

    setUpApplication(&m_translator);
}

void TestMainWindow::cleanupTestCase()
{
    // Removes the whole fixture folder, including anything a failed test left in it.
    QDir(QCoreApplication::applicationDirPath() + QStringLiteral("/layouts")).removeRecursively();
}

// The document in fileName is the one the writer makes of `page` by itself:
// every entry but maindoc.xml, whose layer numbers and random identifiers
// differ from document to document, is the same byte for byte.
void TestMainWindow::compareWithWriter(const QString &fileName, const QSharedPointer<ComicPage> &page)
{
    QTemporaryDir folder;
    QVERIFY(folder.isValid());
    // Same file name in another folder, so the two documents differ only in what the writer makes
    // of the page.
    const QString referenceName = folder.filePath(QFileInfo(fileName).fileName());
    KraPageGenerator generator;
    generator.setComicPage(page);
    // QVERIFY in a helper returns from the helper only; the calling test goes on, but it is
    // already marked failed.
    QVERIFY2(generator.generate(referenceName), qPrintable(generator.errorString()));

    QMap<QString, QByteArray> written = renumberLayers(readDocument(fileName));
    QMap<QString, QByteArray> reference = renumberLayers(readDocument(referenceName));
    // Removing it also proves that both documents have a maindoc.xml.
    QVERIFY(written.remove(QStringLiteral("maindoc.xml")));
    QVERIFY(reference.remove(QStringLiteral("maindoc.xml")));
    // The key lists are compared first, so an absent or extra entry is reported by name. Then each
    // entry is compared byte for byte, with its name as the failure message.
    QCOMPARE(written.keys(), reference.keys());
    for (auto it = reference.cbegin(); it != reference.cend(); ++it)
        QVERIFY2(written.value(it.key()) == it.value(), qPrintable(it.key()));
}

void TestMainWindow::generate(MainWindow *window, const QString &fileName, SaveDialogSeen *seen)
{
    // The answer is prepared before the click, because the save dialog opens from within the
    // click; seen->shown is already set when mouseClick returns.
    answerSaveDialog(fileName, seen);
    auto *button = window->findChild<QPushButton *>(QStringLiteral("generate_pushButton"));
    // A disabled button ignores the click, so the helper stops here instead of waiting for a
    // dialog that never comes.
    QVERIFY(button->isEnabled());
    QTest::mouseClick(button, Qt::LeftButton);
    QVERIFY(seen->shown);
}

// What the about dialog and Qt's defaults read back from start-up.
void TestMainWindow::startUpSetsUpTheApplication()
{
    // Each check reads back an application-wide value set by setUpApplication in initTestCase, not
    // by any MainWindow.
    QCOMPARE(QApplication::style()->objectName(), QStringLiteral("fusion"));
    QCOMPARE(QApplication::windowIcon().pixmap(64).size(), QSize(64, 64));
    QCOMPARE(QTextCodec::codecForLocale()->name(), QByteArray("UTF-8"));
    QCOMPARE(QCoreApplication::organizationName(), QStringLiteral("Tollhaven"));
    QVERIFY(!QCoreApplication::organizationDomain().isEmpty());
    QCOMPARE(QCoreApplication::applicationVersion(), QStringLiteral("1.8"));
    QCOMPARE(QCoreApplication::applicationName(), QStringLiteral("Panelsmith"));
}

void TestMainWindow::startsWithGenerateDisabled()
{
    MainWindow window;
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    // The window sets no title of its own; the display name checked next is set application-wide.
    QCOMPARE(window.windowTitle(), QString());
    QCOMPARE(QGuiApplication::applicationDisplayName(), QStringLiteral("Panelsmith for Krita"));
    auto *button = window.findChild<QPushButton *>(QStringLiteral("generate_pushButton"));
    QCOMPARE(button->text(), QStringLiteral("&Generate…"));
    // Generate stays off until a layout is chosen in the gallery.
    QVERIFY(!button->isEnabled());

    QVERIFY(selectLayout(&window, QStringLiteral(":/layouts/1 frames 1 rows 1.json")));
    QVERIFY(button->isEnabled());
}

// Other code reaches the page by the property and by signature strings; the
// property must work before anything else has made its type known.
void TestMainWindow::pageIsReachableThroughTheMetaObject()
{
    MainWindow window;
    const QVariant read = window.property("comicPage");
    QVERIFY(read.isValid());
    QVERIFY(read.value<QSharedPointer<ComicPage>>());
    QCOMPARE(read.value<QSharedPointer<ComicPage>>(), window.comicPage());

    const QMetaObject *meta = window.metaObject();
    QStringList methods;
    // Starting at methodOffset lists only MainWindow's own methods, not those of QMainWindow. The
    // list is in declaration order, so adding, removing, renaming or reordering a signal or slot
    // of MainWindow changes it.
    for (int i = meta->methodOffset(); i < meta->methodCount(); ++i) {
        const QMetaMethod method = meta->method(i);
        const char *access = method.access() == QMetaMethod::Public ? "public" : "private";
        methods << QStringLiteral("%1 %2").arg(QLatin1String(access), QLatin1String(method.methodSignature()));
    }
    // Slots named on_<object>_<signal> are what QMetaObject::connectSlotsByName pairs with widgets
    // by object name, so renaming a widget in the form would unhook its slot without an error.
    QCOMPARE(methods, QStringList({QStringLiteral("public comicPageChanged(QSharedPointer<ComicPage>)"),
                                   QStringLiteral("public setComicPage(QSharedPointer<ComicPage>)"),
                                   QStringLiteral("private on_pageSetup_changed()"),
                                   QStringLiteral("private on_generate_pushButton_clicked()"),
                                   QStringLiteral("private on_layoutBrowser_selectionChanged()"),
                                   QStringLiteral("private on_about_pushButton_clicked()"),
                                   QStringLiteral("private on_help_pushButton_clicked()")}));
    QCOMPARE(meta->method(meta->methodOffset()).methodType(), QMetaMethod::Signal);
    // indexOfProperty gives -1 for an absent property, which yields an invalid QMetaProperty and
    // fails the checks below.
    const QMetaProperty property = meta->property(meta->indexOfProperty("comicPage"));
    QVERIFY(property.isWritable());
    QCOMPARE(property.notifySignal().methodSignature(), QByteArray("comicPageChanged(QSharedPointer<ComicPage>)"));

    QSignalSpy changed(&window, SIGNAL(comicPageChanged(QSharedPointer<ComicPage>)));
    // isValid fails unless the signature string matches a signal exactly.
    QVERIFY(changed.isValid());
    // Writing the page the window already holds must emit nothing; a different page emits once and
    // carries the new pointer.
    QVERIFY(window.setProperty("comicPage", read));
    QCOMPARE(changed.count(), 0);
    const QSharedPointer<ComicPage> other(new ComicPage(QString(), ComicLayout::Portrait, nullptr));
    QVERIFY(window.setProperty("comicPage", QVariant::fromValue(other)));
    QCOMPARE(changed.count(), 1);
    QCOMPARE(changed.at(0).at(0).value<QSharedPointer<ComicPage>>(), other);
    QCOMPARE(window.comicPage(), other);
}

// Every value of the form that reaches the document differs here from the
// page's own default, so that a value left out on the way shows.
void TestMainWindow::generateWritesThePageOfTheSetup()
{
    MainWindow window;
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));

    // Widgets are found by object name, so renaming one in the form turns these lookups into null
    // pointers and crashes the test instead of failing it.
    auto *finished = window.findChild<QComboBox *>(QStringLiteral("comboBox_finishedSize"));
    finished->setCurrentIndex(finished->findText(QStringLiteral("ISO A4"), Qt::MatchStartsWith));
    auto *orientation = window.findChild<QComboBox *>(QStringLiteral("comboBox_orientation"));
    orientation->setCurrentIndex(1);
    auto *resolution = window.findChild<QComboBox *>(QStringLiteral("comboBox_resolution"));
    resolution->setCurrentIndex(resolution->findText(QStringLiteral("600 ppi")));
    auto *bleed = window.findChild<QComboBox *>(QStringLiteral("comboBox_bleedWidth"));
    bleed->setCurrentIndex(bleed->findText(QStringLiteral("3 mm")));
    const QString layout = QStringLiteral(":/layouts/3 frames 3 rows 1.json");
    QVERIFY(selectLayout(&window, layout));

    SaveDialogSeen seen;
    // Typed without a suffix: the dialog's default suffix adds .kra, which is why the document is
    // read from typed + ".kra".
    const QString typed = m_output.filePath(QStringLiteral("Landscape page"));
    generate(&window, typed, &seen);
    QCOMPARE(seen.windowTitle, QStringLiteral("Save file"));
    QCOMPARE(seen.nameFilters, QStringList({QStringLiteral("Krita files (*.kra)"), QStringLiteral("All files (*.*)")}));
    QCOMPARE(seen.defaultSuffix, QStringLiteral("kra"));

    // Landscape A4 on Automatic with a bleed of 3 mm.
    const QSharedPointer<ComicPage> page = window.comicPage();
    // 297 x 210 is ISO A4 on its side; the manuscript is 26 mm larger each way (323 - 297 and 236
    // - 210).
    QCOMPARE(page->bindingSize(), QSize(297, 210));
    QCOMPARE(page->manuscriptSize(), QSize(323, 236));
    QCOMPARE(page->resolution(), 600);
    QCOMPARE(page->bleedWidth(), 3);
    QCOMPARE(page->layout()->filename(), layout);

    const QString fileName = typed + QStringLiteral(".kra");
    const QMap<QString, QByteArray> entries = readDocument(fileName);
    QCOMPARE(entries.value(QStringLiteral("mimetype")), QByteArray("application/x-krita"));
    const QString maindoc = QString::fromUtf8(entries.value(QStringLiteral("maindoc.xml")));
    QVERIFY(maindoc.contains(QStringLiteral(" y-res=\"600\" ")));
    // The string expects height before width; in landscape the height is the shorter 236 mm side.
    QVERIFY(maindoc.contains(QStringLiteral(" height=\"%1\" name=\"Landscape page\" width=\"%2\" ")
                                 .arg(mmToPx(236, 600))
                                 .arg(mmToPx(323, 600))));
    for (const QString &layer : {QStringLiteral("Finished Size"), QStringLiteral("Cutting Marks"),
                                 QStringLiteral("Frame 1"), QStringLiteral("Frame 3"), QStringLiteral("Paper")})
        QVERIFY2(maindoc.contains(QStringLiteral("name=\"%1\"").arg(layer)), qPrintable(layer));
    // The three-frame layout must give exactly three frame layers.
    QVERIFY(!maindoc.contains(QStringLiteral("name=\"Frame 4\"")));

    // The expected page is given the sizes, resolution and bleed directly, so the comparison shows
    // whether the form hands exactly these to the page that is written.
    const QSharedPointer<ComicPage> expected(new ComicPage(layout, ComicLayout::Portrait, nullptr));
    expected->setBindingSize(QSize(297, 210));
    expected->setManuscriptSize(QSize(323, 236));
    expected->setResolution(600);
    expected->setBleedWidth(3);
    compareWithWriter(fileName, expected);
}

void TestMainWindow::cancelLeavesThePageAlone()
{
    MainWindow window;
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    auto *resolution = window.findChild<QComboBox *>(QStringLiteral("comboBox_resolution"));
    resolution->setCurrentIndex(resolution->findText(QStringLiteral("150 ppi")));
    QVERIFY(selectLayout(&window, QStringLiteral(":/layouts/1 frames 1 rows 1.json")));

    SaveDialogSeen seen;
    // An empty name yields no file. The page must not have taken the form's 150 ppi or the chosen
    // layout, and no file with 150 in its name may appear.
    generate(&window, QString(), &seen);
    const QSharedPointer<ComicPage> page = window.comicPage();
    QCOMPARE(page->resolution(), 300);
    QCOMPARE(page->bindingSize(), QSize(182, 257));
    QCOMPARE(page->layout()->filename(), QString());
    QVERIFY(QDir(m_output.path()).entryList(QDir::Files).filter(QStringLiteral("150")).isEmpty());
}

void TestMainWindow::resizeAndInvalidSetupDisableGenerate()
{
    MainWindow window;
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    auto *button = window.findChild<QPushButton *>(QStringLiteral("generate_pushButton"));

    QVERIFY(selectLayout(&window, QStringLiteral(":/layouts/1 frames 1 rows 1.json")));
    QVERIFY(button->isEnabled());
    // Widening the window is enough to turn Generate off; QTRY_VERIFY keeps the event loop running
    // until it does.
    window.resize(window.width() + 150, window.height());
    QTRY_VERIFY(!button->isEnabled());

    // The layout has to be chosen again before the next case.
    QVERIFY(selectLayout(&window, QStringLiteral(":/layouts/1 frames 1 rows 1.json")));
    QVERIFY(button->isEnabled());
    // A manuscript smaller than the finished size.
    auto *manuscript = window.findChild<QComboBox *>(QStringLiteral("comboBox_manuscriptSize"));
    manuscript->setCurrentIndex(manuscript->findText(QStringLiteral("ISO A5"), Qt::MatchStartsWith));
    // No QTRY here: the button must be off as soon as the manuscript size is chosen.
    QVERIFY(!button->isEnabled());
}

void TestMainWindow::failedGenerateIsReported()
{
    MainWindow window;
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    QVERIFY(selectLayout(&window, QStringLiteral(":/layouts/1 frames 1 rows 1.json")));

    // The dialog only accepts folders that exist; no file can be made in /proc.
    const QString target = QStringLiteral("/proc/Cover.kra");

    SaveDialogSeen seen;
    WarningSeen warning;
    generateIntoWarning(&window, target, &seen, &warning);
    QVERIFY(seen.shown);
    QTRY_VERIFY(!warning.text.isEmpty());
    QCOMPARE(warning.title, QStringLiteral("Generate"));
    QCOMPARE(warning.icon, QMessageBox::Warning);
    QCOMPARE(warning.text, QStringLiteral("The document could not be written."));
    // The reason names the file, and the file is named once.
    QVERIFY2(warning.informativeText.startsWith(QStringLiteral("Cannot write \"%1\": ").arg(target)),
             qPrintable(warning.informativeText));
    // Counting over both texts catches the path being repeated in the main text as well as in the
    // reason.
    QCOMPARE((warning.text + warning.informativeText).count(target), 1);
    QVERIFY(!QFile::exists(target));
}

void TestMainWindow::pageWithoutLayoutIsReported_data()
{
    QTest::addColumn<bool>("withPage");
    // A null page, and a page whose layout is null; both must reach the warning.
    QTest::newRow("no page") << false;
    QTest::newRow("page without layout") << true;
}

// The page can be replaced from code; Generate then explains, not crashes.
void TestMainWindow::pageWithoutLayoutIsReported()
{
    QFETCH(bool, withPage);
    MainWindow window;
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    QSharedPointer<ComicPage> page;
    if (withPage) {
        page.reset(new ComicPage);
        page->setLayout(QSharedPointer<ComicLayout>());
    }
    window.setComicPage(page);
    QVERIFY(selectLayout(&window, QStringLiteral(":/layouts/1 frames 1 rows 1.json")));

    const QString target = m_output.filePath(QStringLiteral("Nothing.kra"));
    SaveDialogSeen seen;
    WarningSeen warning;
    generateIntoWarning(&window, target, &seen, &warning);
    QTRY_VERIFY(!warning.text.isEmpty());
    // In both cases the short text and the reason must be filled.
    QVERIFY(!warning.informativeText.isEmpty());
    QVERIFY(!QFile::exists(target));
    if (withPage)
        QCOMPARE(page->bindingSize(), QSize(220, 310));
}

void TestMainWindow::userLayoutsBesideTheExecutableAreListed()
{
    MainWindow window;
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    // Resource layouts appear as ":/layouts/…" paths, and user layouts by their path beside the
    // executable.
    const QStringList files = galleryFiles(&window);
    QVERIFY(files.contains(QStringLiteral(":/layouts/title02.json")));
    QVERIFY(files.contains(userLayoutFile()));
    // The exact count fails as soon as the gallery gains or loses an entry, including the user
    // layout written in initTestCase.
    QCOMPARE(files.size(), 37);
}

void TestMainWindow::aboutAndHelpAreCreatedOnceAndKept()
{
    MainWindow window;
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    // The dialog is made on first use only: before the click no child of that name exists.
    QVERIFY(!window.findChild<QDialog *>(QStringLiteral("AboutDialog")));

    QTest::mouseClick(window.findChild<QPushButton *>(QStringLiteral("about_pushButton")), Qt::LeftButton);
    auto *about = window.findChild<QDialog *>(QStringLiteral("AboutDialog"));
    QVERIFY(about);
    QTRY_VERIFY(about->isVisible());
    QVERIFY(about->isModal());
    about->close();
    QTest::mouseClick(window.findChild<QPushButton *>(QStringLiteral("about_pushButton")), Qt::LeftButton);
    // The second click shows the dialog from the first click again; exactly one exists afterwards.
    QCOMPARE(window.findChildren<QDialog *>(QStringLiteral("AboutDialog")).size(), 1);
    QTRY_VERIFY(about->isVisible());
    about->close();

    QTest::mouseClick(window.findChild<QPushButton *>(QStringLiteral("help_pushButton")), Qt::LeftButton);
    // findChild without a name takes the first QTextBrowser found; the count checks below prove
    // that it stays the only one.
    auto *help = window.findChild<QTextBrowser *>();
    QVERIFY(help);
    QTRY_VERIFY(help->isVisible());
    QCOMPARE(help->source().fileName(), QStringLiteral("index.html"));
    // showHelp reuses the same browser and moves it to another page; the window title follows the
    // page shown.
    window.showHelp(QStringLiteral("license.html"));
    QCOMPARE(window.findChildren<QTextBrowser *>().size(), 1);
    QCOMPARE(help->source().fileName(), QStringLiteral("license.html"));
    QCOMPARE(help->windowTitle(), QStringLiteral("License"));

    // Closed, the window is only hidden; Help shows it again at the index.
    help->close();
    QTest::mouseClick(window.findChild<QPushButton *>(QStringLiteral("help_pushButton")), Qt::LeftButton);
    QCOMPARE(window.findChildren<QTextBrowser *>().size(), 1);
    QTRY_VERIFY(help->isVisible());
    QCOMPARE(help->source().fileName(), QStringLiteral("index.html"));
    QCOMPARE(help->windowTitle(), QStringLiteral("Help"));
}

// The homepage and the update server are settings of the build, which the
// about dialog learns from the window alone.
void TestMainWindow::aboutHasTheAddressesOfTheBuild()
{
    MainWindow window;
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    QTest::mouseClick(window.findChild<QPushButton *>(QStringLiteral("about_pushButton")), Qt::LeftButton);
    auto *about = window.findChild<AboutDialog *>();
    QVERIFY(about);
    // Both sides come from the build's configuration header, so the check holds for whatever
    // addresses are configured; the update address must also parse as a valid URL.
    QCOMPARE(about->homepage(), QStringLiteral(PANELSMITH_HOMEPAGE_URL));
    QCOMPARE(about->updateUrl(), QUrl(QStringLiteral(PANELSMITH_UPDATE_URL)));
    QVERIFY(about->updateUrl().isValid());
    about->close();
}

// The licence links to the web: that page opens in the desktop's browser,
// while the help window keeps the licence and still follows its own links.
void TestMainWindow::helpOpensWebLinksOnTheDesktop()
{
    // Created before the window, so it is in place for every click that follows.
    UrlRecorder desktop;

    MainWindow window;
    window.show();
    window.showHelp(QStringLiteral("license.html"));
    auto *help = window.findChild<QTextBrowser *>();
    QVERIFY(help);
    QVERIFY(QTest::qWaitForWindowExposed(help));
    // Kept to prove that following the web link does not move the help window away from this page.
    const QUrl licence = help->source();

    const QUrl web(QStringLiteral("https://fsf.org/"));
    QVERIFY(clickLink(help, web.toString()));
    // QTRY because the address may be handed over only after the click returns; exactly one URL is
    // expected, the one clicked.
    QTRY_COMPARE(desktop.opened, QList<QUrl>{web});
    QCOMPARE(help->source(), licence);
    QCOMPARE(help->windowTitle(), QStringLiteral("License"));
    QVERIFY(help->toPlainText().contains(QStringLiteral("GNU GENERAL PUBLIC LICENSE")));

    // A relative link is followed inside the help window: its source resolves against the licence
    // page, and nothing more is added to desktop.opened.
    QVERIFY(clickLink(help, QStringLiteral("creatinglayouts.html")));
    QTRY_COMPARE(help->windowTitle(), QStringLiteral("Creating layouts"));
    QCOMPARE(help->source(), licence.resolved(QUrl(QStringLiteral("creatinglayouts.html"))));
    QCOMPARE(desktop.opened.size(), 1);
}

// The margins and line strength typed into the form are those of the page's
// layout: the document is the one the writer makes of a layout with them.
void TestMainWindow::layoutConfigurationReachesTheDocument()
{
    MainWindow window;
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    // Both values are set before the layout is chosen, and the document must still carry them.
    window.findChild<QDoubleSpinBox *>(QStringLiteral("margins_doubleSpinBox"))->setValue(20);
    window.findChild<QDoubleSpinBox *>(QStringLiteral("lineStrength_doubleSpinBox"))->setValue(2);
    const QString layout = QStringLiteral(":/layouts/2 frames 2 rows 1.json");
    QVERIFY(selectLayout(&window, layout));

    SaveDialogSeen seen;
    const QString fileName = m_output.filePath(QStringLiteral("Margins.kra"));
    generate(&window, fileName, &seen);
    // After Generate, the page's layout holds the typed values.
    QCOMPARE(window.comicPage()->layout()->margins(), 20.0f);
    QCOMPARE(window.comicPage()->layout()->lineStrength(), 2.0f);

    // The page setup's defaults: Commercial on Automatic.
    const QSharedPointer<ComicPage> expected(new ComicPage(layout, ComicLayout::Portrait, nullptr));
    expected->layout()->setMargins(20.0f);
    expected->layout()->setLineStrength(2.0f);
    // Only the sizes are set; 250 x 340 is 15 mm larger than 220 x 310 on every side.
    expected->setBindingSize(QSize(220, 310));
    expected->setManuscriptSize(QSize(250, 340));
    compareWithWriter(fileName, expected);
}

// After Landscape is chosen the gallery draws its previews wide.
void TestMainWindow::galleryFollowsTheOrientation()
{
    MainWindow window;
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    window.findChild<QComboBox *>(QStringLiteral("comboBox_orientation"))->setCurrentIndex(1);

    auto *tableView = window.findChild<QTableView *>(QStringLiteral("tableView"));
    const QModelIndex first = tableView->model()->index(0, 0);
    const QRect cell = tableView->visualRect(first);
    // The grab must hit exactly the area where the cell draws its preview: offset (4, 22) inside
    // the cell, at the 120 x 84 size that is also asked of ComicLayout::preview below. A change to
    // the cell's drawing offsets or preview size breaks the comparison.
    const QImage shown = tableView->viewport()->grab(QRect(cell.x() + 4, cell.y() + 22, 120, 84)).toImage();
    // Rendered at the same size as the grab, so a portrait preview drawn in the cell would differ
    // pixel by pixel.
    const QImage landscape = ComicLayout::preview(first.data().toString(), 120, 84).toImage();
    QVERIFY(!landscape.isNull());
    // The grab is converted to the preview's format, so the comparison checks pixels, not formats.
    QCOMPARE(shown.convertToFormat(landscape.format()), landscape);
}

// A gallery cell whose file cannot be read when Generate is pressed gives
// no document: the warning names the file and the existing document stays.
void TestMainWindow::unreadableLayoutIsReportedAndNothingWritten()
{
    const QString layoutFile = userLayoutFile();
    const QFileInfo layoutInfo(layoutFile);
    // The fixture's bytes are read first, so the guard below can put them back.
    const QByteArray layout = fileContents(layoutFile);
    const auto writeLayout = [&](const QByteArray &bytes) {
        writeFixture(layoutInfo.path(), layoutInfo.fileName(), bytes);
    };
    // Restores the layout on every way out of the test, including an early return from a failed
    // QVERIFY.
    const auto restoreLayout = qScopeGuard([&] { writeLayout(layout); });

    MainWindow window;
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    auto *button = window.findChild<QPushButton *>(QStringLiteral("generate_pushButton"));
    const QString target = m_output.filePath(QStringLiteral("Unreadable layout.kra"));
    // An existing file at the target makes the save dialog ask before replacing it, and gives
    // content that is checked later to be untouched.
    writeFixture(m_output.path(), QFileInfo(target).fileName(), "earlier document");

    // Presses Generate into the target, lets it replace the file there and
    // gives the reason of the warning that follows, empty when none came.
    const auto pressGenerate = [&] {
        SaveDialogSeen seen;
        QString reason;
        answerSaveDialog(target, &seen);
        // Modal dialogs run their own event loops inside the click, and the timer keeps firing in
        // them, so each message box that appears is answered within about 20 ms.
        QTimer boxes;
        connect(&boxes, &QTimer::timeout, [&reason] {
            // Only message boxes are handled here; while the save dialog is the active modal
            // widget the cast yields null, and answerSaveDialog deals with it.
            auto *box = qobject_cast<QMessageBox *>(QApplication::activeModalWidget());
            if (!box)
                return;
            // The save dialog asks before it replaces a file.
            if (QAbstractButton *replace = box->button(QMessageBox::Yes)) {
                replace->click();
                return;
            }
            // Any other box is taken as the warning: its reason is kept and the box is accepted,
            // so the click can return.
            reason = box->informativeText();
            box->accept();
        });
        boxes.start(20);
        QTest::mouseClick(button, Qt::LeftButton);
        // Stopped once the click returns, so no later box in the test is answered by it.
        boxes.stop();
        return reason;
    };
    // Translated in the KraPageGenerator context with native separators, so it matches whichever
    // catalogue is loaded.
    const QString cannotRead = QCoreApplication::translate("KraPageGenerator", "The layout file \"%1\" cannot be read.")
                                   .arg(QDir::toNativeSeparators(layoutFile));
    const auto frameName = [](int number) {
        return QStringLiteral("name=\"%1\"").arg(QCoreApplication::translate("KraPageGenerator", "Frame %1").arg(number));
    };
    const auto documentFiles = [&] {
        // The wildcard catches any file whose name begins with the target's name, such as a
        // leftover written beside it.
        return QDir(m_output.path()).entryList({QStringLiteral("Unreadable layout.kra*")}, QDir::Files | QDir::Hidden);
    };

    // Truncated JSON: the gallery still lists the file and Generate is enabled, but the writer
    // cannot read it.
    writeLayout("{\"layout\": [");
    QVERIFY(selectLayout(&window, layoutFile));
    QVERIFY(button->isEnabled());
    QCOMPARE(pressGenerate(), cannotRead);
    QCOMPARE(fileContents(target), QByteArray("earlier document"));
    QCOMPARE(documentFiles(), QStringList{"Unreadable layout.kra"});

    // Mended, the file is read again by the next Generate.
    writeLayout(layout);
    QCOMPARE(pressGenerate(), QString());
    const QString maindoc = QString::fromUtf8(readDocument(target).value(QStringLiteral("maindoc.xml")));
    QVERIFY(maindoc.contains(frameName(2)));
    // The fixture's two rectangles give Frame 2 but no Frame 3.
    QVERIFY(!maindoc.contains(frameName(3)));

    // Deleted after that Generate, it is not read again, but still refused.
    const QByteArray document = fileContents(target);
    // With the file gone, the guard rewrites it when the test ends.
    QVERIFY(QFile::remove(layoutFile));
    QCOMPARE(pressGenerate(), cannotRead);
    // The refused Generate must leave the earlier document byte for byte.
    QCOMPARE(fileContents(target), document);
    QCOMPARE(documentFiles(), QStringList{"Unreadable layout.kra"});
}

QTEST_MAIN(TestMainWindow)
#include "tst_mainwindow.moc"
