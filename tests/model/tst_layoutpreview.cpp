#include "comiclayout.h"
#include "fixtures.h"

#include <QPixmapCache>
#include <QtTest>

class TestLayoutPreview : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void drawsFramesInsideBorder();
    void skippedEntriesKeepTheirNumber();
    void emptyLayoutIsWhite_data();
    void emptyLayoutIsWhite();
    void outOfRangeFrames();
    void unparsableFileGivesNullPixmap_data();
    void unparsableFileGivesNullPixmap();

    void cacheKeys();
    void cachedPreviewOutlivesFile();
    void pixmapFollowsOrientation();

private:
    QScopedPointer<QTemporaryDir> m_dir;
};

namespace {

// The built-in "2 frames 2 rows 2.json": two full-width rows, the second at ".51".
const QByteArray twoRows = R"({"layout":[
    {"type":"rect","data":{"x":0,"y":0,"width":1.0,"height":0.49}},
    {"type":"rect","data":{"x":0,"y":.51,"width":1.0,"height":0.49}}]})";

bool isCached(const QString &key)
{
    QPixmap pixmap;
    return QPixmapCache::find(key, &pixmap);
}

bool isWhite(const QImage &image)
{
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            if (image.pixel(x, y) != qRgb(255, 255, 255))
                return false;
        }
    }
    return true;
}

} // namespace

void TestLayoutPreview::init()
{
    QPixmapCache::clear();
    m_dir.reset(new QTemporaryDir);
    QVERIFY(m_dir->isValid());
}

void TestLayoutPreview::cleanup()
{
    QPixmapCache::clear();
}

void TestLayoutPreview::drawsFramesInsideBorder()
{
    const QString path = writeFixture(m_dir->path(), "2 frames 2 rows 2.json", twoRows);
    const QPixmap pixmap = ComicLayout::preview(path, 84, 120);
    QCOMPARE(pixmap.size(), QSize(84, 120));
    const QImage image = pixmap.toImage();

    // The 4x outline columns 22 and 313 fall into the scaled columns 5 and 78.
    const int middleOfUpperFrame = (22 + 4 * 10) / 4;
    QCOMPARE(image.pixel(2, middleOfUpperFrame), qRgb(255, 255, 255));
    QVERIFY(qGray(image.pixel(5, middleOfUpperFrame)) < 240);
    QVERIFY(qGray(image.pixel(78, middleOfUpperFrame)) < 240);
    QCOMPARE(image.pixel(81, middleOfUpperFrame), qRgb(255, 255, 255));
    // The gap between the rows (4x rows 233 to 245) stays white at its middle.
    QCOMPARE(image.pixel(20, 239 / 4), qRgb(255, 255, 255));
    QVERIFY(qGray(image.pixel(20, 232 / 4)) < 240);
    QVERIFY(qGray(image.pixel(20, 246 / 4)) < 240);
}

void TestLayoutPreview::skippedEntriesKeepTheirNumber()
{
    const QByteArray first = R"({"type":"rect","data":{"x":0,"y":0,"width":1,"height":0.3}})";
    const QByteArray third = R"({"type":"rect","data":{"x":0,"y":0.35,"width":1,"height":0.3}})";
    const QByteArray fourth = R"({"type":"rect","data":{"x":0,"y":0.7,"width":1,"height":0.3}})";
    // A second frame far outside the picture leaves no mark in it, so only
    // the numbers of the other frames tell the three files apart.
    const QByteArray outside = R"({"type":"rect","data":{"x":5,"y":5,"width":0.1,"height":0.1}})";

    auto layout = [&](const QByteArray &second) {
        return "{\"layout\":[" + first + "," + (second.isEmpty() ? QByteArray() : second + ",")
                + third + "," + fourth + "]}";
    };
    const QImage skipped = ComicLayout::preview(
            writeFixture(m_dir->path(), "skipped.json", layout(R"({"type":"Rect"})")), 84, 120).toImage();
    const QImage numbered = ComicLayout::preview(
            writeFixture(m_dir->path(), "outside.json", layout(outside)), 84, 120).toImage();
    const QImage renumbered = ComicLayout::preview(
            writeFixture(m_dir->path(), "three.json", layout(QByteArray())), 84, 120).toImage();

    QVERIFY(!skipped.isNull());
    QCOMPARE(skipped, numbered);
    QVERIFY(skipped != renumbered);
}

void TestLayoutPreview::emptyLayoutIsWhite_data()
{
    QTest::addColumn<QByteArray>("json");
    QTest::newRow("empty array") << QByteArray(R"({"layout":[]})");
    QTest::newRow("no layout") << QByteArray(R"({"tags":["Title"]})");
    QTest::newRow("top level array") << QByteArray("[]");
    QTest::newRow("only other kinds") << QByteArray(R"({"layout":[{"type":"oval"},3]})");
}

void TestLayoutPreview::emptyLayoutIsWhite()
{
    QFETCH(QByteArray, json);
    const QString path = writeFixture(m_dir->path(), "empty.json", json);
    const QPixmap pixmap = ComicLayout::preview(path, 120, 84);
    QCOMPARE(pixmap.size(), QSize(120, 84));
    QVERIFY(isWhite(pixmap.toImage()));
    QVERIFY(isCached(path + ".480.336"));
}

void TestLayoutPreview::outOfRangeFrames()
{
    const QString path = writeFixture(m_dir->path(), "wild.json", R"({"layout":[
        {"type":"rect","data":{"x":-0.5,"y":-0.5,"width":2,"height":2}},
        {"type":"rect","data":{"x":1e300,"y":-1e300,"width":1e300,"height":-1e300}}]})");
    const QPixmap pixmap = ComicLayout::preview(path, 84, 120);
    QCOMPARE(pixmap.size(), QSize(84, 120));
    // The first frame's outline runs outside the picture: nothing of it shows.
    QVERIFY(isWhite(pixmap.toImage().copy(0, 0, 84, 40)));
}

void TestLayoutPreview::unparsableFileGivesNullPixmap_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QByteArray>("content");
    QTest::addColumn<QString>("error");
    QTest::addColumn<int>("offset");
    QTest::newRow("missing") << "missing.json" << QByteArray() << "illegal value" << 0;
    QTest::newRow("empty") << "empty.json" << QByteArray("") << "illegal value" << 0;
    QTest::newRow("broken") << "broken.json" << QByteArray("{\"layout\": [}") << "object is missing after a comma" << 13;
}

void TestLayoutPreview::unparsableFileGivesNullPixmap()
{
    QFETCH(QString, name);
    QFETCH(QByteArray, content);
    QFETCH(QString, error);
    QFETCH(int, offset);
    const QString path = content.isNull() ? m_dir->filePath(name) : writeFixture(m_dir->path(), name, content);

    // Nothing is cached, so every call reads the file and warns again.
    for (int call = 0; call < 2; ++call) {
        QTest::ignoreMessage(QtWarningMsg, qPrintable('"' + error + '"'));
        QTest::ignoreMessage(QtWarningMsg, qPrintable(QString::number(offset)));
        QVERIFY(ComicLayout::preview(path, 84, 120).isNull());
    }
    QVERIFY(!isCached(path + ".336.480"));
    QVERIFY(ComicLayout::nullPixmap().isNull());
}

void TestLayoutPreview::cacheKeys()
{
    const QString path = writeFixture(m_dir->path(), "rows %2.json", twoRows);
    const QPixmap portrait = ComicLayout::preview(path, 84, 120);
    const QPixmap landscape = ComicLayout::preview(path, 120, 84);

    QPixmap cached;
    QVERIFY(QPixmapCache::find(path + ".336.480", &cached));
    QCOMPARE(cached.cacheKey(), portrait.cacheKey());
    QVERIFY(QPixmapCache::find(path + ".480.336", &cached));
    QCOMPARE(cached.cacheKey(), landscape.cacheKey());
    QCOMPARE(landscape.size(), QSize(120, 84));
}

void TestLayoutPreview::cachedPreviewOutlivesFile()
{
    const QString path = writeFixture(m_dir->path(), "rows.json", twoRows);
    const QPixmap first = ComicLayout::preview(path, 180, 256);
    QVERIFY(QFile::remove(path));
    const QPixmap second = ComicLayout::preview(path, 180, 256);
    QCOMPARE(second.cacheKey(), first.cacheKey());

    // A size not seen yet reads the file again.
    QTest::ignoreMessage(QtWarningMsg, "\"illegal value\"");
    QTest::ignoreMessage(QtWarningMsg, "0");
    QVERIFY(ComicLayout::preview(path, 256, 180).isNull());
}

void TestLayoutPreview::pixmapFollowsOrientation()
{
    const QString path = writeFixture(m_dir->path(), "rows.json", twoRows);
    ComicLayout layout(path, ComicLayout::Landscape);
    QCOMPARE(layout.pixmap().size(), QSize(120, 84));
    layout.setOrientation(ComicLayout::Portrait);
    QCOMPARE(layout.pixmap().size(), QSize(84, 120));
    QCOMPARE(layout.pixmap().cacheKey(), ComicLayout::preview(path, 84, 120).cacheKey());

    // A loaded project may hold an orientation that is neither value.
    auto settings = QSharedPointer<QSettings>::create(m_dir->filePath("p.ini"), QSettings::IniFormat);
    settings->setValue("filename", path);
    const QSharedPointer<ComicLayout> loaded = ComicLayout::load(settings);
    QCOMPARE(int(loaded->orientation()), -1);
    QCOMPARE(loaded->pixmap().size(), QSize(84, 120));
}

QTEST_MAIN(TestLayoutPreview)
#include "tst_layoutpreview.moc"
