/*
 * Tests the process-wide layout registry that ComicLayout::loadLayouts fills from folders of .json
 * files, read back through layoutsByTag and allLayouts. Each case gets a new temporary directory
 * from init, makes its own subfolder with makeFolder, writes fixtures into it, registers it, and
 * then compares only the registry entries below that subfolder, using the helpers `below`,
 * `tagged` and `registered`. The cases cover frame counts taken from file contents, which files a
 * folder listing takes, sort order, registering a folder twice, file tags, unreadable files,
 * symbolic links and the 16 MiB size limit. FileAccessWatch shows whether a file was read at all.
 */
#include "comiclayout.h"
#include "fileaccesswatch.h"
#include "fixtures.h"
#include "testfiles.h"

#include <QtTest>

#include <sys/stat.h>

// The registry is process-wide and only ever grows, so every case registers
// folders of its own and looks at the paths below them.
class TestLayoutRegistry : public QObject
{
    Q_OBJECT

private slots:
    // Runs before every case: the previous temporary directory is deleted by reset, but its paths
    // stay registered, so no case may rely on the registry being empty.
    void init();

    void countsFromContents();
    void listingRules();
    void allLayoutsByFrameCount();
    void twelveFramesSortBetweenOneAndTwo();
    void sameFolderTwice();
    void fileTags();
    void countTagInFileTags();
    void nothingToRegister();
    void badFilesCountZero();
    void brokenLinksAreNotListed();
    void linksToDevicesReadAsNoBytes();
    void filesAboveTheSizeLimitAreNotRead();

private:
    // Creates `name` under the case's temporary directory, parents included, and returns its path
    // as text; the registry keys its entries on that text.
    QString makeFolder(const QString &name);

    QScopedPointer<QTemporaryDir> m_dir;
};

namespace {

// Keeps the paths inside `folder`, in their order and with duplicates, stripped of the folder and
// slash. For example, folder "/t/x" turns "/t/x/a.json" into "a.json" but drops "/t/xy/a.json",
// because the prefix includes the slash.
QStringList below(const QStringList &paths, const QString &folder)
{
    QStringList result;
    for (const QString &path : paths) {
        if (path.startsWith(folder + '/'))
            result.append(path.mid(folder.size() + 1));
    }
    return result;
}

// value() gives an empty list for a tag never registered, so an unknown tag yields an empty result
// rather than an error.
QStringList tagged(const QString &tag, const QString &folder)
{
    return below(ComicLayout::layoutsByTag().value(tag), folder);
}

QStringList registered(const QString &folder)
{
    return below(ComicLayout::allLayouts(), folder);
}

} // namespace

void TestLayoutRegistry::init()
{
    m_dir.reset(new QTemporaryDir);
    QVERIFY(m_dir->isValid());
}

QString TestLayoutRegistry::makeFolder(const QString &name)
{
    const QString folder = m_dir->filePath(name);
    // There is nothing to test without the folder, so qFatal ends the whole run here.
    if (!QDir().mkpath(folder))
        qFatal("cannot make %s", qPrintable(folder));
    return folder;
}

void TestLayoutRegistry::countsFromContents()
{
    const QString folder = makeFolder("layouts");
    // The name says three frames, the file holds five entries, one not a rectangle.
    writeFixture(folder, "3 frames 1 rows 1.json",
                 R"({"layout":[{"type":"rect"},{"type":"oval"},7,{},{"type":"rect","data":{"y":.51}}]})");
    // A top-level array and a "layout" that is an object rather than an array both count as zero
    // frames.
    writeFixture(folder, "array.json", R"([{"layout":[1,2,3]}])");
    writeFixture(folder, "no layout.json", R"({"tags":[],"layout":{"type":"rect"}})");

    ComicLayout::loadLayouts(folder);
    // Every array entry counts as a frame, whatever it holds: the oval, the number 7 and the empty
    // object count alongside the two rects.
    QCOMPARE(tagged("5 Frames", folder), QStringList{"3 frames 1 rows 1.json"});
    QCOMPARE(tagged("3 Frames", folder), QStringList());
    QCOMPARE(tagged("0 Frames", folder), QStringList({"array.json", "no layout.json"}));
    // The path is the folder text as given, a slash and the entry name.
    QVERIFY(ComicLayout::layoutsByTag().value("5 Frames").contains(folder + "/3 frames 1 rows 1.json"));
}

void TestLayoutRegistry::listingRules()
{
    const QString folder = makeFolder("listing");
    writeFixture(folder, "b.json", rowsLayout(1));
    writeFixture(folder, "A.JSON", rowsLayout(1));
    // Of the five files, only three are expected in the listing: the name ending in ".txt" and the
    // hidden dot-file are left out.
    writeFixture(folder, "a.json.txt", rowsLayout(1));
    writeFixture(folder, ".hidden.json", rowsLayout(1));
    writeFixture(folder, "C.json", rowsLayout(1));

    ComicLayout::loadLayouts(folder);
    // Capitals in the extension count; names sort without regard to case.
    QCOMPARE(tagged("1 Frames", folder), QStringList({"A.JSON", "b.json", "C.json"}));
}

void TestLayoutRegistry::allLayoutsByFrameCount()
{
    const QString folder = makeFolder("counts");
    writeFixture(folder, "a.json", rowsLayout(3));
    writeFixture(folder, "b.json", rowsLayout(1));
    writeFixture(folder, "c.json", "not json");
    writeFixture(folder, "d.json", rowsLayout(3));
    writeFixture(folder, "e.json", rowsLayout(2, R"(,"tags":["Title"])"));

    // Worked order: c.json does not parse and counts 0, b.json has 1, e.json 2, then a.json and
    // d.json with 3 each, in the order they were registered.
    ComicLayout::loadLayouts(folder);
    // Frame count first, then registration order; a file's own tags add nothing here.
    QCOMPARE(registered(folder), QStringList({"c.json", "b.json", "e.json", "a.json", "d.json"}));

    // A later folder's files follow the earlier ones of the same count, and a
    // nine-frame file comes after every file with fewer frames.
    const QString user = makeFolder("user");
    writeFixture(user, "nine.json", rowsLayout(9));
    writeFixture(user, "one.json", rowsLayout(1));
    ComicLayout::loadLayouts(user);
    QCOMPARE(ComicLayout::allLayouts().last(), user + "/nine.json");
    const QStringList all = ComicLayout::allLayouts();
    // one.json has one frame like b.json but comes from a later folder, so it lands after b.json
    // and before the two-frame e.json.
    QVERIFY(all.indexOf(user + "/one.json") > all.indexOf(folder + "/b.json"));
    QVERIFY(all.indexOf(user + "/one.json") < all.indexOf(folder + "/e.json"));
}

void TestLayoutRegistry::twelveFramesSortBetweenOneAndTwo()
{
    const QString folder = makeFolder("twelve");
    writeFixture(folder, "twelve.json", rowsLayout(12));
    writeFixture(folder, "two.json", rowsLayout(2));
    writeFixture(folder, "one.json", rowsLayout(1));

    ComicLayout::loadLayouts(folder);
    // The tag map sorts its keys as strings: "1 Frames" comes before "12 Frames" because a space
    // sorts before '2', and "12 Frames" before "2 Frames" by the first character. allLayouts,
    // checked below, orders by number instead.
    const QStringList keys = ComicLayout::layoutsByTag().keys();
    QVERIFY(keys.indexOf("1 Frames") < keys.indexOf("12 Frames"));
    QVERIFY(keys.indexOf("12 Frames") < keys.indexOf("2 Frames"));
    QCOMPARE(registered(folder), QStringList({"one.json", "two.json", "twelve.json"}));
}

void TestLayoutRegistry::sameFolderTwice()
{
    const QString folder = makeFolder("twice");
    writeFixture(folder, "a.json", rowsLayout(1, R"(,"tags":["Twice"])"));
    writeFixture(folder, "b.json", rowsLayout(2));
    writeFixture(folder, "c.json", rowsLayout(1));

    ComicLayout::loadLayouts(folder);
    ComicLayout::loadLayouts(folder);
    // A second registration appends every file again rather than replacing the first ones, so each
    // name appears twice under each of its tags.
    QCOMPARE(tagged("1 Frames", folder), QStringList({"a.json", "c.json", "a.json", "c.json"}));
    QCOMPARE(tagged("2 Frames", folder), QStringList({"b.json", "b.json"}));
    QCOMPARE(tagged("Twice", folder), QStringList({"a.json", "a.json"}));
    QCOMPARE(registered(folder), QStringList({"a.json", "c.json", "a.json", "c.json", "b.json", "b.json"}));
}

void TestLayoutRegistry::fileTags()
{
    const QString folder = makeFolder("tags");
    writeFixture(folder, "double.json", rowsLayout(1, R"(,"tags":["Action","Action"])"));
    writeFixture(folder, "number.json", rowsLayout(1, R"(,"tags":[3,"Action"])"));
    writeFixture(folder, "object.json", rowsLayout(1, R"(,"tags":{"Action":1})"));
    writeFixture(folder, "string.json", rowsLayout(1, R"(,"tags":"Action")"));

    ComicLayout::loadLayouts(folder);
    // A repeated tag files the layout twice, a non-string array element files it under the empty
    // tag, and a tags value that is an object or a string adds no tag.
    QCOMPARE(tagged("Action", folder), QStringList({"double.json", "double.json", "number.json"}));
    QCOMPARE(tagged("", folder), QStringList{"number.json"});
    // However many tags a file has, allLayouts lists it once per registration.
    QCOMPARE(registered(folder), QStringList({"double.json", "number.json", "object.json", "string.json"}));
}

void TestLayoutRegistry::countTagInFileTags()
{
    const QString folder = makeFolder("counttag");
    writeFixture(folder, "one.json", rowsLayout(1, R"(,"tags":["7 Frames"])"));
    ComicLayout::loadLayouts(folder);
    // Filed under the other count at once, listed under it from the next rebuild on.
    QCOMPARE(tagged("7 Frames", folder), QStringList{"one.json"});
    QCOMPARE(registered(folder), QStringList{"one.json"});

    const QString next = makeFolder("next");
    writeFixture(next, "eight.json", rowsLayout(8));
    ComicLayout::loadLayouts(next);
    // Registering an unrelated folder is all that changed, yet one.json now appears twice.
    QCOMPARE(registered(folder), QStringList({"one.json", "one.json"}));
}

void TestLayoutRegistry::nothingToRegister()
{
    const QString folder = makeFolder("first");
    writeFixture(folder, "one.json", rowsLayout(1));
    ComicLayout::loadLayouts(folder);
    const QMap<QString, QStringList> byTag = ComicLayout::layoutsByTag();
    const QStringList all = ComicLayout::allLayouts();
    // allLayouts returns a reference, so keeping its address lets the last check show that
    // registering nothing left the same list object in place, not just an equal one.
    const QStringList *reference = &ComicLayout::allLayouts();

    const QString empty = makeFolder("empty");
    // The folder holds no .json file, and the next call names a folder that does not exist;
    // neither may change the registry.
    writeFixture(empty, "readme.txt", "{}");
    ComicLayout::loadLayouts(empty);
    ComicLayout::loadLayouts(m_dir->filePath("missing"));
    QCOMPARE(ComicLayout::layoutsByTag(), byTag);
    QCOMPARE(ComicLayout::allLayouts(), all);
    QCOMPARE(&ComicLayout::allLayouts(), reference);
}

void TestLayoutRegistry::badFilesCountZero()
{
    const QString folder = makeFolder("bad");
    writeFixture(folder, "empty.json", QByteArray());
    QByteArray garbage(4096, '\0');
    for (int i = 0; i < garbage.size(); ++i)
        garbage[i] = char((i * 131 + 7) % 256);
    writeFixture(folder, "garbage.json", garbage);
    // A sparse 32 MiB file, over the size limit: its "Large" tag is never registered, which shows
    // that its contents were not read.
    writeSparseFixture(folder, "large.json", R"({"tags":["Large"],"layout":[)", 32 * 1024 * 1024);
    // 100000 unclosed brackets: the file counts as zero frames, and its "Deep" tag is not
    // registered.
    writeFixture(folder, "nested.json", R"({"tags":["Deep"],"layout":)" + QByteArray(100000, '['));
    // A directory whose name ends in .json is listed like a file with zero frames.
    QVERIFY(QDir(folder).mkdir("folder.json"));
    writeFixture(folder, "good.json", rowsLayout(2));

    ComicLayout::loadLayouts(folder);
    QCOMPARE(tagged("0 Frames", folder),
             QStringList({"empty.json", "folder.json", "garbage.json", "large.json", "nested.json"}));
    QCOMPARE(tagged("Large", folder), QStringList());
    QCOMPARE(tagged("Deep", folder), QStringList());
    QCOMPARE(registered(folder),
             QStringList({"empty.json", "folder.json", "garbage.json", "large.json", "nested.json", "good.json"}));
    // Broken files are drawn as no preview at all.
    QTest::ignoreMessage(QtWarningMsg, "\"illegal value\"");
    QTest::ignoreMessage(QtWarningMsg, "0");
    // Asked for a preview, the directory parses as empty input, which gives "illegal value" at
    // offset 0 and a null pixmap.
    QVERIFY(ComicLayout::preview(folder + "/folder.json", 84, 120).isNull());
}

void TestLayoutRegistry::brokenLinksAreNotListed()
{
    const QString folder = makeFolder("links");
    writeFixture(folder, "good.json", rowsLayout(1));
    // Two links that point at each other form a loop; the next link points at a path that does not
    // exist.
    QVERIFY(QFile::link(folder + "/loop b.json", folder + "/loop a.json"));
    QVERIFY(QFile::link(folder + "/loop a.json", folder + "/loop b.json"));
    QVERIFY(QFile::link(folder + "/nowhere", folder + "/dangling.json"));
    QVERIFY(QFile::link(folder + "/good.json", folder + "/link.json"));

    // The folder listing leaves out links that lead nowhere; a working link is a file like any other.
    ComicLayout::loadLayouts(folder);
    QCOMPARE(registered(folder), QStringList({"good.json", "link.json"}));
}

void TestLayoutRegistry::linksToDevicesReadAsNoBytes()
{
    const QString folder = makeFolder("devices");
    const QString fifo = m_dir->filePath("pipe");
    // Opening a FIFO that has no writer blocks, and /dev/zero never ends, so reading either
    // through its link would hang the run.
    QVERIFY(mkfifo(QFile::encodeName(fifo).constData(), 0600) == 0);
    QVERIFY(QFile::link("/dev/zero", folder + "/zero.json"));
    QVERIFY(QFile::link(fifo, folder + "/pipe.json"));
    writeFixture(folder, "good.json", rowsLayout(1));

    // Reading either would never end: they count as files without frames.
    ComicLayout::loadLayouts(folder);
    QCOMPARE(tagged("0 Frames", folder), QStringList({"pipe.json", "zero.json"}));
    QCOMPARE(registered(folder), QStringList({"pipe.json", "zero.json", "good.json"}));

    // Both preview and the ComicLayout constructor take these as empty input: each warns once and
    // gives no pixmap and no frames.
    for (const char *name : {"pipe.json", "zero.json"}) {
        QTest::ignoreMessage(QtWarningMsg, "\"illegal value\"");
        QTest::ignoreMessage(QtWarningMsg, "0");
        QVERIFY(ComicLayout::preview(folder + '/' + name, 84, 120).isNull());
        QTest::ignoreMessage(QtWarningMsg, "\"illegal value\"");
        QTest::ignoreMessage(QtWarningMsg, "0");
        QVERIFY(ComicLayout(folder + '/' + name, ComicLayout::Portrait).frames().isEmpty());
    }
}

void TestLayoutRegistry::filesAboveTheSizeLimitAreNotRead()
{
    const QString folder = makeFolder("sizes");
    const QByteArray layout = R"({"tags":["Large"],"layout":[{"type":"rect","data":{}}]})";
    const int limit = 16 * 1024 * 1024;
    // This file is exactly the limit in size; the next one is padded one byte past it.
    writeFixture(folder, "largest.json", layout + QByteArray(limit - layout.size(), ' '));
    // As good a layout, one byte longer: read, it would be listed as the other is.
    const QString tooLarge =
        writeFixture(folder, "too large.json", layout + QByteArray(limit + 1 - layout.size(), ' '));

    FileAccessWatch watch(tooLarge);
    QVERIFY(watch.isWatching());
    ComicLayout::loadLayouts(folder);
    QCOMPARE(tagged("0 Frames", folder), QStringList{"too large.json"});
    QCOMPARE(tagged("1 Frames", folder), QStringList{"largest.json"});
    QCOMPARE(tagged("Large", folder), QStringList{"largest.json"});
    QCOMPARE(watch.reads(), 0);
    // The watch sees the file read, and so would have seen it above.
    QCOMPARE(fileContents(tooLarge).size(), limit + 1);
    QVERIFY(watch.reads() > 0);
}

QTEST_MAIN(TestLayoutRegistry)
#include "tst_layoutregistry.moc"
