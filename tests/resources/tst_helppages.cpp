/*
 * Loads the English help pages into a QTextBrowser from qrc: URLs and checks what the reader sees:
 * titles, the navigation bar, link colours from the style sheet, the licence's anchors and text,
 * and the layout example. Small helpers walk the QTextDocument. links collects anchored fragments
 * with their targets and colours in document order, navigationBar reads the first table's top row,
 * and anchorNames gathers named anchors.
 */
#include <QtTest>

#include <QScrollBar>
#include <QTextBlock>
#include <QTextBrowser>
#include <QTextDocument>
#include <QTextTable>

// The help pages as the help window shows them: loaded through "qrc:" with
// their relative links, the style sheet among them, resolved by Qt.
class TestHelpPages : public QObject
{
    Q_OBJECT

private slots:
    void navigation_data();
    void navigation();
    void styleSheetApplies();
    void licence();
    void layoutExample();
};

struct Link
{
    QString text;
    QString href;
    QColor colour;
};

// Walks every fragment of every block in order, so the list follows the page from top to bottom.
// Anchors with no href, such as named targets, are skipped.
static QList<Link> links(const QTextDocument *document)
{
    QList<Link> found;
    for (QTextBlock block = document->begin(); block.isValid(); block = block.next()) {
        for (auto it = block.begin(); !it.atEnd(); ++it) {
            const QTextCharFormat format = it.fragment().charFormat();
            if (format.isAnchor() && !format.anchorHref().isEmpty())
                found.append({it.fragment().text(), format.anchorHref(), format.foreground().color()});
        }
    }
    return found;
}

struct BarCell
{
    QString text;
    bool link;
    QColor background; // invalid when the cell has none
};

// The cells of the navigation bar, the page's first table.
static QList<BarCell> navigationBar(const QTextDocument *document)
{
    QList<BarCell> cells;
    // Only the root frame's direct children are searched, and the loop stops after the first table
    // it finds.
    for (QTextFrame *frame : document->rootFrame()->childFrames()) {
        const auto *table = qobject_cast<QTextTable *>(frame);
        if (!table)
            continue;
        for (int column = 0; column < table->columns(); ++column) {
            const QTextTableCell cell = table->cellAt(0, column);
            QTextCursor text = cell.firstCursorPosition();
            // Selecting from the cell's first to its last cursor position yields the cell's whole
            // text.
            text.setPosition(cell.lastCursorPosition().position(), QTextCursor::KeepAnchor);
            QTextCursor inside = cell.firstCursorPosition();
            // A cursor's char format is that of the character before it. Moving past the first
            // character therefore shows whether the cell starts with a link.
            inside.movePosition(QTextCursor::NextCharacter);
            const QBrush background = cell.format().background();
            cells.append({text.selectedText(), inside.charFormat().isAnchor(),
                          background.style() == Qt::NoBrush ? QColor() : background.color()});
        }
        break;
    }
    return cells;
}

static QStringList anchorNames(const QTextDocument *document)
{
    QStringList names;
    for (QTextBlock block = document->begin(); block.isValid(); block = block.next()) {
        for (auto it = block.begin(); !it.atEnd(); ++it)
            names += it.fragment().charFormat().anchorNames();
    }
    return names;
}

static void load(QTextBrowser &browser, const QString &page)
{
    // A qrc: URL gives the browser a base for the pages' relative links and style sheet.
    browser.setSource(QUrl(QStringLiteral("qrc:/help/en_US/") + page));
}

void TestHelpPages::navigation_data()
{
    QTest::addColumn<QString>("title");
    QTest::addColumn<QString>("active");

    QTest::newRow("index.html") << "Help" << "Home";
    QTest::newRow("pagesetup.html") << "Page Setup" << "Page Setup";
    QTest::newRow("creatinglayouts.html") << "Creating layouts" << "Creating layouts";
    QTest::newRow("license.html") << "License" << "License";
}

// Every page links the other three in the navigation bar, in the bar's order.
void TestHelpPages::navigation()
{
    QFETCH(QString, title);
    QFETCH(QString, active);

    // The data tag is the page's file name, so it also serves as the href expected for the active
    // cell.
    const QString page = QTest::currentDataTag();
    QTextBrowser browser;
    load(browser, page);
    QCOMPARE(browser.document()->metaInformation(QTextDocument::DocumentTitle), title);

    const QList<QPair<QString, QString>> bar = {
        {"Home", "index.html"},
        {"Page Setup", "pagesetup.html"},
        {"Creating layouts", "creatinglayouts.html"},
        {"License", "license.html"},
    };
    // The page's own cell is shaded and has no link.
    const QList<BarCell> cells = navigationBar(browser.document());
    QCOMPARE(cells.size(), bar.size());
    for (int i = 0; i < bar.size(); ++i) {
        const bool own = bar.at(i).first == active;
        QCOMPARE(cells.at(i).text, bar.at(i).first);
        QCOMPARE(cells.at(i).link, !own);
        QCOMPARE(cells.at(i).background, own ? QColor(0xee, 0xee, 0xee) : QColor());
    }

    // The bar's links must be the first links in the document. They are taken off the front one by
    // one in the bar's order. The active cell is skipped, and only its page name is checked.
    QList<Link> found = links(browser.document());
    for (const auto &cell : bar) {
        if (cell.first == active) {
            QCOMPARE(cell.second, page);
            continue;
        }
        QVERIFY(!found.isEmpty());
        const Link link = found.takeFirst();
        QCOMPARE(link.text, cell.first);
        QCOMPARE(link.href, cell.second);
    }

    // The bar's links lead to pages that exist.
    for (const auto &cell : bar)
        QVERIFY(QFile::exists(QStringLiteral(":/help/en_US/") + cell.second));
}

void TestHelpPages::styleSheetApplies()
{
    QTextBrowser browser;
    load(browser, QStringLiteral("index.html"));
    const QList<Link> found = links(browser.document());
    QVERIFY(!found.isEmpty());
    QCOMPARE(found.first().colour, QColor(0x00, 0x73, 0x30));
}

void TestHelpPages::licence()
{
    QTextBrowser browser;
    load(browser, QStringLiteral("license.html"));
    const QTextDocument *document = browser.document();

    QStringList expected = {QStringLiteral("preamble"), QStringLiteral("terms")};
    // Sections 0 to 17, together with the two anchors before them, make 20 anchors in page order.
    for (int section = 0; section <= 17; ++section)
        expected << QStringLiteral("section%1").arg(section);
    QCOMPARE(anchorNames(document), expected);

    const QList<Link> found = links(document);
    QCOMPARE(found.size(), 4);
    QCOMPARE(found.last().href, QStringLiteral("https://fsf.org/"));

    // simplified() collapses line breaks and runs of spaces, so the phrases match however the HTML
    // wraps them.
    const QString text = document->toPlainText().simplified();
    QVERIFY(text.contains(QLatin1String("GNU GENERAL PUBLIC LICENSE Version 3, 29 June 2007")));
    QVERIFY(text.contains(QLatin1String("17. Interpretation of Sections 15 and 16.")));
    QVERIFY(text.endsWith(QLatin1String("accompanies a copy of the Program in return for a fee.")));

    // The anchors are reachable: scrolling to the last section moves the view.
    browser.resize(600, 450);
    browser.show();
    browser.scrollToAnchor(QStringLiteral("section17"));
    QVERIFY(browser.verticalScrollBar()->value() > 0);
}

// The example of a user's layout is a layout file as the program reads it.
void TestHelpPages::layoutExample()
{
    QFile file(QStringLiteral(":/help/en_US/creatinglayouts.html"));
    QVERIFY(file.open(QIODevice::ReadOnly));
    QTextDocument document;
    document.setHtml(QString::fromUtf8(file.readAll()));
    const QString text = document.toPlainText();
    // The example's JSON runs from the first "{" to the last "}" of the page text, so no other
    // braces may appear outside it.
    const int begin = text.indexOf(QLatin1Char('{'));
    const int end = text.lastIndexOf(QLatin1Char('}'));
    QVERIFY(begin >= 0 && end > begin);

    QJsonParseError error;
    const QJsonDocument example = QJsonDocument::fromJson(text.mid(begin, end - begin + 1).toUtf8(), &error);
    QCOMPARE(error.error, QJsonParseError::NoError);
    QCOMPARE(example[QStringLiteral("tags")].toArray(), QJsonArray({QStringLiteral("My Layouts")}));

    QFile title07(QStringLiteral(":/layouts/title07.json"));
    QVERIFY(title07.open(QIODevice::ReadOnly));
    // Its layout array must equal title07.json's exactly, while its tags are the user's own.
    QCOMPARE(example[QStringLiteral("layout")].toArray(),
             QJsonDocument::fromJson(title07.readAll())[QStringLiteral("layout")].toArray());
}

QTEST_MAIN(TestHelpPages)
#include "tst_helppages.moc"
