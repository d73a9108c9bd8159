/*
 * Checks the .kra documents that KraPageGenerator writes by unzipping each result and comparing
 * its entry order, maindoc.xml, shape-layer contents, preview and zip headers with expected text
 * built by the helpers in the anonymous namespace. init() gives every test function a fresh
 * two-frame portrait page, and the helper generate() writes into one temporary folder kept for the
 * whole test object. Layer numbers carry on from one document to the next within the process, so
 * functions after coverDocument find their layers through firstLayerNumber() rather than by fixed
 * numbers. Refusals go through expectRefusal(), which demands the exact error text and an
 * untouched earlier file and folder. Two functions cut writes short, with a file size limit or a
 * small file system, to show the same.
 */
#include "filesystemlimits.h"
#include "krapagegenerator.h"
#include "messagecapture.h"
#include "testfiles.h"
#include "units.h"
#include "zipentries.h"

#include <QDir>
#include <QFile>
#include <QImage>
#include <QPixmapCache>
#include <QRegularExpression>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QtTest>

#include <cerrno>
#include <limits>
#include <zlib.h>

namespace {

// Two full-width frames split by a gap of 0.02 of the page height. On the default page this gives
// two boxes 312.58 pt high, as coverDocument checks.
const QByteArray TwoFrames = R"({"layout": [
    {"type": "rect", "data": {"x": 0, "y": 0, "width": 1.0, "height": 0.49}},
    {"type": "rect", "data": {"x": 0, "y": 0.51, "width": 1.0, "height": 0.49}}]})";

// Nine frames in three rows: a document of some 35 KB, larger than the
// 16 KiB buffer of a file device.
const QByteArray NineFrames = R"({"layout": [
    {"type": "rect", "data": {"x": 0, "y": 0, "width": 0.33, "height": 0.33}},
    {"type": "rect", "data": {"x": 0.34, "y": 0, "width": 0.33, "height": 0.33}},
    {"type": "rect", "data": {"x": 0.67, "y": 0, "width": 0.33, "height": 0.33}},
    {"type": "rect", "data": {"x": 0, "y": 0.34, "width": 0.33, "height": 0.33}},
    {"type": "rect", "data": {"x": 0.34, "y": 0.34, "width": 0.33, "height": 0.33}},
    {"type": "rect", "data": {"x": 0.67, "y": 0.34, "width": 0.33, "height": 0.33}},
    {"type": "rect", "data": {"x": 0, "y": 0.67, "width": 0.33, "height": 0.33}},
    {"type": "rect", "data": {"x": 0.34, "y": 0.67, "width": 0.33, "height": 0.33}},
    {"type": "rect", "data": {"x": 0.67, "y": 0.67, "width": 0.33, "height": 0.33}}]})";

// The documentinfo.xml that coverDocument expects byte for byte: a declaration, a doctype and an
// empty document-info element.
const QString DocumentInfo = QStringLiteral(
    "<?xml version=\"1.0\" encoding=\"UTF-8\"?>"
    "<!DOCTYPE document-info PUBLIC '-//KDE//DTD document-info 1.1//EN' 'http://www.calligra.org/DTD/document-info-1.1.dtd'>"
    "<document-info xmlns=\"http://www.calligra.org/DTD/document-info\"></document-info>");

// Gives every distinct uuid the number of its first appearance, {uuid-1} on.
QString numberedUuids(const QString &text)
{
    // Only lower-case hex in braces matches, so a uuid written in upper case stays as it is and
    // fails the comparison. Numbers follow first appearance, so "{b…}{a…}{b…}" becomes
    // {uuid-1}{uuid-2}{uuid-1}, and expected text need not know the random values.
    static const QRegularExpression uuid(
        QStringLiteral("\\{[0-9a-f]{8}-[0-9a-f]{4}-[0-9a-f]{4}-[0-9a-f]{4}-[0-9a-f]{12}\\}"));
    QStringList seen;
    QString result;
    int last = 0;
    for (auto matches = uuid.globalMatch(text); matches.hasNext();) {
        const QRegularExpressionMatch match = matches.next();
        if (!seen.contains(match.captured()))
            seen.append(match.captured());
        // Copies the text between the previous match and this one, then the placeholder. Text
        // after the last match is added on return.
        result += text.mid(last, match.capturedStart() - last)
            + QStringLiteral("{uuid-%1}").arg(seen.indexOf(match.captured()) + 1);
        last = match.capturedEnd();
    }
    return result + text.mid(last);
}

// Callers compare whole documents as strings, so the attribute order must match the generated text
// exactly. number gives the filename layerN, and uuid gives the {uuid-N} placeholder.
QString shapeLayerLine(int number, int uuid, const QString &name)
{
    return QStringLiteral("<layer filename=\"layer%1\" collapsed=\"0\" x=\"0\" uuid=\"{uuid-%2}\" selected=\"true\" compositeop=\"normal\" channelflags=\"\" colorlabel=\"0\" name=\"%3\" opacity=\"255\" nodetype=\"shapelayer\" locked=\"1\" visible=\"1\" y=\"0\"/>\n")
        .arg(number).arg(uuid).arg(name);
}

// A collapsed group that holds a locked clone layer named Frame, composited with multiply, which
// clones the Box shape layer after it. With firstUuid 3 the group is {uuid-3}, the clone {uuid-4}
// and the box {uuid-5}.
QString frameGroup(const QString &name, int firstUuid, int boxNumber)
{
    // The clone's clonefromuuid is where the box uuid first appears, which keeps numberedUuids'
    // numbering in step. The Box line follows the clone on the same line, with no break, which
    // topLevelLayerNames relies on to skip it.
    return QStringLiteral("<layer uuid=\"{uuid-%1}\" visible=\"1\" x=\"0\" nodetype=\"grouplayer\" channelflags=\"\" name=\"%2\" passthrough=\"0\" colorlabel=\"0\" locked=\"0\" y=\"0\" collapsed=\"1\" opacity=\"255\" compositeop=\"normal\">\n"
                          "  <layers><layer collapsed=\"0\" locked=\"1\" uuid=\"{uuid-%3}\" clonetype=\"0\" compositeop=\"multiply\" channelflags=\"\" visible=\"1\" nodetype=\"clonelayer\" clonefromuuid=\"{uuid-%4}\" name=\"Frame\" colorlabel=\"0\" opacity=\"255\" x=\"0\" y=\"0\" selected=\"true\"/>")
               .arg(firstUuid).arg(name).arg(firstUuid + 1).arg(firstUuid + 2)
        + shapeLayerLine(boxNumber, firstUuid + 2, QStringLiteral("Box")) + QStringLiteral("</layers>\n</layer>\n");
}

// `bytes` as a raw deflate stream made with zlib's default parameters.
QByteArray defaultDeflate(const QByteArray &bytes)
{
    // Negative window bits ask zlib for a raw stream with no header or checksum, as a zip entry
    // holds, with memory level 8 and the default strategy.
    z_stream stream{};
    if (deflateInit2(&stream, Z_DEFAULT_COMPRESSION, Z_DEFLATED, -MAX_WBITS, 8, Z_DEFAULT_STRATEGY) != Z_OK)
        return QByteArray();
    // deflateBound sizes the buffer so that one Z_FINISH call is enough. Any result other than
    // Z_STREAM_END gives an empty array.
    QByteArray out(int(deflateBound(&stream, uLong(bytes.size()))), Qt::Uninitialized);
    stream.next_in = reinterpret_cast<Bytef *>(const_cast<char *>(bytes.constData()));
    stream.avail_in = uInt(bytes.size());
    stream.next_out = reinterpret_cast<Bytef *>(out.data());
    stream.avail_out = uInt(out.size());
    const bool finished = deflate(&stream, Z_FINISH) == Z_STREAM_END;
    out.resize(int(stream.total_out));
    deflateEnd(&stream);
    return finished ? out : QByteArray();
}

// The folder of a shape layer inside the zip, such as Cover/layers/layer3.shapelayer/ for document
// Cover and number 3.
QString layerFolder(const QString &document, int number)
{
    return QStringLiteral("%1/layers/layer%2.shapelayer/").arg(document).arg(number);
}

QStringList layerEntries(const QString &document, int number)
{
    // The four entries of one shape layer, in the order in which the callers expect them in the
    // zip.
    const QString folder = layerFolder(document, number);
    return {folder + "styles.xml", folder + "content.xml", folder + "META-INF/manifest.xml", folder + "content.svg"};
}

// The draw:rect elements of a content.xml as "style x y width height".
QStringList drawnRects(const QByteArray &content)
{
    // The \2 back-reference requires xml:id and draw:id to name the same shape, and gr(\d) allows
    // single-digit styles only. The markup gives width, height, x, y and the output reorders them,
    // so a gr0 rect 515.906 by 728.504 pt at 39.6851, 56.6929 reads "0 39.6851 56.6929 515.906
    // 728.504".
    static const QRegularExpression rect(QStringLiteral(
        "<draw:rect draw:style-name=\"gr(\\d)\" xml:id=\"shape-(\\d+)\" draw:id=\"shape-\\2\" draw:layer=\"\""
        " svg:width=\"([^\"]+)pt\" svg:height=\"([^\"]+)pt\" svg:x=\"([^\"]+)pt\" svg:y=\"([^\"]+)pt\">"));
    QStringList rects;
    for (auto matches = rect.globalMatch(QString::fromUtf8(content)); matches.hasNext();) {
        const QRegularExpressionMatch m = matches.next();
        rects << QStringList{m.captured(1), m.captured(5), m.captured(6), m.captured(3), m.captured(4)}.join(' ');
    }
    return rects;
}

int firstLayerNumber(const QByteArray &mainDoc)
{
    // Gives 0 when there is no match, since toInt of an empty capture is 0. With cutting marks the
    // first number is Finished Size, the next is Cutting Marks and the one after is the first
    // frame's Box. With neither marks nor frames it is Paper.
    return QRegularExpression(QStringLiteral("filename=\"layer(\\d+)\"")).match(QString::fromUtf8(mainDoc)).captured(1).toInt();
}

QStringList topLevelLayerNames(const QByteArray &mainDoc)
{
    QStringList names;
    // Matches only at line starts, so nested Box layers, which follow their clone on the same
    // line, are skipped. The space before name= keeps filename= from matching, and the lazy [^>]*?
    // takes the first name attribute of the opening tag.
    static const QRegularExpression topLevel(QStringLiteral("^<layer [^>]*? name=\"([^\"]+)\""),
                                             QRegularExpression::MultilineOption);
    for (auto matches = topLevel.globalMatch(QString::fromUtf8(mainDoc)); matches.hasNext();)
        names << matches.next().captured(1);
    return names;
}

QString cannotWrite(const QString &fileName, int error)
{
    // The exact text expected from the generator after a failed write, with the system's message
    // for an errno value such as EFBIG or ENOSPC.
    return QStringLiteral("Cannot write \"%1\": %2").arg(QDir::toNativeSeparators(fileName), qt_error_string(error));
}

QString cannotRead(const QString &layoutFile)
{
    // The exact refusal text for a layout file, with its path in native separators.
    return QStringLiteral("The layout file \"%1\" cannot be read.").arg(QDir::toNativeSeparators(layoutFile));
}

} // namespace

// Each slot is one QtTest function, and those with a _data partner run once per row. folder lives
// as long as the test object, so files written by earlier functions stay in it, while init()
// replaces page before every function.
class TestKraPageGenerator : public QObject
{
    Q_OBJECT

private slots:
    void init();
    // Runs first: the layer numbers run on through the whole process.
    void coverDocument();
    void cuttingMarksOfTheDefaultPage();
    void secondDocumentContinuesTheNumbering();
    void entriesAreDeflatedAndStampedWhenWritten();
    void documentNames_data();
    void documentNames();
    void noCuttingMarks_data();
    void noCuttingMarks();
    void layoutWithoutRectangles_data();
    void layoutWithoutRectangles();
    void framesFollowTheLayoutFile();
    void usableArea_data();
    void usableArea();
    void previewSize_data();
    void previewSize();
    void unreadableLayoutIsRefused_data();
    void unreadableLayoutIsRefused();
    void impossibleValuesAreRefused_data();
    void impossibleValuesAreRefused();
    void valuesWithinTheLimitsAreWritten_data();
    void valuesWithinTheLimitsAreWritten();
    void nonAsciiNamesAreMarkedAsUtf8();
    void pageWithoutLayout();
    void noPage();
    void unwritableFolder();
    void fileSizeLimitAnywhereKeepsTheExistingFile();
    void fullFileSystemKeepsTheExistingFile();
    void replacesAnExistingFile();
    void generatorProperties();

private:
    // Writes documentFile into folder from page and gives the unzipped entries. A failed generate
    // only warns.
    QVector<ZipEntry> generate(const QString &documentFile);
    // Generates `document`.kra and gives the shapes of its "Cutting Marks".
    QStringList cuttingMarks(const QString &document);
    // Runs one generate that must fail, over an earlier document in a
    // folder of its own, and checks that the document and the folder are
    // left exactly as they were.
    void expectRefusal(const QString &reason, const QString &fileName, const QByteArray &earlier);
    // The page's sizes, bleed, resolution and its layout's margins and line
    // strength as the first columns of a table, and set from its row.
    static void addPageValueColumns();
    void setPageValues();

    // Kept by every test function and checked for validity in init().
    QTemporaryDir folder;
    // Rebuilt by init(), so changes one function makes to the page or its layout do not reach the
    // next.
    QSharedPointer<ComicPage> page;
};

// Rewrites two.json each time, so a function that points the layout elsewhere leaves nothing
// behind for the next one.
void TestKraPageGenerator::init()
{
    QVERIFY(folder.isValid());
    page = QSharedPointer<ComicPage>::create(writeFixture(folder.path(), QStringLiteral("two.json"), TwoFrames),
                                             ComicLayout::Portrait);
}

// A failure only warns. The function then fails on the entries it expects, not here.
QVector<ZipEntry> TestKraPageGenerator::generate(const QString &documentFile)
{
    KraPageGenerator generator;
    generator.setComicPage(page);
    const QString fileName = folder.filePath(documentFile);
    if (!generator.generate(fileName))
        qWarning() << "generate failed:" << generator.errorString();
    return zipEntries(fileName);
}

// As the first document in the process it gets layers 1 to 5: Finished Size, Cutting Marks, the
// boxes of the two frames, and Paper. The preview comes after the first two layers, and method 8,
// deflate, is required of every entry, mimetype included.
void TestKraPageGenerator::coverDocument()
{
    const QVector<ZipEntry> entries = generate(QStringLiteral("Cover.kra"));

    QStringList expectedNames;
    expectedNames << layerEntries("Cover", 1) << layerEntries("Cover", 2) << "preview.png" << layerEntries("Cover", 3)
                  << layerEntries("Cover", 4) << layerEntries("Cover", 5) << "mimetype" << "documentinfo.xml"
                  << "maindoc.xml";
    QCOMPARE(entryNames(entries), expectedNames);
    for (const ZipEntry &entry : entries)
        QVERIFY2(entry.method == 8, qPrintable(entry.name));

    QCOMPARE(entryBytes(entries, "mimetype"), QByteArray("application/x-krita"));
    QCOMPARE(QString::fromUtf8(entryBytes(entries, "documentinfo.xml")), DocumentInfo);

    // The default page is 210 × 297 mm at 300 ppi, which rounds to 2480 × 3508 pixels. Each frame
    // group takes three uuids, so Paper's is 9.
    const QString expectedMainDoc =
        QStringLiteral("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
                       "<!DOCTYPE DOC PUBLIC '-//KDE//DTD krita 2.0//EN' 'http://www.calligra.org/DTD/krita-2.0.dtd'>\n"
                       "<DOC xmlns=\"http://www.calligra.org/DTD/krita\" editor=\"Krita\" syntaxVersion=\"2\">\n"
                       " <IMAGE description=\"\" y-res=\"300\" colorspacename=\"GRAYA\" x-res=\"300\" mime=\"application/x-kra\" height=\"3508\" name=\"Cover\" width=\"2480\" profile=\"gray built-in\">\n"
                       "  <layers>\n")
        + shapeLayerLine(1, 1, "Finished Size") + shapeLayerLine(2, 2, "Cutting Marks") + frameGroup("Frame 1", 3, 3)
        + frameGroup("Frame 2", 6, 4) + shapeLayerLine(5, 9, "Paper")
        + QStringLiteral("\n  </layers>\n </IMAGE>\n</DOC>");
    QCOMPARE(numberedUuids(QString::fromUtf8(entryBytes(entries, "maindoc.xml"))), expectedMainDoc);

    // The Finished Size rect lies 14 mm in from the sides and 20 mm in from the top, half of 210 −
    // 182 and of 297 − 257. At 72/25.4 pt per mm that is 39.6851 and 56.6929 pt, and its size is
    // 182 × 257 mm.
    QCOMPARE(QString::fromUtf8(entryBytes(entries, layerFolder("Cover", 1) + "content.svg")),
             QStringLiteral("<?xml version=\"1.0\" standalone=\"no\"?>\n"
                            "<svg xmlns=\"http://www.w3.org/2000/svg\" xmlns:xlink=\"http://www.w3.org/1999/xlink\" xmlns:krita=\"http://krita.org/namespaces/svg/krita\" width=\"595.2pt\" height=\"841.92pt\" viewBox=\"0 0 595.2 841.92\">\n"
                            "<defs/>\n"
                            "<rect id=\"shape-0\" x=\"39.6851\" y=\"56.6929\" width=\"515.906\" height=\"728.504\" fill=\"none\" stroke=\"#000000\" stroke-width=\"0.48\" stroke-linecap=\"square\" stroke-linejoin=\"miter\"/>\n"
                            "</svg>"));
    QCOMPARE(drawnRects(entryBytes(entries, layerFolder("Cover", 1) + "content.xml")),
             QStringList{"0 39.6851 56.6929 515.906 728.504"});
    // Frame boxes use style gr3 and the Paper rect gr2, covering the whole manuscript of 595.276 ×
    // 841.89 pt. The two frames differ only in y, 100 and 427.42, split by the layout's gap.
    QCOMPARE(drawnRects(entryBytes(entries, layerFolder("Cover", 3) + "content.xml")),
             QStringList{"3 83 100 427 312.58"});
    QCOMPARE(drawnRects(entryBytes(entries, layerFolder("Cover", 4) + "content.xml")),
             QStringList{"3 83 427.42 427 312.58"});
    QCOMPARE(drawnRects(entryBytes(entries, layerFolder("Cover", 5) + "content.xml")),
             QStringList{"2 0 0 595.276 841.89"});

    // The preview must equal the layout's own preview at 180 × 256, pixel for pixel. Both are
    // converted to RGB32 first, so a difference in image format alone does not count.
    QImage preview;
    QVERIFY(preview.loadFromData(entryBytes(entries, "preview.png"), "PNG"));
    QCOMPARE(preview.size(), QSize(180, 256));
    QCOMPARE(preview.convertToFormat(QImage::Format_RGB32),
             ComicLayout::preview(page->layout()->filename(), 180, 256).toImage().convertToFormat(QImage::Format_RGB32));
}

// Cutting Marks is the layer after Finished Size, whatever number the process-wide count has
// reached.
QStringList TestKraPageGenerator::cuttingMarks(const QString &document)
{
    const QVector<ZipEntry> entries = generate(document + QLatin1String(".kra"));
    const int first = firstLayerNumber(entryBytes(entries, "maindoc.xml"));
    return drawnRects(entryBytes(entries, layerFolder(document, first + 1) + "content.xml"));
}

void TestKraPageGenerator::cuttingMarksOfTheDefaultPage()
{
    const QStringList marks = cuttingMarks(QStringLiteral("Marks"));
    QCOMPARE(marks.size(), 17);
    // The first shape, style gr0, is the bleed box: the finished size plus 5 mm on each side, 192
    // × 267 mm or 544.252 × 756.85 pt, starting 9 mm, or 25.5118 pt, from the page edge.
    QCOMPARE(marks.at(0), QStringLiteral("0 25.5118 42.5197 544.252 756.85"));
    // Ticks are 0.48 pt lines of style gr1. This one lies at y 56.4529, the finished edge 56.6929
    // less half its stroke, and runs 25.5118 pt from the bleed to the page edge at 569.764 pt,
    // which is 201 mm.
    QCOMPARE(marks.at(1), QStringLiteral("1 569.764 56.4529 25.5118 0.48"));
    QCOMPARE(marks.at(4), QStringLiteral("1 0 56.4529 25.5118 0.48"));
    // Centre marks are twice the tick length: 51.0237 pt, or 18 mm, here centred on the 105 mm
    // middle of the page.
    QCOMPARE(marks.at(7), QStringLiteral("1 272.126 29.5238 51.0237 0.48"));
    QCOMPARE(marks.at(9), QStringLiteral("1 39.4451 17.0078 0.48 25.5118"));
    QVERIFY(marks.at(13).startsWith(QLatin1String("1 297.398 799.37 ")));
    QCOMPARE(marks.at(15), QStringLiteral("1 12.5159 395.433 0.48 51.0237"));
    QVERIFY(marks.at(16).startsWith(QLatin1String("1 582.28 395.433 ")));
    // Shapes 1 to 16 must all use the tick style gr1, including those not checked in full above.
    for (int shape = 1; shape < marks.size(); ++shape)
        QVERIFY(marks.at(shape).startsWith(QLatin1String("1 ")));

    // An "Automatic" manuscript leaves 10 mm round the bleed: the ticks stop at 28 pt.
    page->setManuscriptSize(QSize(182 + 10 + 20, 257 + 10 + 20));
    // Here the manuscript is 212 × 287 mm, so 10 mm lie beyond the bleed on each side. The edge
    // ticks still end at 28 pt, and the centre marks at twice that, 56 pt.
    const QStringList capped = cuttingMarks(QStringLiteral("Automatic"));
    QVERIFY(capped.at(1).endsWith(QLatin1String(" 28 0.48")));
    QVERIFY(capped.at(15).endsWith(QLatin1String(" 0.48 56")));

    // A bleed wider than the manuscript gives negative ticks where the arithmetic puts them.
    page->setManuscriptSize(QSize(190, 297));
    page->setBleedWidth(10);
    // A manuscript of 190 mm, a finished size of 182 mm and a bleed of 10 mm give a bleed box of
    // 202 mm, 6 mm wider than the page on each side. The tick lengths therefore come out as −6 mm,
    // which is −17.0079 pt, and the right tick starts at 196 mm, which is 555.591 pt.
    const QStringList overhanging = cuttingMarks(QStringLiteral("Negative"));
    QCOMPARE(overhanging.size(), 17);
    QCOMPARE(overhanging.at(1), QStringLiteral("1 555.591 56.4529 -17.0079 0.48"));
    QCOMPARE(overhanging.at(4), QStringLiteral("1 0 56.4529 -17.0079 0.48"));
}

void TestKraPageGenerator::secondDocumentContinuesTheNumbering()
{
    const QVector<ZipEntry> first = generate(QStringLiteral("First.kra"));
    const QVector<ZipEntry> second = generate(QStringLiteral("Second.kra"));
    const QByteArray firstMainDoc = entryBytes(first, "maindoc.xml");
    const QByteArray secondMainDoc = entryBytes(second, "maindoc.xml");
    // The first of the two documents uses five layers, so the second must start five numbers
    // later.
    const int next = firstLayerNumber(firstMainDoc) + 5;
    QCOMPARE(firstLayerNumber(secondMainDoc), next);

    QStringList expectedNames;
    for (int number = next; number < next + 5; ++number) {
        QVERIFY(secondMainDoc.contains(QStringLiteral("filename=\"layer%1\"").arg(number).toUtf8()));
        expectedNames << layerEntries("Second", number);
    }
    // The preview follows the first two layers, whose four entries each fill the first eight
    // places.
    expectedNames.insert(8, "preview.png");
    expectedNames << "mimetype" << "documentinfo.xml" << "maindoc.xml";
    QCOMPARE(entryNames(second), expectedNames);
}

void TestKraPageGenerator::entriesAreDeflatedAndStampedWhenWritten()
{
    // Zip keeps local times to the even second below.
    const QDateTime before = QDateTime::currentDateTime().addSecs(-2);
    const QVector<ZipEntry> entries = generate(QStringLiteral("Stamped.kra"));
    const QDateTime after = QDateTime::currentDateTime();
    // 24 entries: four for each of the five layers, plus preview.png, mimetype, documentinfo.xml
    // and maindoc.xml.
    QCOMPARE(entries.size(), 24);
    for (const ZipEntry &entry : entries) {
        QVERIFY2(entry.dateTime >= before && entry.dateTime <= after, qPrintable(entry.name));
        // The compressed bytes must match a fresh zlib deflate of the stored bytes at default
        // settings exactly, not merely inflate to them.
        QVERIFY2(entry.compressed == defaultDeflate(entry.bytes), qPrintable(entry.name));
    }
}

void TestKraPageGenerator::documentNames_data()
{
    QTest::addColumn<QString>("fileName");
    QTest::addColumn<QString>("imageName");
    QTest::addColumn<QString>("folderName");

    // The image name stops at the first dot, so Cover.v2.kra is named Cover. maindoc.xml escapes
    // the XML characters while the zip folder keeps the name as typed, and %1 passes through
    // without being filled in.
    QTest::newRow("version dot") << "Cover.v2.kra" << "Cover" << "Cover";
    QTest::newRow("ampersand") << "Tom & Jerry.kra" << "Tom &amp; Jerry" << "Tom & Jerry";
    QTest::newRow("placeholder") << "Issue %1.kra" << "Issue %1" << "Issue %1";
    QTest::newRow("quotes and brackets") << "<\"A\">.kra" << "&lt;&quot;A&quot;&gt;" << "<\"A\">";
}

void TestKraPageGenerator::documentNames()
{
    QFETCH(QString, fileName);
    QFETCH(QString, imageName);
    QFETCH(QString, folderName);

    const QVector<ZipEntry> entries = generate(fileName);
    const QString mainDoc = QString::fromUtf8(entryBytes(entries, "maindoc.xml"));
    QVERIFY(mainDoc.contains(QStringLiteral(" height=\"3508\" name=\"%1\" width=\"2480\" ").arg(imageName)));
    const QStringList names = entryNames(entries);
    QCOMPARE(names.size(), 24);
    for (const QString &name : names) {
        // Only entries inside a folder are checked. Top-level ones such as preview.png carry no
        // document name.
        if (name.contains(QLatin1Char('/')))
            QVERIFY2(name.startsWith(folderName + QLatin1String("/layers/layer")), qPrintable(name));
    }
}

void TestKraPageGenerator::noCuttingMarks_data()
{
    QTest::addColumn<QSize>("finished");
    // The default manuscript is 210 × 297 mm. A finished size that reaches it on either side, or
    // is larger, gives no Finished Size or Cutting Marks layer.
    QTest::newRow("equal width") << QSize(210, 257);
    QTest::newRow("equal height") << QSize(182, 297);
    QTest::newRow("larger") << QSize(220, 310);
}

void TestKraPageGenerator::noCuttingMarks()
{
    QFETCH(QSize, finished);
    page->setBindingSize(finished);
    const QVector<ZipEntry> entries = generate(QStringLiteral("Plain.kra"));
    // 16 entries: four for each of three layers, the two boxes and Paper, plus the four top-level
    // files, with the preview now first.
    QCOMPARE(entries.size(), 16);
    QCOMPARE(entries.first().name, QStringLiteral("preview.png"));
    QCOMPARE(topLevelLayerNames(entryBytes(entries, "maindoc.xml")),
             QStringList({"Frame 1", "Frame 2", "Paper"}));
}

void TestKraPageGenerator::layoutWithoutRectangles_data()
{
    QTest::addColumn<QByteArray>("layout");
    // Neither row holds an element of type rect: one has a text element and a bare number, the
    // other no layout array at all.
    QTest::newRow("no rectangles") << QByteArray(R"({"layout": [{"type": "text"}, 7]})");
    QTest::newRow("no frames at all") << QByteArray(R"({"tags": ["Title"]})");
}

// A layout that reads fine but has no rectangle is a page without frames.
void TestKraPageGenerator::layoutWithoutRectangles()
{
    QFETCH(QByteArray, layout);
    page->layout()->setFilename(writeFixture(folder.path(), QStringLiteral("none.json"), layout));
    // A finished size equal to the manuscript removes the cutting marks, so Paper is the only
    // layer.
    page->setBindingSize(page->manuscriptSize());
    const QVector<ZipEntry> entries = generate(QStringLiteral("Empty.kra"));
    const QByteArray mainDoc = entryBytes(entries, "maindoc.xml");
    const int paper = firstLayerNumber(mainDoc);

    QStringList expectedNames;
    expectedNames << "preview.png" << layerEntries("Empty", paper) << "mimetype" << "documentinfo.xml" << "maindoc.xml";
    QCOMPARE(entryNames(entries), expectedNames);
    QCOMPARE(numberedUuids(QString::fromUtf8(mainDoc)),
             QStringLiteral("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
                            "<!DOCTYPE DOC PUBLIC '-//KDE//DTD krita 2.0//EN' 'http://www.calligra.org/DTD/krita-2.0.dtd'>\n"
                            "<DOC xmlns=\"http://www.calligra.org/DTD/krita\" editor=\"Krita\" syntaxVersion=\"2\">\n"
                            " <IMAGE description=\"\" y-res=\"300\" colorspacename=\"GRAYA\" x-res=\"300\" mime=\"application/x-kra\" height=\"3508\" name=\"Empty\" width=\"2480\" profile=\"gray built-in\">\n"
                            "  <layers>\n")
                 + shapeLayerLine(paper, 1, "Paper") + QStringLiteral("\n  </layers>\n </IMAGE>\n</DOC>"));
}

void TestKraPageGenerator::framesFollowTheLayoutFile()
{
    // The second element is skipped because its type, Rect, differs in case from rect. The frame
    // numbers still count it, which is why Frame 3 follows Frame 1.
    page->layout()->setFilename(writeFixture(folder.path(), QStringLiteral("skipping.json"), R"({"layout": [
        {"type": "rect", "data": {"x": 0, "y": 0.5, "width": 1, "height": 0.5}},
        {"type": "Rect", "data": {"x": 0, "y": 0, "width": 1, "height": 1}},
        {"type": "rect", "data": {"x": 0, "y": 0, "height": 0.5}}]})"));
    const QVector<ZipEntry> entries = generate(QStringLiteral("Skipping.kra"));
    const QByteArray mainDoc = entryBytes(entries, "maindoc.xml");
    QCOMPARE(topLevelLayerNames(mainDoc), QStringList({"Finished Size", "Cutting Marks", "Frame 1", "Frame 3", "Paper"}));

    // In the order of the file, not of the page; a missing width counts as 0.
    const int first = firstLayerNumber(mainDoc);
    // Frame 1's box lies on the lower half of the page, at y 421, although it comes first in the
    // file.
    QCOMPARE(drawnRects(entryBytes(entries, layerFolder("Skipping", first + 2) + "content.xml")),
             QStringList{"3 83 421 427 319"});
    // The width of 0 gives a box width of −2 instead of being refused or dropped.
    QCOMPARE(drawnRects(entryBytes(entries, layerFolder("Skipping", first + 3) + "content.xml")),
             QStringList{"3 83 100 -2 319"});
}

void TestKraPageGenerator::usableArea_data()
{
    QTest::addColumn<QSize>("manuscript");
    QTest::addColumn<QSize>("finished");
    QTest::addColumn<float>("margins");
    QTest::addColumn<float>("lineStrength");
    QTest::addColumn<QString>("box");
    QTest::addColumn<QString>("strokeWidth");

    // With one frame covering the whole page, the stroke width is the line strength in points, 1
    // mm being 72/25.4 = 2.83465 pt, so 1.51 mm gives 4.28032 pt. Thicker lines move the box
    // inward (84 and 425) and thinner ones outward. Margins of 10 mm instead of 15 widen it from
    // 427 to 455 pt. Landscape swaps x with y and width with height.
    QTest::newRow("default page") << QSize(210, 297) << QSize(182, 257) << 15.0f << 1.0f << "3 83 100 427 640" << "2.83465pt";
    QTest::newRow("landscape") << QSize(297, 210) << QSize(257, 182) << 15.0f << 1.0f << "3 100 83 640 427" << "2.83465pt";
    QTest::newRow("thick lines") << QSize(210, 297) << QSize(182, 257) << 15.0f << 1.51f << "3 84 101 425 638" << "4.28032pt";
    QTest::newRow("thin lines") << QSize(210, 297) << QSize(182, 257) << 15.0f << 0.5f << "3 82 99 429 642" << "1.41732pt";
    QTest::newRow("narrow margins") << QSize(210, 297) << QSize(182, 257) << 10.0f << 1.0f << "3 69 86 455 668" << "2.83465pt";
}

void TestKraPageGenerator::usableArea()
{
    QFETCH(QSize, manuscript);
    QFETCH(QSize, finished);
    QFETCH(float, margins);
    QFETCH(float, lineStrength);
    QFETCH(QString, box);
    QFETCH(QString, strokeWidth);

    page->layout()->setFilename(
        writeFixture(folder.path(), QStringLiteral("one.json"),
                     R"({"layout": [{"type": "rect", "data": {"x": 0, "y": 0, "width": 1.0, "height": 1.0}}]})"));
    page->layout()->setMargins(margins);
    page->layout()->setLineStrength(lineStrength);
    page->setManuscriptSize(manuscript);
    page->setBindingSize(finished);
    const QVector<ZipEntry> entries = generate(QStringLiteral("Area.kra"));
    // The only frame's Box is two numbers past Finished Size.
    const int boxNumber = firstLayerNumber(entryBytes(entries, "maindoc.xml")) + 2;
    const QByteArray content = entryBytes(entries, layerFolder("Area", boxNumber) + "content.xml");
    QCOMPARE(drawnRects(content), QStringList{box});
    // The stroke width is looked for in the last automatic style, just before the styles close.
    QVERIFY(content.contains(QStringLiteral("svg:stroke-width=\"%1\"/>\n  </style:style>\n </office:automatic-styles>")
                                 .arg(strokeWidth).toUtf8()));
}

void TestKraPageGenerator::previewSize_data()
{
    QTest::addColumn<QSize>("manuscript");
    QTest::addColumn<QSize>("previewSize");
    // The preview is 256 pixels on the long side and 180 on the short. A square page gets the
    // landscape shape.
    QTest::newRow("portrait") << QSize(210, 297) << QSize(180, 256);
    QTest::newRow("landscape") << QSize(297, 210) << QSize(256, 180);
    QTest::newRow("square") << QSize(250, 250) << QSize(256, 180);
}

void TestKraPageGenerator::previewSize()
{
    QFETCH(QSize, manuscript);
    QFETCH(QSize, previewSize);
    page->setManuscriptSize(manuscript);
    QImage preview;
    QVERIFY(preview.loadFromData(entryBytes(generate(QStringLiteral("Preview.kra")), "preview.png"), "PNG"));
    QCOMPARE(preview.size(), previewSize);
}

// The earlier file and a listing of its folder are taken before the generate, so any file left
// beside the document shows up as a changed listing. A fresh generator is used with the shared
// page.
void TestKraPageGenerator::expectRefusal(const QString &reason, const QString &fileName, const QByteArray &earlier)
{
    const QFileInfo file(fileName);
    writeFixture(file.path(), file.fileName(), earlier);
    const QStringList files = folderEntries(file.path());
    KraPageGenerator generator;
    generator.setComicPage(page);
    QVERIFY(!generator.generate(fileName));
    QCOMPARE(generator.errorString(), reason);
    QCOMPARE(fileContents(fileName), earlier);
    QCOMPARE(folderEntries(file.path()), files);
}

void TestKraPageGenerator::unreadableLayoutIsRefused_data()
{
    QTest::addColumn<QString>("situation");
    QTest::newRow("not JSON") << "not JSON";
    QTest::newRow("missing") << "missing";
    QTest::newRow("larger than 16 MiB") << "larger than 16 MiB";
    QTest::newRow("deleted after a generate") << "deleted after a generate";
    QTest::newRow("a folder after a generate") << "a folder after a generate";
    QTest::newRow("broken after a generate, preview no longer cached") << "broken, not cached";
    // The frames would be those of the other layout, the preview the old one.
    QTest::newRow("broken after a generate, read again after another layout") << "broken, read again";
}

// The frames of a document must come from its layout file as it is: a file
// that cannot be read now gives no document, whatever was read before.
void TestKraPageGenerator::unreadableLayoutIsRefused()
{
    QFETCH(QString, situation);
    MessageCapture layoutWarnings;
    const QString layoutFile = folder.filePath(QStringLiteral("layout.json"));
    // Clears whatever an earlier row left at the path, file or folder, so each situation starts
    // from nothing.
    QFile::remove(layoutFile);
    QDir(layoutFile).removeRecursively();

    if (situation == QLatin1String("not JSON")) {
        writeFixture(folder.path(), QStringLiteral("layout.json"), "{\"layout\": [");
    } else if (situation == QLatin1String("larger than 16 MiB")) {
        // A good layout but for its size: read, it would give a document.
        const int limit = 16 * 1024 * 1024;
        // limit + 1 − size spaces make the file one byte over 16 MiB while it stays valid JSON,
        // since trailing whitespace is allowed.
        writeFixture(folder.path(), QStringLiteral("layout.json"),
                     TwoFrames + QByteArray(limit + 1 - TwoFrames.size(), ' '));
    } else if (situation != QLatin1String("missing")) {
        // The remaining situations first make a good document from the file. Anything kept from
        // that read would let the second generate succeed.
        writeFixture(folder.path(), QStringLiteral("layout.json"), TwoFrames);
        page->layout()->setFilename(layoutFile);
        generate(QStringLiteral("First.kra"));
        QVERIFY(QFile::exists(folder.filePath(QStringLiteral("First.kra"))));
        // The layout points at another file between the generate and the damage, then back at
        // layout.json further down.
        if (situation == QLatin1String("broken, read again"))
            page->layout()->setFilename(writeFixture(folder.path(), QStringLiteral("other.json"), NineFrames));
        // The file must go before a folder can take its path.
        QVERIFY(QFile::remove(layoutFile));
        if (situation == QLatin1String("a folder after a generate"))
            QVERIFY(QDir().mkpath(layoutFile));
        if (situation.startsWith(QLatin1String("broken")))
            writeFixture(folder.path(), QStringLiteral("layout.json"), "{\"layout\": [");
        // Clearing the pixmap cache means the old preview can no longer come from it.
        if (situation == QLatin1String("broken, not cached"))
            QPixmapCache::clear();
    }
    // Every situation ends with the page pointing at layout.json, whatever state that path is in.
    page->layout()->setFilename(layoutFile);

    QTemporaryDir target;
    // A temporary folder of its own keeps the refusal's listing check clear of the fixtures in
    // folder.
    expectRefusal(cannotRead(layoutFile), target.filePath(QStringLiteral("Cover.kra")), "earlier document");
    // Removes a folder made at the layout path, so later rows find a plain path.
    QDir(layoutFile).removeRecursively();
}

// Rows must give their values in this column order, followed by the calling function's own
// columns.
void TestKraPageGenerator::addPageValueColumns()
{
    QTest::addColumn<QSize>("manuscript");
    QTest::addColumn<QSize>("finished");
    QTest::addColumn<int>("bleed");
    QTest::addColumn<int>("resolution");
    QTest::addColumn<float>("margins");
    QTest::addColumn<float>("lineStrength");
}

// Applies the current row to page. Both callers run it before writing their layout fixture.
void TestKraPageGenerator::setPageValues()
{
    QFETCH(QSize, manuscript);
    QFETCH(QSize, finished);
    QFETCH(int, bleed);
    QFETCH(int, resolution);
    QFETCH(float, margins);
    QFETCH(float, lineStrength);
    page->setManuscriptSize(manuscript);
    page->setBindingSize(finished);
    page->setBleedWidth(bleed);
    page->setResolution(resolution);
    page->layout()->setMargins(margins);
    page->layout()->setLineStrength(lineStrength);
}

void TestKraPageGenerator::impossibleValuesAreRefused_data()
{
    addPageValueColumns();
    QTest::addColumn<QByteArray>("layout");
    QTest::addColumn<QString>("reason");

    const QSize a4(210, 297);
    const QSize b5(182, 257);
    const int maximum = std::numeric_limits<int>::max();
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const float infinity = std::numeric_limits<float>::infinity();

    // Resolution and sizes must lie in 1 to 100000, and bleed, margins and line strength in 0 to
    // 100000. Each message repeats the refused value as it was set.
    QTest::newRow("resolution 0") << a4 << b5 << 5 << 0 << 15.0f << 1.0f << TwoFrames
                                  << "The resolution 0 ppi is outside 1 to 100000 ppi.";
    QTest::newRow("negative resolution") << a4 << b5 << 5 << -300 << 15.0f << 1.0f << TwoFrames
                                         << "The resolution -300 ppi is outside 1 to 100000 ppi.";
    QTest::newRow("resolution too high") << a4 << b5 << 5 << 100001 << 15.0f << 1.0f << TwoFrames
                                         << "The resolution 100001 ppi is outside 1 to 100000 ppi.";
    QTest::newRow("manuscript width 0") << QSize(0, 297) << b5 << 5 << 300 << 15.0f << 1.0f << TwoFrames
                                        << "The manuscript width 0 mm is outside 1 to 100000 mm.";
    QTest::newRow("negative manuscript height") << QSize(210, -297) << b5 << 5 << 300 << 15.0f << 1.0f << TwoFrames
                                                << "The manuscript height -297 mm is outside 1 to 100000 mm.";
    // INT_MAX mm is refused by the mm range, and the message names the value rather than any pixel
    // count.
    QTest::newRow("manuscript beyond an int of pixels") << QSize(maximum, 297) << b5 << 5 << 300 << 15.0f << 1.0f
                                                        << TwoFrames
                                                        << "The manuscript width 2147483647 mm is outside 1 to 100000 mm.";
    QTest::newRow("finished width 0") << a4 << QSize(0, 257) << 5 << 300 << 15.0f << 1.0f << TwoFrames
                                      << "The finished width 0 mm is outside 1 to 100000 mm.";
    QTest::newRow("finished height too large") << a4 << QSize(182, 100001) << 5 << 300 << 15.0f << 1.0f << TwoFrames
                                               << "The finished height 100001 mm is outside 1 to 100000 mm.";
    QTest::newRow("negative bleed") << a4 << b5 << -1 << 300 << 15.0f << 1.0f << TwoFrames
                                    << "The bleed width -1 mm is outside 0 to 100000 mm.";
    QTest::newRow("bleed too wide") << a4 << b5 << maximum << 300 << 15.0f << 1.0f << TwoFrames
                                    << "The bleed width 2147483647 mm is outside 0 to 100000 mm.";
    // NaN fails every comparison, yet it must still be refused, and it prints as nan.
    QTest::newRow("NaN margins") << a4 << b5 << 5 << 300 << nan << 1.0f << TwoFrames
                                 << "The margins nan mm are outside 0 to 100000 mm.";
    QTest::newRow("infinite margins") << a4 << b5 << 5 << 300 << infinity << 1.0f << TwoFrames
                                      << "The margins inf mm are outside 0 to 100000 mm.";
    QTest::newRow("huge margins") << a4 << b5 << 5 << 300 << 1e10f << 1.0f << TwoFrames
                                  << "The margins 1e+10 mm are outside 0 to 100000 mm.";
    // A float just above 100000 is refused and printed as 100000.01.
    QTest::newRow("margins just past the limit") << a4 << b5 << 5 << 300 << 100000.01f << 1.0f << TwoFrames
                                                 << "The margins 100000.01 mm are outside 0 to 100000 mm.";
    QTest::newRow("negative margins") << a4 << b5 << 5 << 300 << -0.5f << 1.0f << TwoFrames
                                      << "The margins -0.5 mm are outside 0 to 100000 mm.";
    QTest::newRow("NaN line strength") << a4 << b5 << 5 << 300 << 15.0f << nan << TwoFrames
                                       << "The line strength nan mm is outside 0 to 100000 mm.";
    QTest::newRow("infinite line strength") << a4 << b5 << 5 << 300 << 15.0f << -infinity << TwoFrames
                                            << "The line strength -inf mm is outside 0 to 100000 mm.";
    QTest::newRow("huge line strength") << a4 << b5 << 5 << 300 << 15.0f << 3e38f << TwoFrames
                                        << "The line strength 3e+38 mm is outside 0 to 100000 mm.";
    // The smallest page of the form: Krita loads it, but with no pixel to draw on.
    QTest::newRow("canvas without pixels") << QSize(1, 1) << QSize(1, 1) << 5 << 1 << 15.0f << 1.0f << TwoFrames
                                           << "At 1 ppi the manuscript of 1 × 1 mm gives a canvas of 0 × 0 pixels;"
                                              " Krita needs at least one pixel each way.";
    // At 1 ppi a length in mm becomes pixels as mm / 25.4, rounded: 12 mm gives 0.47, so 0, and
    // 297 mm gives 11.69, so 12.
    QTest::newRow("canvas without columns") << QSize(12, 297) << QSize(12, 257) << 5 << 1 << 15.0f << 1.0f << TwoFrames
                                            << "At 1 ppi the manuscript of 12 × 297 mm gives a canvas of 0 × 12 pixels;"
                                               " Krita needs at least one pixel each way.";
    QTest::newRow("canvas without rows") << QSize(297, 12) << QSize(257, 12) << 5 << 1 << 15.0f << 1.0f << TwoFrames
                                         << "At 1 ppi the manuscript of 297 × 12 mm gives a canvas of 12 × 0 pixels;"
                                            " Krita needs at least one pixel each way.";
    // The largest number JSON holds; its lengths in points would be infinite.
    QTest::newRow("frame far off the page")
        << a4 << b5 << 5 << 300 << 15.0f << 1.0f
        << QByteArray(R"({"layout": [{"type": "text", "data": {"x": 1e308}},
                                     {"type": "rect", "data": {"x": 0, "y": 0, "width": 1, "height": 1}},
                                     {"type": "rect", "data": {"x": 0, "y": 0, "width": 1.7976931348623157e308, "height": 1}}]})")
        << "The value 1.7976931348623157e+308 of \"width\" in frame 3 of the layout is outside -100000 to 100000.";
    // In the row above, the text element with x 1e308 is not a rect and is not checked, yet the
    // frame numbers count it, so the rect with the huge width is frame 3, printed with 17
    // significant digits. Here −100000.5 is just past the lower bound of −100000 for frame values.
    QTest::newRow("frame just beyond the limit")
        << a4 << b5 << 5 << 300 << 15.0f << 1.0f
        << QByteArray(R"({"layout": [{"type": "rect", "data": {"x": -100000.5, "y": 0, "width": 1, "height": 1}}]})")
        << "The value -100000.5 of \"x\" in frame 1 of the layout is outside -100000 to 100000.";
}

// Values that only code or a hand-edited project can set are refused before
// anything is written, with the value named.
void TestKraPageGenerator::impossibleValuesAreRefused()
{
    QFETCH(QByteArray, layout);
    QFETCH(QString, reason);

    // setPageValues fetches the six page columns, and this function fetches only the layout and
    // the reason.
    setPageValues();
    page->layout()->setFilename(writeFixture(folder.path(), QStringLiteral("values.json"), layout));

    QTemporaryDir target;
    expectRefusal(reason, target.filePath(QStringLiteral("Cover.kra")), "earlier document");
}

void TestKraPageGenerator::valuesWithinTheLimitsAreWritten_data()
{
    addPageValueColumns();
    QTest::addColumn<double>("fraction");

    // The largest page of the form: a custom size on Automatic at the highest resolution.
    QTest::newRow("largest page of the form") << QSize(10039, 10039) << QSize(9999, 9999) << 10 << 9999 << 99.99f
                                              << 99.99f << 1.0;
    // At 13 ppi, 1 mm is 0.51 pixels, which rounds to one pixel each way, the smallest canvas
    // accepted.
    QTest::newRow("one pixel each way") << QSize(1, 1) << QSize(1, 1) << 3 << 13 << 0.0f << 0.0f << 1.0;
    // Every value is at its upper bound, and the frame is 100000 times the page width.
    QTest::newRow("at the limits") << QSize(100000, 100000) << QSize(100000, 1) << 100000 << 100000 << 100000.0f
                                   << 100000.0f << 100000.0;
    // A frame width of −100000, the lower bound, is written and not refused.
    QTest::newRow("frame at the lower limit") << QSize(210, 297) << QSize(182, 257) << 0 << 1 << 15.0f << 1.0f
                                              << -100000.0;
}

void TestKraPageGenerator::valuesWithinTheLimitsAreWritten()
{
    QFETCH(QSize, manuscript);
    QFETCH(int, resolution);
    QFETCH(double, fraction);

    setPageValues();
    // Seventeen significant digits make the value in the file the same double as the row's.
    page->layout()->setFilename(writeFixture(
        folder.path(), QStringLiteral("limits.json"),
        QStringLiteral(R"({"layout": [{"type": "rect", "data": {"x": 0, "y": 0, "width": %1, "height": 1}}]})")
            .arg(fraction, 0, 'g', 17)
            .toUtf8()));

    const QVector<ZipEntry> entries = generate(QStringLiteral("Limits.kra"));
    const QString mainDoc = QString::fromUtf8(entryBytes(entries, "maindoc.xml"));
    // The canvas size must be mmToPx of the manuscript at the row's resolution, height first, as
    // the attributes stand.
    QVERIFY(mainDoc.contains(QStringLiteral(" height=\"%1\" name=\"Limits\" width=\"%2\" ")
                                 .arg(mmToPx(float(manuscript.height()), resolution))
                                 .arg(mmToPx(float(manuscript.width()), resolution))));
    // No attribute in any entry may start with nan or inf of either sign: values at the limits
    // must stay finite through to points.
    static const QRegularExpression notFinite(QStringLiteral("=\"[-+]?(nan|inf)"));
    for (const ZipEntry &entry : entries)
        QVERIFY2(!QString::fromUtf8(entry.bytes).contains(notFinite), qPrintable(entry.name));
}

void TestKraPageGenerator::nonAsciiNamesAreMarkedAsUtf8()
{
    // Bit 11 of the zip general-purpose flags marks a name as UTF-8.
    const quint16 utf8Flag = 1 << 11;
    // "Seite Ü" gives a folder with a non-ASCII name, and Cover is the ASCII comparison.
    for (const QString &document : {QStringLiteral("Seite Ü"), QStringLiteral("Cover")}) {
        const QString fileName = folder.filePath(document + QLatin1String(".kra"));
        const QVector<ZipEntry> entries = generate(document + QLatin1String(".kra"));
        const QVector<RawZipName> raw = rawZipNames(fileContents(fileName));
        QCOMPARE(raw.size(), 24);
        QCOMPARE(raw.size(), entries.size());
        for (int i = 0; i < raw.size(); ++i) {
            const QString name = entries.at(i).name;
            const bool inFolder = name.startsWith(document + QLatin1Char('/'));
            // Only names under the non-ASCII folder are flagged. Top-level names and every Cover
            // name stay unflagged, in the local and central headers alike.
            const bool flagged = inFolder && document != QLatin1String("Cover");
            QVERIFY2(inFolder || !name.contains(QLatin1Char('/')), qPrintable(name));
            // The raw header bytes must be the UTF-8 of the name in both headers.
            QCOMPARE(raw.at(i).local, name.toUtf8());
            QCOMPARE(raw.at(i).central, name.toUtf8());
            QVERIFY2(bool(raw.at(i).localFlags & utf8Flag) == flagged, qPrintable(name));
            QVERIFY2(bool(raw.at(i).centralFlags & utf8Flag) == flagged, qPrintable(name));
        }
    }
}

void TestKraPageGenerator::pageWithoutLayout()
{
    // A null layout must be refused both over an existing file, which keeps its contents, and for
    // a new path, which must not appear.
    const QString fileName = writeFixture(folder.path(), QStringLiteral("Kept.kra"), "earlier document");
    page->setLayout(QSharedPointer<ComicLayout>());

    KraPageGenerator generator;
    generator.setComicPage(page);
    QVERIFY(!generator.generate(fileName));
    QVERIFY(generator.errorString().contains(QLatin1String("layout")));
    QVERIFY(!generator.generate(folder.filePath(QStringLiteral("New.kra"))));
    QVERIFY(!QFile::exists(folder.filePath(QStringLiteral("New.kra"))));
    QCOMPARE(fileContents(fileName), QByteArray("earlier document"));
}

void TestKraPageGenerator::noPage()
{
    KraPageGenerator generator;
    // Without a page the generate fails with some message and creates no file.
    QVERIFY(!generator.generate(folder.filePath(QStringLiteral("Nothing.kra"))));
    QVERIFY(!generator.errorString().isEmpty());
    QVERIFY(!QFile::exists(folder.filePath(QStringLiteral("Nothing.kra"))));
}

void TestKraPageGenerator::unwritableFolder()
{
    // The target's parent is a plain file, so no folder can hold the document. The message must
    // name the target in native separators.
    const QString fileName = writeFixture(folder.path(), QStringLiteral("plain-file"), "x") + QLatin1String("/Cover.kra");
    KraPageGenerator generator;
    generator.setComicPage(page);
    QVERIFY(!generator.generate(fileName));
    QVERIFY2(generator.errorString().contains(QDir::toNativeSeparators(fileName)), qPrintable(generator.errorString()));
}

// A file size limit cuts a write short wherever it strikes, as a full disk
// does. Every limit short of the new document must leave the old one as it
// was, with the system's reason and no file beside it; only a whole
// document may take its place.
void TestKraPageGenerator::fileSizeLimitAnywhereKeepsTheExistingFile()
{
    // Nine frames make a document of 52 entries, larger than the 16 KiB mark checked below, so
    // limits fall on both sides of it.
    page->layout()->setFilename(writeFixture(folder.path(), QStringLiteral("nine.json"), NineFrames));
    QTemporaryDir target;
    const QString fileName = target.filePath(QStringLiteral("Cover.kra"));
    KraPageGenerator generator;
    generator.setComicPage(page);
    QVERIFY(generator.generate(fileName));
    const qint64 size = QFileInfo(fileName).size();
    // More than 64 bytes past 16 KiB makes the first loop, which stops 64 bytes short of the size,
    // reach beyond the device buffer.
    QVERIFY2(size > 16 * 1024 + 64, qPrintable(QString::number(size)));

    // Documents of one page differ by a few bytes, as their uuids deflate
    // differently: a limit this far below the size always cuts one off.
    const qint64 wobble = 16;
    // Records the file as it is and writes under the limit. Then it checks that Cover.kra is alone
    // in the folder, that a success fits under the limit with all 52 entries, and that a failure
    // reports EFBIG and leaves the old bytes.
    const auto attempt = [&](qint64 limit, qint64 documentSize) {
        const QByteArray earlier = fileContents(fileName);
        bool written = false;
        {
            // The limit lasts for this block only, so the checks and the next generate are not cut
            // short.
            FileSizeLimit fileSize(limit);
            QVERIFY(fileSize.isActive());
            written = generator.generate(fileName);
        }
        const QString where = QStringLiteral("%1 bytes allowed for %2").arg(limit).arg(documentSize);
        QCOMPARE(folderEntries(target.path()), QStringList{"Cover.kra"});
        if (written) {
            // wobble allows for documents a few bytes larger or smaller than the one measured, on
            // either side of the check.
            QVERIFY2(limit > documentSize - wobble, qPrintable(where));
            QVERIFY2(QFileInfo(fileName).size() <= limit, qPrintable(where));
            QCOMPARE(zipEntries(fileName).size(), 52);
        } else {
            QVERIFY2(limit < documentSize + wobble, qPrintable(where));
            QCOMPARE(generator.errorString(), cannotWrite(fileName, EFBIG));
            QVERIFY2(fileContents(fileName) == earlier, qPrintable(where));
        }
    };

    // Limits go byte by byte up to 64, then in steps of 257, stopping 64 bytes short of the
    // measured size. A failed check ends the loop.
    for (qint64 limit = 0; limit < size - 64 && !QTest::currentTestFailed(); limit += limit < 64 ? 1 : 257)
        attempt(limit, size);
    // Near the end each try is measured against a document written just before.
    for (qint64 missing = 64; missing >= -wobble && !QTest::currentTestFailed(); --missing) {
        // A fresh document gives the size that this attempt is measured against, from 64 bytes
        // short of it to 16 bytes beyond.
        QVERIFY(generator.generate(fileName));
        const qint64 documentSize = QFileInfo(fileName).size();
        attempt(documentSize - missing, documentSize);
    }
}

// A file system that fills up, at every block of the document's size.
void TestKraPageGenerator::fullFileSystemKeepsTheExistingFile()
{
    SmallFileSystem disk;
    if (!disk.isMounted())
        QSKIP("mounting a file system of the test's own needs root or a user namespace");
    page->layout()->setFilename(writeFixture(folder.path(), QStringLiteral("nine.json"), NineFrames));
    const QString fileName = disk.filePath(QStringLiteral("Cover.kra"));
    KraPageGenerator generator;
    generator.setComicPage(page);
    QVERIFY(generator.generate(fileName));
    const qint64 size = QFileInfo(fileName).size();

    const qint64 block = 4096;
    // Free space goes up in 4096-byte steps, from none to two blocks past the document's size.
    for (qint64 free = 0; free < size + 2 * block; free += block) {
        // With four times the size free, the first generate succeeds and gives the earlier
        // document measured below.
        disk.leaveFree(4 * size);
        QVERIFY(generator.generate(fileName));
        const QByteArray earlier = fileContents(fileName);
        // The returned amount is the free space the checks and the message use.
        const qint64 left = disk.leaveFree(free);
        const bool written = generator.generate(fileName);
        const QString where = QStringLiteral("%1 bytes free for %2").arg(left).arg(earlier.size());
        // The disk's own .filler and Cover.kra must be all there is: a failed write leaves no file
        // beside the document.
        QCOMPARE(folderEntries(disk.path()), QStringList({".filler", "Cover.kra"}));
        if (written) {
            // Successive documents differ by a few bytes, so a success may come with up to 16
            // bytes less free than the earlier size.
            QVERIFY2(left >= earlier.size() - 16, qPrintable(where));
            QCOMPARE(zipEntries(fileName).size(), 52);
        } else {
            // A failure is accepted only while less than one block above the earlier size is free.
            QVERIFY2(left < earlier.size() + block, qPrintable(where));
            QCOMPARE(generator.errorString(), cannotWrite(fileName, ENOSPC));
            QVERIFY2(fileContents(fileName) == earlier, qPrintable(where));
        }
    }
}

void TestKraPageGenerator::replacesAnExistingFile()
{
    const QString fileName = writeFixture(folder.path(), QStringLiteral("Again.kra"), "earlier document");
    KraPageGenerator generator;
    // Without a page the first generate fails over an existing file. The second, with a page, must
    // replace the file and clear the error.
    QVERIFY(!generator.generate(fileName));
    generator.setComicPage(page);
    QVERIFY(generator.generate(fileName));
    QVERIFY(generator.errorString().isEmpty());
    QCOMPARE(zipEntries(fileName).size(), 24);
    // Names beginning with Again.kra, hidden ones included, may only be the document itself, so no
    // temporary or backup file stays behind.
    QCOMPARE(QDir(folder.path()).entryList({"Again.kra*"}, QDir::Files | QDir::Hidden), QStringList{"Again.kra"});
}

void TestKraPageGenerator::generatorProperties()
{
    KraPageGenerator generator;
    // A new generator has no page, and null, not merely empty, author and title strings.
    QVERIFY(generator.comicPage().isNull());
    QVERIFY(generator.author().isNull());
    QVERIFY(generator.title().isNull());

    QSignalSpy authorSpy(&generator, SIGNAL(authorChanged(QString)));
    // An empty author set on a null one emits nothing, and the same author set twice emits once.
    generator.setAuthor(QString(""));
    QCOMPARE(authorSpy.count(), 0);
    generator.setAuthor(QStringLiteral("Tom"));
    generator.setAuthor(QStringLiteral("Tom"));
    QCOMPARE(authorSpy.count(), 1);
    QCOMPARE(authorSpy.first().first().toString(), QStringLiteral("Tom"));

    // One spy uses the string-based signal and the others use member pointers, so both forms are
    // covered.
    QSignalSpy titleSpy(&generator, &PageGenerator::titleChanged);
    generator.setTitle(QStringLiteral("Cover"));
    QCOMPARE(titleSpy.count(), 1);
    QCOMPARE(generator.title(), QStringLiteral("Cover"));

    QSignalSpy pageSpy(&generator, &PageGenerator::comicPageChanged);
    // A second shared pointer to the same page emits nothing, while a null pointer emits and
    // clears the page.
    generator.setComicPage(page);
    generator.setComicPage(QSharedPointer<ComicPage>(page));
    QCOMPARE(pageSpy.count(), 1);
    generator.setComicPage(QSharedPointer<ComicPage>());
    QCOMPARE(pageSpy.count(), 2);
    QVERIFY(generator.comicPage().isNull());
}

QTEST_MAIN(TestKraPageGenerator)
#include "tst_krapagegenerator.moc"
