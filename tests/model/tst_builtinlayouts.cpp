/*
 * Checks the built-in layout collection in the resource folder: the tag registry ComicLayout
 * builds from it, that each file loads with as many frames as its tag says, preview geometry for a
 * few files, and how a user folder adds to the same registry. initTestCase loads the built-ins
 * once, and the later slots read that static registry. userFolderAfterBuiltins adds to it, so it
 * is declared last.
 */
#include "comiclayout.h"
#include "fixtures.h"
#include "framegeometry.h"
#include "testfiles.h"

#include <QtTest>

// The built-in collection is linked into this test, so ":/layouts" is
// registered before main runs, as it is in the application.
class TestBuiltinLayouts : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void registryOfBuiltinFolder();
    void everyFileLoads();
    void previewGeometry_data();
    void previewGeometry();
    void userFolderAfterBuiltins();
};

namespace {

const QString builtin = QStringLiteral(":/layouts");

QString builtinFile(const QString &name)
{
    return builtin + '/' + name;
}

} // namespace

void TestBuiltinLayouts::initTestCase()
{
    // Fails early, with a clear cause, if the resource collection is not linked in.
    QVERIFY(QFile::exists(builtinFile("1 frames 1 rows 1.json")));
    ComicLayout::loadLayouts(builtin);
}

void TestBuiltinLayouts::registryOfBuiltinFolder()
{
    const QMap<QString, QStringList> byTag = ComicLayout::layoutsByTag();
    // QMap keys come sorted, so the tag list and the sizes below run in the same order.
    QCOMPARE(byTag.keys(), QStringList({"1 Frames", "2 Frames", "3 Frames", "4 Frames", "5 Frames",
                                        "6 Frames", "Title"}));
    // The sizes add to 48 while allLayouts holds 36 files, so a file can appear under more than
    // one tag.
    const QList<int> sizes = {1, 3, 6, 5, 14, 7, 12};
    for (int i = 0; i < sizes.size(); ++i)
        QCOMPARE(byTag.values().at(i).size(), sizes.at(i));

    // Counts come from the contents: the "4 frames 2 rows" files hold five entries.
    QCOMPARE(byTag.value("5 Frames").mid(0, 4),
             QStringList({builtinFile("4 frames 2 rows 1.json"), builtinFile("4 frames 2 rows 2.json"),
                          builtinFile("4 frames 2 rows 3.json"), builtinFile("4 frames 2 rows 4.json")}));
    QVERIFY(byTag.value("5 Frames").at(4).startsWith(builtinFile("5 ")));
    // Title files carrying five frames sit at the end of the 5 Frames list, after the numbered
    // files.
    QCOMPARE(byTag.value("5 Frames").mid(11),
             QStringList({builtinFile("title04.json"), builtinFile("title06.json"), builtinFile("title08.json")}));

    const QStringList &all = ComicLayout::allLayouts();
    QCOMPARE(all.size(), 36);
    QCOMPARE(all.first(), builtinFile("1 frames 1 rows 1.json"));
    QCOMPARE(all.at(29), builtinFile("6 frames 2 rows 1.json"));
    QCOMPARE(all.last(), builtinFile("title02.json"));
    // The last seven files, from index 29 on, are exactly the 6 Frames list in the same order.
    QCOMPARE(all.mid(29), byTag.value("6 Frames"));
}

void TestBuiltinLayouts::everyFileLoads()
{
    const QMap<QString, QStringList> byTag = ComicLayout::layoutsByTag();
    for (int frames = 1; frames <= 6; ++frames) {
        for (const QString &path : byTag.value(QStringLiteral("%1 Frames").arg(frames))) {
            ComicLayout layout(path, ComicLayout::Portrait);
            QCOMPARE(layout.frames().size(), frames);
            // Every file's preview, asked for at 84 by 120, must come back at that size.
            QCOMPARE(ComicLayout::preview(path, 84, 120).size(), QSize(84, 120));
        }
    }
}

void TestBuiltinLayouts::previewGeometry_data()
{
    QTest::addColumn<QString>("file");
    QTest::addColumn<QSize>("size");
    QTest::addColumn<QList<QRect>>("rects");

    QTest::newRow("one frame, portrait") << "1 frames 1 rows 1.json" << QSize(84, 120)
                                         << QList<QRect>{QRect(QPoint(22, 22), QPoint(313, 457))};
    QTest::newRow("one frame, landscape") << "1 frames 1 rows 1.json" << QSize(120, 84)
                                          << QList<QRect>{QRect(22, 22, 436, 292)};
    QTest::newRow("two rows") << "2 frames 2 rows 2.json" << QSize(84, 120)
                              << QList<QRect>{QRect(QPoint(22, 22), QPoint(313, 232)),
                                              QRect(QPoint(22, 246), QPoint(313, 456))};
}

void TestBuiltinLayouts::previewGeometry()
{
    QFETCH(QString, file);
    QFETCH(QSize, size);
    QFETCH(QList<QRect>, rects);

    const QJsonArray frames = ComicLayout(builtinFile(file), ComicLayout::Portrait).frames();
    QCOMPARE(frames.size(), rects.size());
    for (int i = 0; i < frames.size(); ++i) {
        const QJsonObject data = frames.at(i).toObject().value("data").toObject();
        // The area handed to previewFrameRect is four times the preview size less 40: 84 by 120
        // gives 296 by 440, and the one-frame rect from 22,22 to 313,457 spans 292 by 436.
        QCOMPARE(previewFrameRect(data, 4 * size.width() - 40, 4 * size.height() - 40), rects.at(i));
    }
}

void TestBuiltinLayouts::userFolderAfterBuiltins()
{
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const QString user = dir.filePath("layouts");
    QVERIFY(QDir().mkpath(user));
    // nine.json, with nine frames, falls outside every N Frames tag checked above, while
    // cover.json adds itself to Title.
    writeFixture(user, "nine.json", rowsLayout(9));
    writeFixture(user, "cover.json", rowsLayout(1, R"(,"tags":["Title"])"));

    // Loading a second folder adds to the registry instead of replacing it: Title grows from 12 to
    // 13 entries and allLayouts from 36 to 38.
    ComicLayout::loadLayouts(user);
    const QStringList titles = ComicLayout::layoutsByTag().value("Title");
    QCOMPARE(titles.size(), 13);
    QCOMPARE(titles.last(), user + "/cover.json");
    QCOMPARE(ComicLayout::allLayouts().size(), 38);
    QCOMPARE(ComicLayout::allLayouts().last(), user + "/nine.json");
    // cover.json, with one frame, lands right after the one-frame built-in, and the nine-frame
    // file lands at the very end.
    QCOMPARE(ComicLayout::allLayouts().at(1), user + "/cover.json");
}

QTEST_MAIN(TestBuiltinLayouts)
#include "tst_builtinlayouts.moc"
