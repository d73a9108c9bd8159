// Opens generated documents in Krita itself (through kritarunner and the
// script kritaproof.py) and checks what Krita loaded and drew.

#include "krapagegenerator.h"
#include "units.h"
#include "zipentries.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QtTest>

namespace {

// One generated page: manuscript and finished sizes are in millimetres (image() converts them with
// mmToPx at the page's resolution), resolution is in dots per inch, and layout is the path of the
// layout JSON the generator reads.
struct Page
{
    QString name;
    QSize manuscript;
    QSize finished;
    int resolution;
    QString layout;
};

// One vector layer as written into the document.
struct WrittenLayer
{
    QString name;
    QVector<QRectF> rects; // points
};

// What the document itself says: the layers by uuid and the clones' sources.
struct WrittenDocument
{
    QHash<QString, WrittenLayer> shapeLayers;
    QHash<QString, QString> cloneSources;
};

// Reads the generated .kra archive directly, without Krita, by matching maindoc.xml and each
// layer's content.svg with regular expressions. Layers are keyed by uuid so that the clones found
// in the same maindoc.xml can be joined to their source layer. A layer whose SVG holds no matching
// rect is still stored, with an empty rect list.
WrittenDocument readWrittenDocument(const QString &fileName)
{
    WrittenDocument document;
    const QVector<ZipEntry> entries = zipEntries(fileName);
    const QString mainDoc = QString::fromUtf8(entryBytes(entries, QStringLiteral("maindoc.xml")));
    // The image name is the folder inside the archive that holds the per-layer files, e.g.
    // "<name>/layers/layer3.shapelayer/content.svg".
    const QString imageName = QRegularExpression(QStringLiteral("<IMAGE [^>]* name=\"([^\"]*)\"")).match(mainDoc).captured(1);

    // The attributes must appear in this order (filename, then uuid, then name), each after a
    // space; a layer written in another order is not matched at all.
    const QRegularExpression shapeLayer(
        QStringLiteral("<layer filename=\"(layer\\d+)\" [^>]* uuid=\"([^\"]+)\" [^>]* name=\"([^\"]+)\""));
    // Only rect elements whose id has the form shape-<digits> are read, and their four numbers are
    // taken as points.
    const QRegularExpression rect(QStringLiteral(
        "<rect id=\"shape-\\d+\" x=\"([^\"]+)\" y=\"([^\"]+)\" width=\"([^\"]+)\" height=\"([^\"]+)\""));
    for (auto layers = shapeLayer.globalMatch(mainDoc); layers.hasNext();) {
        const QRegularExpressionMatch layer = layers.next();
        WrittenLayer written{layer.captured(3), {}};
        const QString svg = QString::fromUtf8(entryBytes(
            entries, QStringLiteral("%1/layers/%2.shapelayer/content.svg").arg(imageName, layer.captured(1))));
        for (auto rects = rect.globalMatch(svg); rects.hasNext();) {
            const QRegularExpressionMatch r = rects.next();
            written.rects.append(QRectF(r.captured(1).toDouble(), r.captured(2).toDouble(), r.captured(3).toDouble(),
                                        r.captured(4).toDouble()));
        }
        document.shapeLayers.insert(layer.captured(2), written);
    }

    // Only clone elements marked clonetype="0" are recorded, mapping the clone's uuid to the uuid
    // it is cloned from.
    const QRegularExpression clone(QStringLiteral("uuid=\"([^\"]+)\" clonetype=\"0\" [^>]* clonefromuuid=\"([^\"]+)\""));
    for (auto clones = clone.globalMatch(mainDoc); clones.hasNext();) {
        const QRegularExpressionMatch match = clones.next();
        document.cloneSources.insert(match.captured(1), match.captured(2));
    }
    return document;
}

// Krita's embedded Python takes its home from the python3 it finds on PATH
// and from the variables Python reads for its home and paths. A virtual
// environment or a pyenv or conda Python of the caller's shell would leave it
// without the PyQt5 of the system's Python, so Krita sees none of those
// variables and, on PATH, only its own folder and the system's. Its Python
// path is the folder of the test's script.
QProcessEnvironment kritaEnvironment(const QString &kritarunner)
{
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    // keys() returns a separate list, so removing entries inside the loop does not disturb the
    // iteration.
    for (const QString &name : environment.keys()) {
        if (name.startsWith(QLatin1String("PYTHON")))
            environment.remove(name);
    }
    environment.remove(QStringLiteral("VIRTUAL_ENV"));
    environment.remove(QStringLiteral("__PYVENV_LAUNCHER__"));
    environment.insert(QStringLiteral("PATH"), QFileInfo(kritarunner).absolutePath() + QLatin1String(":/usr/bin:/bin"));
    // PYTHONPATH is set only after every PYTHON* variable has been removed; inserting it before
    // the loop would drop it again.
    environment.insert(QStringLiteral("PYTHONPATH"), QStringLiteral(KRITA_PROOF_SCRIPT_DIR));
    // The script is imported from the source tree, which gets no bytecode.
    environment.insert(QStringLiteral("PYTHONDONTWRITEBYTECODE"), QStringLiteral("1"));
    return environment;
}

} // namespace

// Qt Test runs initTestCase first: it writes every page with KraPageGenerator and runs kritarunner
// once over all of them. The later tests only read what that run left in the temporary folder: a
// JSON description and a raw gray projection per page. Each row refers to a page by its index in
// pages.
class TestKritaProof : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void image_data();
    void image();
    void layerTree_data();
    void layerTree();
    void clonesShowTheirBox_data();
    void clonesShowTheirBox();
    void pixels_data();
    void pixels();

private:
    // Adds one row per page, named after the page, carrying the page's index; the _data slots run
    // after initTestCase, so pages is already filled.
    void addPageRows();
    // Returns the JSON object that Krita's script wrote for the page; a missing file or unparsable
    // JSON gives an empty object, so the comparisons that follow fail rather than crash.
    QJsonObject loaded(const QString &name) const;
    // Rebuilds the page's projection from "<name>.gray": one byte per pixel, row after row, sized
    // by the width and height in the JSON. Any size mismatch, including a missing file, gives a
    // null image.
    QImage projection(const QString &name) const;

    // Holds the layout, the .kra files and Krita's output for the whole run; QTemporaryDir deletes
    // it when the test object is destroyed.
    QTemporaryDir folder;
    QVector<Page> pages;
};

void TestKritaProof::initTestCase()
{
    QVERIFY(folder.isValid());
    const QString kritarunner = QStandardPaths::findExecutable(QStringLiteral("kritarunner"));
    if (kritarunner.isEmpty())
        QFAIL("kritarunner is missing: install Krita (tools/install-deps.sh --tests)");

    // A layout whose second entry is no rectangle: its frames are 1 and 3.
    const QString skipping = folder.filePath(QStringLiteral("skipping.json"));
    QFile layoutFile(skipping);
    QVERIFY(layoutFile.open(QIODevice::WriteOnly));
    layoutFile.write(R"({"layout": [
        {"type": "rect", "data": {"x": 0, "y": 0, "width": 1, "height": 0.3}},
        {"type": "text", "data": {"x": 0, "y": 0.35, "width": 1, "height": 0.3}},
        {"type": "rect", "data": {"x": 0.25, "y": 0.7, "width": 0.5, "height": 0.3}}]})");
    layoutFile.close();

    // The order matters: layerTree_data refers to these pages by index 0 to 3. "Trimmed" has a
    // manuscript equal to its finished size, and layerTree expects no Finished Size or Cutting
    // Marks layers for it.
    pages = {
        {QStringLiteral("Default"), QSize(210, 297), QSize(182, 257), 300, QStringLiteral(":/layouts/6 frames 3 rows 1.json")},
        {QStringLiteral("Landscape"), QSize(297, 210), QSize(257, 182), 150, QStringLiteral(":/layouts/2 frames 2 rows 2.json")},
        {QStringLiteral("Trimmed"), QSize(182, 257), QSize(182, 257), 100, skipping},
        // Entry names in UTF-8, marked as such in the archive.
        {QStringLiteral("Seite Ü"), QSize(210, 297), QSize(182, 257), 100, QStringLiteral(":/layouts/2 frames 2 rows 2.json")},
    };

    // The script kritaproof is called with the function describe, the output folder and then each
    // generated .kra file.
    QStringList arguments{QStringLiteral("-s"), QStringLiteral("kritaproof"), QStringLiteral("-f"),
                          QStringLiteral("describe"), folder.path()};
    for (const Page &page : pages) {
        auto comicPage = QSharedPointer<ComicPage>::create(page.layout, ComicLayout::Portrait);
        comicPage->setManuscriptSize(page.manuscript);
        comicPage->setBindingSize(page.finished);
        comicPage->setResolution(page.resolution);
        KraPageGenerator generator;
        generator.setComicPage(comicPage);
        const QString fileName = folder.filePath(page.name + QLatin1String(".kra"));
        // A failed page aborts initTestCase with the generator's message, and Qt Test then skips
        // every other test.
        QVERIFY2(generator.generate(fileName), qPrintable(generator.errorString()));
        arguments.append(fileName);
    }

    // Krita gets a home of its own: its first run builds a resource database there.
    QVERIFY(QDir(folder.path()).mkpath(QStringLiteral("home")));
    QVERIFY(QDir(folder.path()).mkpath(QStringLiteral("runtime")));
    // Qt expects XDG_RUNTIME_DIR to be owned by the user with mode 0700 and warns otherwise.
    QFile::setPermissions(folder.filePath(QStringLiteral("runtime")), QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    QProcessEnvironment environment = kritaEnvironment(kritarunner);
    environment.insert(QStringLiteral("HOME"), folder.filePath(QStringLiteral("home")));
    environment.insert(QStringLiteral("XDG_RUNTIME_DIR"), folder.filePath(QStringLiteral("runtime")));
    // Offscreen rendering lets Krita run without a display.
    environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));

    QProcess krita;
    krita.setProcessEnvironment(environment);
    // Merging stdout into stderr lets the single readAll below return everything Krita printed,
    // for use in the failure messages.
    krita.setProcessChannelMode(QProcess::MergedChannels);
    krita.start(kritarunner, arguments);
    // The ten-minute limit leaves room for the first run's resource database.
    QVERIFY2(krita.waitForFinished(10 * 60 * 1000), "kritarunner did not finish");
    const QByteArray output = krita.readAll();
    QVERIFY2(krita.exitStatus() == QProcess::NormalExit && krita.exitCode() == 0, output.constData());
    // Only the JSON is checked here; a missing or short .gray file shows up later as a null
    // projection.
    for (const Page &page : pages)
        QVERIFY2(QFile::exists(folder.filePath(page.name + QLatin1String(".json"))), output.constData());
}

void TestKritaProof::addPageRows()
{
    QTest::addColumn<int>("index");
    for (int i = 0; i < pages.size(); ++i)
        QTest::newRow(qPrintable(pages.at(i).name)) << i;
}

QJsonObject TestKritaProof::loaded(const QString &name) const
{
    QFile file(folder.filePath(name + QLatin1String(".json")));
    file.open(QIODevice::ReadOnly);
    return QJsonDocument::fromJson(file.readAll()).object();
}

QImage TestKritaProof::projection(const QString &name) const
{
    const QJsonObject image = loaded(name);
    const int width = image.value(QLatin1String("width")).toInt();
    const int height = image.value(QLatin1String("height")).toInt();
    QFile file(folder.filePath(name + QLatin1String(".gray")));
    file.open(QIODevice::ReadOnly);
    const QByteArray gray = file.readAll();
    if (gray.size() != width * height)
        return QImage();
    QImage result(width, height, QImage::Format_Grayscale8);
    for (int y = 0; y < height; ++y)
        memcpy(result.scanLine(y), gray.constData() + qsizetype(y) * width, size_t(width));
    return result;
}

void TestKritaProof::image_data()
{
    addPageRows();
}

// The canvas must have the manuscript size, not the finished size, at the page's resolution on
// both axes, in 8-bit gray with alpha.
void TestKritaProof::image()
{
    QFETCH(int, index);
    const Page &page = pages.at(index);
    const QJsonObject image = loaded(page.name);

    QCOMPARE(image.value(QLatin1String("name")).toString(), page.name);
    QCOMPARE(image.value(QLatin1String("width")).toInt(), mmToPx(float(page.manuscript.width()), page.resolution));
    QCOMPARE(image.value(QLatin1String("height")).toInt(), mmToPx(float(page.manuscript.height()), page.resolution));
    QCOMPARE(image.value(QLatin1String("xRes")).toDouble(), double(page.resolution));
    QCOMPARE(image.value(QLatin1String("yRes")).toDouble(), double(page.resolution));
    QCOMPARE(image.value(QLatin1String("colorModel")).toString(), QStringLiteral("GRAYA"));
    QCOMPARE(image.value(QLatin1String("colorDepth")).toString(), QStringLiteral("U8"));
}

void TestKritaProof::layerTree_data()
{
    QTest::addColumn<int>("index");
    QTest::addColumn<QStringList>("groups");
    QTest::addColumn<bool>("cuttingMarks");

    QTest::newRow("Default") << 0
                             << QStringList{"Frame 1", "Frame 2", "Frame 3", "Frame 4", "Frame 5", "Frame 6"} << true;
    QTest::newRow("Landscape") << 1 << QStringList{"Frame 1", "Frame 2"} << true;
    QTest::newRow("Trimmed") << 2 << QStringList{"Frame 1", "Frame 3"} << false;
    QTest::newRow("Seite Ü") << 3 << QStringList{"Frame 1", "Frame 2"} << true;
}

void TestKritaProof::layerTree()
{
    QFETCH(int, index);
    QFETCH(QStringList, groups);
    QFETCH(bool, cuttingMarks);

    const QJsonArray layers = loaded(pages.at(index).name).value(QLatin1String("layers")).toArray();
    QStringList expectedNames;
    // Pages whose finished size differs from the manuscript list Finished Size and Cutting Marks
    // first; every page ends with Paper, and the frame groups lie in between, in layout order.
    if (cuttingMarks)
        expectedNames << QStringLiteral("Finished Size") << QStringLiteral("Cutting Marks");
    expectedNames << groups << QStringLiteral("Paper");
    QStringList names;
    for (const QJsonValue &layer : layers)
        names << layer.toObject().value(QLatin1String("name")).toString();
    QCOMPARE(names, expectedNames);

    // Each frame group must hold exactly a locked multiply clone named Frame followed by a locked
    // Box vector layer with one shape. Every other layer is a locked, childless vector layer.
    for (const QJsonValue &value : layers) {
        const QJsonObject layer = value.toObject();
        const QString name = layer.value(QLatin1String("name")).toString();
        if (groups.contains(name)) {
            QCOMPARE(layer.value(QLatin1String("type")).toString(), QStringLiteral("grouplayer"));
            QCOMPARE(layer.value(QLatin1String("collapsed")).toBool(), true);
            QCOMPARE(layer.value(QLatin1String("locked")).toBool(), false);
            const QJsonArray children = layer.value(QLatin1String("children")).toArray();
            QCOMPARE(children.size(), 2);
            const QJsonObject clone = children.at(0).toObject();
            const QJsonObject box = children.at(1).toObject();
            QCOMPARE(clone.value(QLatin1String("name")).toString(), QStringLiteral("Frame"));
            QCOMPARE(clone.value(QLatin1String("type")).toString(), QStringLiteral("clonelayer"));
            QCOMPARE(clone.value(QLatin1String("locked")).toBool(), true);
            QCOMPARE(clone.value(QLatin1String("blending")).toString(), QStringLiteral("multiply"));
            QCOMPARE(box.value(QLatin1String("name")).toString(), QStringLiteral("Box"));
            QCOMPARE(box.value(QLatin1String("type")).toString(), QStringLiteral("vectorlayer"));
            QCOMPARE(box.value(QLatin1String("locked")).toBool(), true);
            QCOMPARE(box.value(QLatin1String("shapes")).toInt(), 1);
        } else {
            QCOMPARE(layer.value(QLatin1String("type")).toString(), QStringLiteral("vectorlayer"));
            QCOMPARE(layer.value(QLatin1String("locked")).toBool(), true);
            QCOMPARE(layer.value(QLatin1String("children")).toArray().size(), 0);
            // Cutting Marks holds 17 shapes (pixels() reads them as one bleed rectangle and 16
            // ticks); every other top-level vector layer holds one.
            const int shapes = name == QLatin1String("Cutting Marks") ? 17 : 1;
            QCOMPARE(layer.value(QLatin1String("shapes")).toInt(), shapes);
        }
    }
}

void TestKritaProof::clonesShowTheirBox_data()
{
    addPageRows();
}

// Joins what Krita reports (uuids and a pixels value for each layer inside a group) with what the
// archive says each clone is cloned from.
void TestKritaProof::clonesShowTheirBox()
{
    QFETCH(int, index);
    const Page &page = pages.at(index);
    const WrittenDocument written = readWrittenDocument(folder.filePath(page.name + QLatin1String(".kra")));

    QHash<QString, QString> pixelsByUuid;
    QVector<QJsonObject> clones;
    for (const QJsonValue &value : loaded(page.name).value(QLatin1String("layers")).toArray()) {
        for (const QJsonValue &child : value.toObject().value(QLatin1String("children")).toArray()) {
            const QJsonObject node = child.toObject();
            pixelsByUuid.insert(node.value(QLatin1String("uuid")).toString(), node.value(QLatin1String("pixels")).toString());
            if (node.value(QLatin1String("type")).toString() == QLatin1String("clonelayer"))
                clones.append(node);
        }
    }
    // Guards against an empty JSON, in which the loop below would pass without checking anything.
    QVERIFY(!clones.isEmpty());
    for (const QJsonObject &clone : clones) {
        const QString source = written.cloneSources.value(clone.value(QLatin1String("uuid")).toString());
        // A clone uuid that is missing from the archive yields an empty source, which no shape
        // layer has, so this fails too.
        QVERIFY(written.shapeLayers.contains(source));
        // Krita keeps the uuids of the document: the clone draws exactly its own box.
        const QString pixels = clone.value(QLatin1String("pixels")).toString();
        QCOMPARE(pixels, pixelsByUuid.value(source));
        // Exactly two entries share the clone's pixels, the clone and its own Box, so no other
        // frame's box draws the same pixels.
        QCOMPARE(std::count(pixelsByUuid.cbegin(), pixelsByUuid.cend(), pixels), 2L);
    }
}

void TestKritaProof::pixels_data()
{
    addPageRows();
}

void TestKritaProof::pixels()
{
    QFETCH(int, index);
    const Page &page = pages.at(index);
    const QImage drawn = projection(page.name);
    QVERIFY(!drawn.isNull());
    const WrittenDocument written = readWrittenDocument(folder.filePath(page.name + QLatin1String(".kra")));
    // Converts points to pixels: at 300 dpi, 1 pt is 300 / 72 ≈ 4.17 px, so a point at (72, 72) pt
    // falls on pixel (300, 300).
    const double scale = page.resolution / 72.0;

    // The darkest pixel around a point given in points.
    const auto darkest = [&](const QPointF &pt) {
        // The 5×5 window around the point absorbs rounding in where an outline lands; pixels
        // outside the canvas are skipped, so a window lying entirely outside returns 255.
        const QPoint centre = (pt * scale).toPoint();
        int value = 255;
        for (int y = centre.y() - 2; y <= centre.y() + 2; ++y) {
            for (int x = centre.x() - 2; x <= centre.x() + 2; ++x) {
                if (drawn.rect().contains(x, y))
                    value = qMin(value, qGray(drawn.pixel(x, y)));
            }
        }
        return value;
    };
    const auto gray = [&](const QPointF &pt) { return qGray(drawn.pixel((pt * scale).toPoint())); };

    QRectF firstBox;
    // QHash order is arbitrary, so firstBox is chosen by position rather than by visiting order:
    // the topmost box, with the leftmost winning a tie of tops.
    for (const WrittenLayer &layer : written.shapeLayers) {
        QVERIFY(!layer.rects.isEmpty());
        if (layer.name == QLatin1String("Box")) {
            const QRectF box = layer.rects.first();
            if (firstBox.isNull() || box.top() < firstBox.top() || (box.top() == firstBox.top() && box.left() < firstBox.left()))
                firstBox = box;
            // A black outline on every side, white paper inside.
            for (const QPointF &edge : {QPointF(box.left(), box.center().y()), QPointF(box.right(), box.center().y()),
                                        QPointF(box.center().x(), box.top()), QPointF(box.center().x(), box.bottom())})
                QVERIFY2(darkest(edge) < 64, qPrintable(QStringLiteral("frame outline at %1, %2 pt").arg(edge.x()).arg(edge.y())));
            // Outlines must be near black (below 64) while the box's centre stays paper white
            // (above 245).
            QVERIFY(gray(box.center()) > 245);
        } else if (layer.name == QLatin1String("Finished Size")) {
            // Trim lines only need to be darker than 160, and only the left and bottom edges are
            // checked.
            const QRectF trim = layer.rects.first();
            QVERIFY(darkest(QPointF(trim.left(), trim.center().y())) < 160);
            QVERIFY(darkest(QPointF(trim.center().x(), trim.bottom())) < 160);
        } else if (layer.name == QLatin1String("Cutting Marks")) {
            QCOMPARE(layer.rects.size(), 17);
            // The first rect is the bleed outline, of which only the right edge is checked; rects
            // 1 to 16 are the crop ticks, each checked at its centre.
            const QRectF bleed = layer.rects.first();
            QVERIFY(darkest(QPointF(bleed.right(), bleed.center().y())) < 160);
            for (int tick = 1; tick < layer.rects.size(); ++tick)
                QVERIFY2(darkest(layer.rects.at(tick).center()) < 160, qPrintable(QStringLiteral("crop tick %1").arg(tick)));
        }
    }
    // Fails if the page has no Box layer, which would otherwise leave the margin check below
    // without a reference.
    QVERIFY(!firstBox.isNull());
    // The paper in the margin and in the corners of the canvas is white.
    QVERIFY(gray(firstBox.topLeft() - QPointF(10, 10)) > 245);
    // Checks the pixels 3 px in from the top-left and the bottom-right corners.
    QVERIFY(qGray(drawn.pixel(3, 3)) > 245);
    QVERIFY(qGray(drawn.pixel(drawn.width() - 4, drawn.height() - 4)) > 245);
}

QTEST_MAIN(TestKritaProof)
#include "tst_kritaproof.moc"
