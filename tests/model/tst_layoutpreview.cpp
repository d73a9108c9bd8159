#include "comiclayout.h"
#include "fileaccesswatch.h"
#include "messagecapture.h"
#include "testfiles.h"

#include <QPainter>
#include <QPixmapCache>
#include <QtTest>

class TestLayoutPreview : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void drawsFramesInsideBorder();
    void outline_data();
    void outline();
    void numberInTheMiddle_data();
    void numberInTheMiddle();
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

// The built-in "1 frames 1 rows 1.json": one frame filling the whole area.
const QByteArray oneFrame = R"({"layout":[{"type":"rect","data":{"x":0,"y":0,"width":1.0,"height":1.0}}]})";

// At 84 by 120 the outline of this frame runs along the 4x columns 96 and
// 240 and rows 132 and 348, each the first of the four that make one pixel
// of the preview: a line drawn a pixel further in, or spread over two pixels,
// reaches the neighbouring preview pixel.
const QByteArray centredFrame =
        R"({"layout":[{"type":"rect","data":{"x":0.25,"y":0.25,"width":0.5,"height":0.5}}]})";

struct Ink
{
    double amount = 0;
    QPointF centre;
};

// How much darker than white the pixels of `area` are, and the centre of
// that darkness in pixel coordinates (a pixel's middle at +0.5).
Ink inkIn(const QImage &image, const QRect &area)
{
    Ink ink;
    double sumX = 0;
    double sumY = 0;
    for (int y = area.top(); y <= area.bottom(); ++y) {
        for (int x = area.left(); x <= area.right(); ++x) {
            const double darkness = 255 - qGray(image.pixel(x, y));
            ink.amount += darkness;
            sumX += darkness * (x + 0.5);
            sumY += darkness * (y + 0.5);
        }
    }
    if (ink.amount > 0)
        ink.centre = QPointF(sumX / ink.amount, sumY / ink.amount);
    return ink;
}

// The ink of `text` in "sans" at 28 pt, normal weight, drawn at full size.
// Whichever font the system picks for "sans", a number of the 4x image
// carries this ink, and the preview, which averages blocks of 4 by 4
// pixels, a sixteenth of it.
double referenceInk(const QString &text)
{
    QImage image(200, 200, QImage::Format_ARGB32);
    image.fill(Qt::white);
    QPainter painter(&image);
    painter.setFont(QFont(QStringLiteral("sans"), 28));
    painter.drawText(QPointF(60, 120), text);
    painter.end();
    return inkIn(image, image.rect()).amount;
}

QColor grey(int value)
{
    return QColor(value, value, value);
}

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

void TestLayoutPreview::outline_data()
{
    QTest::addColumn<QByteArray>("layout");
    QTest::addColumn<QPoint>("point");
    QTest::addColumn<QPoint>("across");
    QTest::addColumn<int>("grey");

    // A one-pixel black line in a block of 4 by 4 pixels averages to 191;
    // corners hold 3, 4 or 5 black pixels of their block (the outline of a
    // rectangle of width w covers w + 1 columns).
    QTest::newRow("one frame, left") << oneFrame << QPoint(5, 60) << QPoint(1, 0) << 191;
    QTest::newRow("one frame, right") << oneFrame << QPoint(78, 60) << QPoint(1, 0) << 191;
    QTest::newRow("one frame, top") << oneFrame << QPoint(40, 5) << QPoint(0, 1) << 191;
    QTest::newRow("one frame, bottom") << oneFrame << QPoint(40, 114) << QPoint(0, 1) << 191;
    QTest::newRow("one frame, top left") << oneFrame << QPoint(5, 5) << QPoint(1, 1) << 207;
    QTest::newRow("one frame, bottom right") << oneFrame << QPoint(78, 114) << QPoint(1, 1) << 175;
    QTest::newRow("centred, left") << centredFrame << QPoint(24, 45) << QPoint(1, 0) << 191;
    QTest::newRow("centred, right") << centredFrame << QPoint(60, 45) << QPoint(1, 0) << 191;
    QTest::newRow("centred, top") << centredFrame << QPoint(30, 33) << QPoint(0, 1) << 191;
    QTest::newRow("centred, bottom") << centredFrame << QPoint(30, 87) << QPoint(0, 1) << 191;
    QTest::newRow("centred, top left") << centredFrame << QPoint(24, 33) << QPoint(1, 1) << 143;
    QTest::newRow("centred, bottom right") << centredFrame << QPoint(60, 87) << QPoint(1, 1) << 239;
}

void TestLayoutPreview::outline()
{
    QFETCH(QByteArray, layout);
    QFETCH(QPoint, point);
    QFETCH(QPoint, across);
    QFETCH(int, grey);

    const QImage image = ComicLayout::preview(writeFixture(m_dir->path(), "layout.json", layout), 84, 120).toImage();
    QCOMPARE(image.pixelColor(point), ::grey(grey));
    // Both neighbours across the line are white, outside and inside.
    QCOMPARE(image.pixelColor(point - across), ::grey(255));
    QCOMPARE(image.pixelColor(point + across), ::grey(255));
}

void TestLayoutPreview::numberInTheMiddle_data()
{
    QTest::addColumn<QString>("number");
    QTest::addColumn<QRect>("inside");
    QTest::addColumn<QPointF>("middle");

    // In the 4x image the outlines of the two rows run along the rows 22 and
    // 233 and 246 and 457, and the columns 22 and 314.
    QTest::newRow("upper row") << QStringLiteral("1") << QRect(6, 6, 72, 52) << QPointF(168 / 4.0, 127.5 / 4);
    QTest::newRow("lower row") << QStringLiteral("2") << QRect(6, 62, 72, 52) << QPointF(168 / 4.0, 351.5 / 4);
}

void TestLayoutPreview::numberInTheMiddle()
{
    QFETCH(QString, number);
    QFETCH(QRect, inside);
    QFETCH(QPointF, middle);

    const QImage image = ComicLayout::preview(writeFixture(m_dir->path(), "rows.json", twoRows), 84, 120).toImage();
    const Ink ink = inkIn(image, inside);

    // Fonts differ between systems, but any font's digits sit within a
    // fraction of a preview pixel of the middle; 2 pt more or less changes
    // the ink by about 15 %, bold by far more.
    QVERIFY2(qAbs(ink.centre.x() - middle.x()) < 1.0 && qAbs(ink.centre.y() - middle.y()) < 1.0,
             qPrintable(QStringLiteral("ink centred at %1, %2").arg(ink.centre.x()).arg(ink.centre.y())));
    const double ratio = 16 * ink.amount / referenceInk(number);
    QVERIFY2(ratio > 0.95 && ratio < 1.05, qPrintable(QStringLiteral("ink ratio %1").arg(ratio)));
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

    const QString tooLarge = writeSparseFixture(m_dir->path(), "too large.json", "{\"layout\": []}", limit + 1);
    FileAccessWatch watch(tooLarge);
    QVERIFY(watch.isWatching());
    for (int call = 0; call < 2; ++call) {
        MessageCapture messages;
        QVERIFY(ComicLayout::preview(tooLarge, 84, 120).isNull());
        QCOMPARE(messages.take(),
                 QStringList{"Warning: layout file \"" + tooLarge + "\" is larger than 16 MiB."});
    }
    QCOMPARE(watch.reads(), 0);
    // The watch sees the file read, and so would have seen it above.
    QCOMPARE(qint64(fileContents(tooLarge).size()), limit + 1);
    QVERIFY(watch.reads() > 0);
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
