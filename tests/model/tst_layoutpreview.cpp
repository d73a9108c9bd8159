#include "comiclayout.h"
#include "fixtures.h"
#include "fileaccesswatch.h"
#include "framegeometry.h"
#include "messagecapture.h"

#include <QPixmapCache>
#include <QtTest>

class TestLayoutPreview : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void frameRect_data();
    void frameRect();

    void drawsFramesInsideBorder();
    void skippedEntriesKeepTheirNumber();
    void emptyLayoutIsWhite_data();
    void emptyLayoutIsWhite();
    void outOfRangeFrames();
    void unparsableFileGivesNullPixmap_data();
    void unparsableFileGivesNullPixmap();
    void brokenFileIsReadAgainOnlyOnceChanged();
    void fileSizeLimit();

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

QJsonObject frameData(double x, double y, double width, double height)
{
    return QJsonObject{{"x", x}, {"y", y}, {"width", width}, {"height", height}};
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

void TestLayoutPreview::frameRect_data()
{
    QTest::addColumn<QJsonObject>("data");
    QTest::addColumn<QSize>("extent");
    QTest::addColumn<QRect>("rect");

    // An 84 by 120 preview is drawn at 336 by 480; frames go into 296 by 440.
    const QSize portrait(296, 440);
    QTest::newRow("whole area") << frameData(0, 0, 1.0, 1.0) << portrait << QRect(22, 22, 292, 436);
    QTest::newRow("whole area, landscape") << frameData(0, 0, 1.0, 1.0) << portrait.transposed()
                                           << QRect(22, 22, 436, 292);
    QTest::newRow("upper row") << frameData(0, 0, 1.0, 0.49) << portrait << QRect(22, 22, 292, 211);
    QTest::newRow("lower row at .51") << frameData(0, 0.51, 1.0, 0.49) << portrait << QRect(22, 246, 292, 211);
    // 0.6 is stored just below 0.6: the exact product lies below 264.
    QTest::newRow("0.60 truncated") << frameData(0, 0.60, 1.0, 0.60) << portrait << QRect(22, 285, 292, 259);
    QTest::newRow("truncated toward zero") << frameData(-0.1, 1.5, 0.01, 0) << portrait << QRect(-7, 682, -1, -4);
    QTest::newRow("missing numbers") << QJsonObject{{"x", "left"}} << portrait << QRect(22, 22, -4, -4);
    QTest::newRow("huge numbers") << frameData(1e300, -1e300, 0, 0) << portrait << QRect(1 << 29, -(1 << 29), -4, -4);
}

void TestLayoutPreview::frameRect()
{
    QFETCH(QJsonObject, data);
    QFETCH(QSize, extent);
    QFETCH(QRect, rect);
    const QRect actual = previewFrameRect(data, extent.width(), extent.height());
    QCOMPARE(actual.topLeft(), rect.topLeft());
    QCOMPARE(actual.size(), rect.size());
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

// The gallery asks for a broken file's preview at every repaint.
void TestLayoutPreview::brokenFileIsReadAgainOnlyOnceChanged()
{
    const QString path = writeFixture(m_dir->path(), "broken.json", "{\"layout\": [}");
    FileAccessWatch watch(path);
    QVERIFY(watch.isWatching());
    for (int call = 0; call < 3; ++call) {
        QTest::ignoreMessage(QtWarningMsg, "\"object is missing after a comma\"");
        QTest::ignoreMessage(QtWarningMsg, "13");
        QVERIFY(ComicLayout::preview(path, 84, 120).isNull());
        QCOMPARE(watch.opens(), call == 0 ? 1 : 0);
    }

    writeFixture(m_dir->path(), "broken.json", twoRows);
    QVERIFY(!ComicLayout::preview(path, 84, 120).isNull());
    QVERIFY(watch.reads() > 0);

    // Broken again, at another size, which the cache does not hold.
    writeFixture(m_dir->path(), "broken.json", "[");
    QTest::ignoreMessage(QtWarningMsg, "\"unterminated array\"");
    QTest::ignoreMessage(QtWarningMsg, "1");
    QVERIFY(ComicLayout::preview(path, 120, 84).isNull());
    QVERIFY(watch.reads() > 0);
}

// A file above 16 MiB is not read: one warning of its own, and a null pixmap.
void TestLayoutPreview::fileSizeLimit()
{
    const qint64 limit = 16 * 1024 * 1024;
    QByteArray padded = "{\"layout\": []}";
    padded += QByteArray(limit - padded.size(), ' ');
    const QString largest = writeFixture(m_dir->path(), "largest.json", padded);
    QVERIFY(!ComicLayout::preview(largest, 84, 120).isNull());

    const QString tooLarge = writeFixture(m_dir->path(), "too large.json", padded + ' ');
    FileAccessWatch watch(tooLarge);
    for (int call = 0; call < 2; ++call) {
        MessageCapture messages;
        QVERIFY(ComicLayout::preview(tooLarge, 84, 120).isNull());
        QCOMPARE(messages.take(),
                 QStringList{"Warning: layout file \"" + tooLarge + "\" is larger than 16 MiB."});
    }
    QCOMPARE(watch.reads(), 0);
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
