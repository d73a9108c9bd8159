/*
 * Checks the resource collection built into the program: which files it holds, that they carry no
 * modification times, and that each layout, the paper size table and the icons have the expected
 * content. Layout files are read both raw, through QFile and QJsonDocument, and through
 * ComicLayout, which is how the program sees them. The German registry case loads the whole layout
 * folder under the German catalogue and compares the resulting groups.
 */
#include "comiclayout.h"

#include <QtTest>

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QRectF>
#include <QRegularExpression>
#include <QTranslator>

// The collection is linked in as object files, so it is registered before
// main runs: nothing here initialises it.
class TestBuiltinResources : public QObject
{
    Q_OBJECT

private slots:
    void tree();
    void noModificationTimes();
    void layoutFolder();
    void layoutFile_data();
    void layoutFile();
    void bareFraction();
    void germanRegistry();
    void paperSizes();
    void icon_data();
    void icon();
};

// A file that cannot be opened gives a null document, so the callers' later checks fail on it.
static QJsonDocument readJson(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return QJsonDocument();
    return QJsonDocument::fromJson(file.readAll());
}

// Exactly the program's files, with no language or country qualifier: a
// further folder below help/ would change the pages the help window picks.
void TestBuiltinResources::tree()
{
    // Qt's own libraries register folders of their own.
    const QStringList qtFolders = {QStringLiteral("qgradient"), QStringLiteral("qpdf"), QStringLiteral("qt-project.org")};
    QStringList files;
    QDirIterator it(QStringLiteral(":/"), QDir::Files, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        // Section 1 of a path such as ":/qgradient/x" is "qgradient", the top folder that is
        // compared with Qt's own.
        const QString path = it.next();
        if (!qtFolders.contains(path.section(QLatin1Char('/'), 1, 1)))
            files << path;
    }
    // Both lists are sorted, so the comparison does not depend on the iterator's order.
    files.sort();

    // The layout names come from the folder itself. Their count is checked here, and their content
    // in the layout cases.
    const QStringList layouts = QDir(QStringLiteral(":/layouts")).entryList(QDir::Files);
    QCOMPARE(layouts.size(), 36);
    QStringList expected = {
        QStringLiteral(":/data/papersizes.json"),
        QStringLiteral(":/help/en_US/creatinglayouts.html"),
        QStringLiteral(":/help/en_US/index.html"),
        QStringLiteral(":/help/en_US/license.html"),
        QStringLiteral(":/help/en_US/pagesetup.html"),
        QStringLiteral(":/help/style.css"),
        QStringLiteral(":/icons/Panelsmith.png"),
        QStringLiteral(":/icons/help-about.png"),
        QStringLiteral(":/icons/help-help.png"),
        QStringLiteral(":/l10n/de.qm"),
        QStringLiteral(":/l10n/ja.qm"),
    };
    for (const QString &layout : layouts)
        expected << QStringLiteral(":/layouts/") + layout;
    expected.sort();
    QCOMPARE(files, expected);
}

// The collection does not depend on when its files were last touched.
void TestBuiltinResources::noModificationTimes()
{
    // One file is sampled from each top-level folder of the collection.
    for (const QString &path : {QStringLiteral(":/data/papersizes.json"), QStringLiteral(":/help/style.css"),
                                QStringLiteral(":/icons/Panelsmith.png"), QStringLiteral(":/l10n/de.qm"),
                                QStringLiteral(":/layouts/title12.json")}) {
        const QFileInfo file(path);
        QVERIFY2(file.exists(), qPrintable(path));
        QCOMPARE(file.lastModified().toMSecsSinceEpoch(), qint64(0));
    }
}

void TestBuiltinResources::layoutFolder()
{
    const QStringList files = QDir(QStringLiteral(":/layouts")).entryList({QStringLiteral("*.json")}, QDir::Files);
    QCOMPARE(files.size(), 36);
    // entryList sorts by name, so "1 frames 1 rows 1.json" comes first and title12.json last.
    // title03 is absent from the numbered titles.
    QCOMPARE(files.first(), QStringLiteral("1 frames 1 rows 1.json"));
    QCOMPARE(files.last(), QStringLiteral("title12.json"));
    QVERIFY(!files.contains(QStringLiteral("title03.json")));
}

void TestBuiltinResources::layoutFile_data()
{
    QTest::addColumn<int>("frames");
    QTest::addColumn<bool>("title");

    // The counts are the real frame numbers, which differ from the names in places: "4 frames 2
    // rows 1.json" holds 5 frames.
    const QList<QPair<const char *, int>> counts = {
        {"1 frames 1 rows 1.json", 1}, {"2 frames 2 rows 1.json", 2}, {"2 frames 2 rows 2.json", 2},
        {"2 frames 2 rows 3.json", 2}, {"3 frames 2 rows 1.json", 3}, {"3 frames 2 rows 2.json", 3},
        {"3 frames 3 rows 1.json", 3}, {"4 frames 2 rows 1.json", 5}, {"4 frames 2 rows 2.json", 5},
        {"4 frames 2 rows 3.json", 5}, {"4 frames 2 rows 4.json", 5}, {"4 frames 2 rows 5.json", 4},
        {"4 frames 3 rows 1.json", 4}, {"5 frames 2 rows 1.json", 5}, {"5 frames 3 rows 1.json", 5},
        {"5 frames 3 rows 2.json", 5}, {"5 frames 3 rows 3.json", 5}, {"5 frames 3 rows 5.json", 5},
        {"5 frames 3 rows 6.json", 5}, {"5 frames 3 rows 7.json", 5}, {"6 frames 2 rows 1.json", 6},
        {"6 frames 3 rows 1.json", 6}, {"6 frames 3 rows 2.json", 6}, {"6 frames 3 rows 3.json", 6},
        {"title00.json", 6}, {"title01.json", 6}, {"title02.json", 6}, {"title04.json", 5},
        {"title05.json", 4}, {"title06.json", 5}, {"title07.json", 4}, {"title08.json", 5},
        {"title09.json", 3}, {"title10.json", 3}, {"title11.json", 3}, {"title12.json", 4},
    };
    for (const auto &row : counts)
        QTest::newRow(row.first) << row.second << QByteArray(row.first).startsWith("title");
}

// Every file loads with all its frames, each a rectangle inside the unit
// square, and no two overlap.
void TestBuiltinResources::layoutFile()
{
    QFETCH(int, frames);
    QFETCH(bool, title);

    const QString path = QStringLiteral(":/layouts/") + QTest::currentDataTag();
    const ComicLayout layout(path, ComicLayout::Portrait);
    QCOMPARE(layout.frames().size(), frames);
    QList<QRectF> rects;
    for (const QJsonValue &entry : layout.frames()) {
        QCOMPARE(entry[QStringLiteral("type")].toString(), QStringLiteral("rect"));
        const QJsonObject data = entry[QStringLiteral("data")].toObject();
        // A missing or non-numeric field reads as -1, which the size and position checks below
        // reject.
        const QRectF rect(data.value(QStringLiteral("x")).toDouble(-1), data.value(QStringLiteral("y")).toDouble(-1),
                          data.value(QStringLiteral("width")).toDouble(-1),
                          data.value(QStringLiteral("height")).toDouble(-1));
        QVERIFY(rect.width() > 0 && rect.height() > 0);
        QVERIFY(rect.left() >= 0 && rect.top() >= 0);
        // The 1e-9 margin absorbs rounding in x + width, so a frame ending on the page edge
        // passes.
        QVERIFY(rect.right() <= 1 + 1e-9 && rect.bottom() <= 1 + 1e-9);
        for (const QRectF &other : qAsConst(rects)) {
            const QRectF common = rect.intersected(other);
            // Neighbouring frames may share an edge: an intersection with no width or no height
            // does not count as overlap.
            QVERIFY2(common.width() < 1e-9 || common.height() < 1e-9, "frames overlap");
        }
        rects << rect;
    }

    // Tags are read from the raw JSON. Title files carry exactly ["Title"], and the others have no
    // tags key at all.
    const QJsonValue tags = readJson(path).object().value(QStringLiteral("tags"));
    if (title)
        QCOMPARE(tags.toArray(), QJsonArray({QStringLiteral("Title")}));
    else
        QVERIFY(tags.isUndefined());
}

// Two files write one fraction without its leading zero; every other number
// of the set is strict JSON.
void TestBuiltinResources::bareFraction()
{
    // Matches a dot that follows something other than a digit and comes before a digit, as in
    // ":.5". A number with a leading zero, such as 0.51, never matches.
    const QRegularExpression bare(QStringLiteral("[^0-9]\\.[0-9]"));
    const QStringList withBareFraction = {QStringLiteral("5 frames 2 rows 1.json"),
                                          QStringLiteral("6 frames 2 rows 1.json")};
    const QDir folder(QStringLiteral(":/layouts"));
    for (const QString &name : folder.entryList(QDir::Files)) {
        QFile file(folder.filePath(name));
        QVERIFY(file.open(QIODevice::ReadOnly));
        const QString text = QString::fromUtf8(file.readAll());
        QCOMPARE(text.count(bare), withBareFraction.contains(name) ? 1 : 0);
    }
    for (const QString &name : withBareFraction) {
        const ComicLayout layout(folder.filePath(name), ComicLayout::Portrait);
        QCOMPARE(layout.frames().size(), name.startsWith(QLatin1Char('5')) ? 5 : 6);
        // ComicLayout still reads both files fully, and frame 3 comes out at x = 0.51.
        QCOMPARE(layout.frames().at(3)[QStringLiteral("data")][QStringLiteral("x")].toDouble(), 0.51);
    }
}

// The gallery's groups for the built-in set, as a German user sees them.
void TestBuiltinResources::germanRegistry()
{
    QTranslator german;
    QVERIFY(german.load(QStringLiteral(":/l10n/de.qm")));
    // Tags are translated while loadLayouts runs, so the translator can be removed before the
    // groups are read.
    QCoreApplication::installTranslator(&german);
    ComicLayout::loadLayouts(QStringLiteral(":/layouts"));
    QCoreApplication::removeTranslator(&german);

    QMap<QString, int> groups;
    const QMap<QString, QStringList> byTag = ComicLayout::layoutsByTag();
    for (auto it = byTag.cbegin(); it != byTag.cend(); ++it)
        groups.insert(it.key(), it.value().size());
    const QMap<QString, int> expected = {
        {"1 Rahmen", 1}, {"2 Rahmen", 3}, {"3 Rahmen", 6}, {"4 Rahmen", 5},
        {"5 Rahmen", 14}, {"6 Rahmen", 7}, {"Titel", 12},
    };
    // Comparing whole maps also rejects any extra group, such as an untranslated "Title".
    QCOMPARE(groups, expected);
    QCOMPARE(ComicLayout::allLayouts().size(), 36);
}

void TestBuiltinResources::paperSizes()
{
    const QJsonDocument document = readJson(QStringLiteral(":/data/papersizes.json"));
    QVERIFY(document.isArray());

    const QList<std::tuple<QString, int, int>> expected = {
        {"Commercial", 220, 310}, {"ISO A3", 297, 420}, {"ISO A4", 210, 297}, {"ISO A5", 148, 210},
        {"ISO B3", 353, 500},     {"ISO B4", 250, 353}, {"ISO B5", 176, 250}, {"JIS B3", 364, 515},
        {"JIS B4", 257, 364},     {"JIS B5", 182, 257}, {"Postcard", 100, 148},
    };
    const QJsonArray rows = document.array();
    // Rows are compared in the file's order, and each row must have exactly three keys: name,
    // width and height.
    QCOMPARE(rows.size(), expected.size());
    for (int i = 0; i < rows.size(); ++i) {
        const QJsonObject row = rows.at(i).toObject();
        QCOMPARE(row.keys().size(), 3);
        QCOMPARE(row.value(QStringLiteral("name")).toString(), std::get<0>(expected.at(i)));
        // QJsonValue::toInt returns the default -1 for a missing or fractional number, so a width
        // such as 210.5 fails.
        QVERIFY(row.value(QStringLiteral("width")).isDouble());
        QCOMPARE(row.value(QStringLiteral("width")).toInt(-1), std::get<1>(expected.at(i)));
        QCOMPARE(row.value(QStringLiteral("height")).toInt(-1), std::get<2>(expected.at(i)));
    }
}

void TestBuiltinResources::icon_data()
{
    QTest::addColumn<int>("size");

    QTest::newRow("Panelsmith.png") << 64;
    QTest::newRow("help-about.png") << 96;
    QTest::newRow("help-help.png") << 96;
}

// PNG images of 8-bit RGBA colour, read from the file's header.
void TestBuiltinResources::icon()
{
    QFETCH(int, size);

    QFile file(QStringLiteral(":/icons/") + QTest::currentDataTag());
    QVERIFY(file.open(QIODevice::ReadOnly));
    const QByteArray png = file.readAll();
    // The eight-byte PNG signature is followed by the first chunk's 4-byte length and then its
    // type at offset 12, which must be IHDR.
    QVERIFY(png.startsWith("\x89PNG\r\n\x1a\n"));
    QCOMPARE(png.mid(12, 4), QByteArray("IHDR"));
    // Reads a big-endian 32-bit number. Each byte goes through quint8 first, so a byte above 127
    // is not sign-extended into the upper bits.
    const auto number = [&png](int at) {
        return int(quint8(png.at(at))) << 24 | int(quint8(png.at(at + 1))) << 16 | int(quint8(png.at(at + 2))) << 8
               | int(quint8(png.at(at + 3)));
    };
    // IHDR's width and height sit at offsets 16 and 20, the bit depth at 24 and the colour type at
    // 25, where 6 means RGBA.
    QCOMPARE(number(16), size);
    QCOMPARE(number(20), size);
    QCOMPARE(int(png.at(24)), 8);
    QCOMPARE(int(png.at(25)), 6);

    // The decoded image must agree with the header, and its corner pixel must be fully
    // transparent.
    const QImage image = QImage::fromData(png, "PNG");
    QCOMPARE(image.size(), QSize(size, size));
    QCOMPARE(qAlpha(image.pixel(0, 0)), 0);
}

QTEST_GUILESS_MAIN(TestBuiltinResources)
#include "tst_builtinresources.moc"
