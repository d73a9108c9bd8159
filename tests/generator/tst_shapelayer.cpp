/*
 * Checks the ShapeLayer generator against fixed text. A layer collects rectangles through addRect
 * or addFrame. It renders them as ODF content.xml, styles.xml and manifest text and as an SVG, and
 * write stores those four texts under a document folder in a zip. Expected strings are built from
 * the shared Root, ContentHead (which holds the four gr0–gr3 styles) and ContentFooter, so any
 * change to them must be mirrored in every comparison. Layer numbers come from a counter shared by
 * the whole process, so tests read the number back through layerNumber instead of hard-coding it;
 * only the first test relies on running first.
 */
#include "shapelayer.h"
#include "zipentries.h"

#include <QBuffer>
#include <QRegularExpression>
#include <QtTest>

#include <quazip/quazip.h>

namespace {

// Namespace declarations shared by the office:document-content and office:document-styles roots;
// they fill %1 in ContentHead and in the expected styles.xml.
const QString Root = QStringLiteral(
    "xmlns:office=\"urn:oasis:names:tc:opendocument:xmlns:office:1.0\" "
    "xmlns:meta=\"urn:oasis:names:tc:opendocument:xmlns:meta:1.0\" "
    "xmlns:config=\"urn:oasis:names:tc:opendocument:xmlns:config:1.0\" "
    "xmlns:text=\"urn:oasis:names:tc:opendocument:xmlns:text:1.0\" "
    "xmlns:table=\"urn:oasis:names:tc:opendocument:xmlns:table:1.0\" "
    "xmlns:draw=\"urn:oasis:names:tc:opendocument:xmlns:drawing:1.0\" "
    "xmlns:presentation=\"urn:oasis:names:tc:opendocument:xmlns:presentation:1.0\" "
    "xmlns:dr3d=\"urn:oasis:names:tc:opendocument:xmlns:dr3d:1.0\" "
    "xmlns:chart=\"urn:oasis:names:tc:opendocument:xmlns:chart:1.0\" "
    "xmlns:form=\"urn:oasis:names:tc:opendocument:xmlns:form:1.0\" "
    "xmlns:script=\"urn:oasis:names:tc:opendocument:xmlns:script:1.0\" "
    "xmlns:style=\"urn:oasis:names:tc:opendocument:xmlns:style:1.0\" "
    "xmlns:number=\"urn:oasis:names:tc:opendocument:xmlns:datastyle:1.0\" "
    "xmlns:math=\"http://www.w3.org/1998/Math/MathML\" "
    "xmlns:svg=\"urn:oasis:names:tc:opendocument:xmlns:svg-compatible:1.0\" "
    "xmlns:fo=\"urn:oasis:names:tc:opendocument:xmlns:xsl-fo-compatible:1.0\" "
    "xmlns:anim=\"urn:oasis:names:tc:opendocument:xmlns:animation:1.0\" "
    "xmlns:smil=\"urn:oasis:names:tc:opendocument:xmlns:smil-compatible:1.0\" "
    "xmlns:calligra=\"http://www.calligra.org/2005/\" "
    "xmlns:officeooo=\"http://openoffice.org/2009/office\" "
    "xmlns:delta=\"http://www.deltaxml.com/ns/track-changes/delta-namespace\" "
    "xmlns:split=\"http://www.deltaxml.com/ns/track-changes/split-namespace\" "
    "xmlns:ac=\"http://www.deltaxml.com/ns/track-changes/attribute-change-namespace\" "
    "office:version=\"1.2\" "
    "xmlns:dc=\"http://purl.org/dc/elements/1.1/\" "
    "xmlns:xlink=\"http://www.w3.org/1999/xlink\"");

// content.xml of a layer with a line strength of 1 mm up to the shapes.
const QString ContentHead = QStringLiteral(
    "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
    "<office:document-content %1>\n"
    " <office:automatic-styles>\n"
    "  <style:style style:name=\"gr0\" style:family=\"graphic\">\n"
    "   <style:graphic-properties draw:fill=\"none\" draw:shadow=\"hidden\" draw:shadow-color=\"#000000\" draw:shadow-offset-x=\"0pt\" draw:shadow-offset-y=\"0pt\" draw:shadow-opacity=\"0%\" draw:stroke=\"solid\" draw:stroke-linejoin=\"miter\" draw:textarea-horizontal-align=\"left\" draw:textarea-vertical-align=\"top\" fo:margin=\"0.000000000000000pt\" style:wrap=\"biggest\" style:wrap-contour=\"true\" style:wrap-contour-mode=\"full\" style:wrap-dynamic-threshold=\"0.000000000000000pt\" svg:fill-rule=\"evenodd\" svg:stroke-color=\"#000000\" svg:stroke-linecap=\"square\" svg:stroke-opacity=\"1\" svg:stroke-width=\"0.480000000000000pt\"/>\n"
    "  </style:style>\n"
    "  <style:style style:name=\"gr1\" style:family=\"graphic\">\n"
    "   <style:graphic-properties draw:fill=\"solid\" draw:fill-color=\"#000000\" draw:stroke=\"solid\" draw:stroke-linejoin=\"miter\" draw:textarea-horizontal-align=\"left\" draw:textarea-vertical-align=\"top\" fo:margin=\"0.000000000000000pt\" style:wrap=\"biggest\" style:wrap-contour=\"true\" style:wrap-contour-mode=\"full\" style:wrap-dynamic-threshold=\"0.000000000000000pt\" svg:fill-rule=\"evenodd\" svg:stroke-color=\"#000000\" svg:stroke-linecap=\"square\" svg:stroke-opacity=\"0\" svg:stroke-width=\"0.000000000000000pt\"/>\n"
    "  </style:style>\n"
    "  <style:style style:name=\"gr2\" style:family=\"graphic\">\n"
    "   <style:graphic-properties draw:fill=\"solid\" draw:fill-color=\"#ffffff\" draw:stroke=\"solid\" draw:stroke-linejoin=\"miter\" draw:textarea-horizontal-align=\"left\" draw:textarea-vertical-align=\"top\" fo:margin=\"0.000000000000000pt\" style:wrap=\"biggest\" style:wrap-contour=\"true\" style:wrap-contour-mode=\"full\" style:wrap-dynamic-threshold=\"0.000000000000000pt\" svg:fill-rule=\"evenodd\" svg:stroke-color=\"#000000\" svg:stroke-linecap=\"square\" svg:stroke-opacity=\"0\" svg:stroke-width=\"0.000000000000000pt\"/>\n"
    "  </style:style>\n"
    "  <style:style style:name=\"gr3\" style:family=\"graphic\">\n"
    "   <style:graphic-properties draw:fill=\"solid\" draw:fill-color=\"#ffffff\" draw:shadow=\"hidden\" draw:shadow-color=\"#000000\" draw:shadow-offset-x=\"0pt\" draw:shadow-offset-y=\"0pt\" draw:shadow-opacity=\"0%\" draw:stroke=\"solid\" draw:stroke-linejoin=\"miter\" draw:textarea-horizontal-align=\"left\" draw:textarea-vertical-align=\"top\" fo:margin=\"0.000000000000000pt\" style:wrap=\"biggest\" style:wrap-contour=\"true\" style:wrap-contour-mode=\"full\" style:wrap-dynamic-threshold=\"0.000000000000000pt\" svg:fill-rule=\"evenodd\" svg:stroke-color=\"#000000\" svg:stroke-linecap=\"square\" svg:stroke-opacity=\"1\" svg:stroke-width=\"2.83465pt\"/>\n"
    "  </style:style>\n"
    " </office:automatic-styles>\n"
    " <office:body>\n"
    "  <office:drawing>\n"
    "   <draw:page draw:name=\"\" xml:id=\"page-1\" draw:id=\"page-1\" draw:master-page-name=\"Default\">\n").arg(Root);

// Closes the page, drawing, body and document opened by ContentHead; a layer's shapes sit between
// the two strings.
const QString ContentFooter = QStringLiteral(
    "   </draw:page>\n"
    "  </office:drawing>\n"
    " </office:body>\n"
    "</office:document-content>");

// Start of every expected SVG: width, height and viewBox equal A4Canvas in points, and the
// document is closed by a bare </svg> after the shapes.
const QString SvgHead = QStringLiteral(
    "<?xml version=\"1.0\" standalone=\"no\"?>\n"
    "<svg xmlns=\"http://www.w3.org/2000/svg\" xmlns:xlink=\"http://www.w3.org/1999/xlink\" xmlns:krita=\"http://krita.org/namespaces/svg/krita\" width=\"595.2pt\" height=\"841.92pt\" viewBox=\"0 0 595.2 841.92\">\n"
    "<defs/>\n");

// An A4 page of 2480 by 3508 pixels at 300 dpi, in points: 2480 * 72 / 300 = 595.2 and 3508 * 72 /
// 300 = 841.92, the size SvgHead declares.
const QSizeF A4Canvas(2480 * 72 / 300.0, 3508 * 72 / 300.0);

// Reads the digits out of the filename attribute that opens layerXml; when the element does not
// start that way the capture is an empty string, so comparisons fail instead of crashing.
QString layerNumber(const ShapeLayer &layer)
{
    const QRegularExpressionMatch match =
        QRegularExpression(QStringLiteral("^<layer filename=\"layer(\\d+)\"")).match(layer.layerXml());
    return match.captured(1);
}

} // namespace

class TestShapeLayer : public QObject
{
    Q_OBJECT

private slots:
    // Runs first: the layer counter belongs to the whole process.
    void layersAreNumberedAcrossTheProcess();
    void emptyLayerContent();
    void paperRectangle();
    void frameStrokeWidth_data();
    void frameStrokeWidth();
    void addFrameInsetsByOnePoint();
    void contentXmlLeavesTheContentAlone();
    void fixedFiles();
    void layerElement();
    void svgMatchesTheShapes();
    void svgFlipsNegativeSizes();
    void writesFourEntries();
    void keepsPercentSignsOfTheDocumentName();
};

void TestShapeLayer::layersAreNumberedAcrossTheProcess()
{
    // The archive is built in memory, so zipEntries can read it back from the same buffer once the
    // zip is closed.
    QBuffer buffer;
    QuaZip zip(&buffer);
    QVERIFY(zip.open(QuaZip::mdCreate));
    {
        // The inner scope destroys the first layer before the second is made, and the second still
        // gets 2, so a destroyed layer's number is not handed out again.
        ShapeLayer first(QStringLiteral("Paper"), 1);
        QCOMPARE(layerNumber(first), QStringLiteral("1"));
        QVERIFY(first.write(&zip, QStringLiteral("Cover"), A4Canvas));
    }
    ShapeLayer second(QStringLiteral("Paper"), 1);
    QCOMPARE(layerNumber(second), QStringLiteral("2"));
    QVERIFY(second.write(&zip, QStringLiteral("Cover"), A4Canvas));
    zip.close();

    const QStringList names = entryNames(zipEntries(&buffer));
    // Each write adds four entries, so two layers give eight, and index 4 is the first entry of
    // the second layer.
    QCOMPARE(names.size(), 8);
    QCOMPARE(names.at(0), QStringLiteral("Cover/layers/layer1.shapelayer/styles.xml"));
    QCOMPARE(names.at(4), QStringLiteral("Cover/layers/layer2.shapelayer/styles.xml"));

    // A layer listed after a newer one was made takes the newer number.
    ShapeLayer third(QStringLiteral("Paper"), 1);
    // layerElement relies on the same behaviour when it expects the first of its two layers to
    // report the second one's number.
    QCOMPARE(layerNumber(second), QStringLiteral("3"));
}

void TestShapeLayer::emptyLayerContent()
{
    const ShapeLayer layer(QStringLiteral("Box"), 1);
    // With no shapes the page element is empty, yet all four automatic styles are still written;
    // the SVG holds only its head and the close.
    QCOMPARE(layer.contentXml(), ContentHead + ContentFooter);
    QVERIFY(layer.contentXml().contains(QLatin1String("draw:master-page-name=\"Default\">\n   </draw:page>")));
    QCOMPARE(layer.svgXml(A4Canvas), SvgHead + QLatin1String("</svg>"));
}

void TestShapeLayer::paperRectangle()
{
    ShapeLayer layer(QStringLiteral("Paper"), 1);
    // Style 2 maps to gr2, a white fill with an invisible stroke. Sizes print with six significant
    // digits, so 595.2756071090698 becomes 595.276 and 841.889787197113 becomes 841.89. Shape ids
    // count from 0.
    layer.addRect(0, 0, 595.2756071090698, 841.889787197113, 2);
    QCOMPARE(layer.contentXml(),
             ContentHead
                 + QLatin1String("    <draw:rect draw:style-name=\"gr2\" xml:id=\"shape-0\" draw:id=\"shape-0\" draw:layer=\"\" svg:width=\"595.276pt\" svg:height=\"841.89pt\" svg:x=\"0pt\" svg:y=\"0pt\">\n"
                                 "     <draw:glue-point draw:id=\"4\" svg:x=\"0.50000000000pt\" svg:y=\"0.50000000000pt\" draw:align=\"center\"/>\n"
                                 "    </draw:rect>\n")
                 + ContentFooter);
    // The SVG repeats the shape id, turns gr2 into fill #ffffff with stroke none, and drops the pt
    // unit.
    QCOMPARE(layer.svgXml(A4Canvas),
             SvgHead
                 + QLatin1String("<rect id=\"shape-0\" x=\"0\" y=\"0\" width=\"595.276\" height=\"841.89\" fill=\"#ffffff\" stroke=\"none\" stroke-linecap=\"square\" stroke-linejoin=\"miter\"/>\n"
                                 "</svg>"));
}

void TestShapeLayer::frameStrokeWidth_data()
{
    // Line strength is in millimetres; width is the expected stroke in points as printed, for
    // example 1 mm = 72 / 25.4 = 2.83465 pt.
    QTest::addColumn<float>("lineStrength");
    QTest::addColumn<QString>("width");

    QTest::newRow("1 mm") << 1.0f << "2.83465";
    QTest::newRow("0.5 mm") << 0.5f << "1.41732";
    // The exact product: rounded to single precision it would print 4.28031.
    QTest::newRow("1.51 mm") << 1.51f << "4.28032";
    // A zero line strength prints as a plain 0, not as 0.00000.
    QTest::newRow("none") << 0.0f << "0";
}

void TestShapeLayer::frameStrokeWidth()
{
    QFETCH(float, lineStrength);
    QFETCH(QString, width);

    ShapeLayer layer(QStringLiteral("Box"), lineStrength);
    // Only the Frame style, gr3, carries the line strength; the search anchors on the end of the
    // automatic styles because gr3 is the last style.
    layer.addRect(1, 2, 3, 4, ShapeLayer::Frame);
    QVERIFY(layer.contentXml().contains(
        QStringLiteral("svg:stroke-opacity=\"1\" svg:stroke-width=\"%1pt\"/>\n  </style:style>\n </office:automatic-styles>")
            .arg(width)));
    // In the SVG the frame's stroke width carries no unit, and the number matches the one in
    // content.xml.
    QVERIFY(layer.svgXml(A4Canvas).contains(
        QStringLiteral("fill=\"#ffffff\" stroke=\"#000000\" stroke-width=\"%1\" stroke-linecap").arg(width)));
}

void TestShapeLayer::addFrameInsetsByOnePoint()
{
    ShapeLayer layer(QStringLiteral("Box"), 1);
    // The second rectangle is relative to the first: x = 10 + 0.5 * 100 = 60, y = 20 + 0.25 * 200
    // = 70, width 50, height 100. Insetting by 1 pt on each side gives the expected 61, 71, 48 and
    // 98.
    layer.addFrame(QRectF(10, 20, 100, 200), QRectF(0.5, 0.25, 0.5, 0.5));
    // A full relative rect gives the frame itself, inset: 82 + 1 = 83, 99 + 1 = 100, 429 - 2 =
    // 427, 642 - 2 = 640.
    layer.addFrame(QRectF(82, 99, 429, 642), QRectF(0, 0, 1, 1));
    const QString content = layer.contentXml();
    QVERIFY(content.contains(QLatin1String(
        "<draw:rect draw:style-name=\"gr3\" xml:id=\"shape-0\" draw:id=\"shape-0\" draw:layer=\"\" svg:width=\"48pt\" svg:height=\"98pt\" svg:x=\"61pt\" svg:y=\"71pt\">")));
    QVERIFY(content.contains(QLatin1String(
        "<draw:rect draw:style-name=\"gr3\" xml:id=\"shape-1\" draw:id=\"shape-1\" draw:layer=\"\" svg:width=\"427pt\" svg:height=\"640pt\" svg:x=\"83pt\" svg:y=\"100pt\">")));
    // The SVG of a frame strokes black at the layer's 1 mm width over a white fill.
    QVERIFY(layer.svgXml(A4Canvas).contains(QLatin1String(
        "<rect id=\"shape-1\" x=\"83\" y=\"100\" width=\"427\" height=\"640\" fill=\"#ffffff\" stroke=\"#000000\" stroke-width=\"2.83465\" stroke-linecap=\"square\" stroke-linejoin=\"miter\"/>")));
}

void TestShapeLayer::contentXmlLeavesTheContentAlone()
{
    ShapeLayer layer(QStringLiteral("Box"), 1);
    layer.addRect(1, 2, 3, 4, 0);
    // contentXml must not append the footer to the stored content. A second call returns the same
    // text, and after another addRect the document still closes exactly once and holds the new
    // shape-1.
    const QString first = layer.contentXml();
    QCOMPARE(layer.contentXml(), first);
    QVERIFY(first.endsWith(QLatin1String("</office:document-content>")));
    layer.addRect(5, 6, 7, 8, 1);
    QCOMPARE(layer.contentXml().count(QLatin1String("</office:document-content>")), 1);
    QVERIFY(layer.contentXml().contains(QLatin1String("xml:id=\"shape-1\"")));
}

void TestShapeLayer::fixedFiles()
{
    const ShapeLayer layer(QStringLiteral("Box"), 1);
    // styles.xml and the manifest do not depend on the shapes, so a layer without any is enough to
    // check them.
    QCOMPARE(layer.stylesXml(), QStringLiteral("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
                                               "<office:document-styles %1>\n"
                                               " <office:styles/>\n"
                                               " <office:automatic-styles/>\n"
                                               "</office:document-styles>")
                                    .arg(Root));
    QCOMPARE(layer.manifestXml(),
             QStringLiteral("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
                            "<manifest:manifest xmlns:manifest=\"urn:oasis:names:tc:opendocument:xmlns:manifest:1.0\" manifest:version=\"1.2\">\n"
                            " <manifest:file-entry manifest:media-type=\"application/vnd.oasis.opendocument.graphics\" manifest:full-path=\"/\"/>\n"
                            " <manifest:file-entry manifest:media-type=\"text/xml\" manifest:full-path=\"content.xml\"/>\n"
                            " <manifest:file-entry manifest:media-type=\"text/xml\" manifest:full-path=\"styles.xml\"/>\n"
                            " <manifest:file-entry manifest:media-type=\"text/xml\" manifest:full-path=\"settings.xml\"/>\n"
                            "</manifest:manifest>"));
}

void TestShapeLayer::layerElement()
{
    const ShapeLayer layer(QStringLiteral("Papier"), 1);
    const ShapeLayer other(QStringLiteral("Papier"), 1);
    // The uuid is lowercase hex in 8-4-4-4-12 groups wrapped in braces, and the two layers made
    // here get different ones.
    QVERIFY(QRegularExpression(QStringLiteral("^\\{[0-9a-f]{8}-[0-9a-f]{4}-[0-9a-f]{4}-[0-9a-f]{4}-[0-9a-f]{12}\\}$"))
                .match(layer.uuid())
                .hasMatch());
    QVERIFY(layer.uuid() != other.uuid());
    // The expected filename uses other's number even though it is layer's xml, following the
    // process-wide numbering checked in the first test.
    QCOMPARE(layer.layerXml(),
             QStringLiteral("<layer filename=\"layer%1\" collapsed=\"0\" x=\"0\" uuid=\"%2\" selected=\"true\" compositeop=\"normal\" channelflags=\"\" colorlabel=\"0\" name=\"Papier\" opacity=\"255\" nodetype=\"shapelayer\" locked=\"1\" visible=\"1\" y=\"0\"/>\n")
                 .arg(layerNumber(other), layer.uuid()));
}

void TestShapeLayer::svgMatchesTheShapes()
{
    ShapeLayer layer(QStringLiteral("Finished Size"), 1);
    // Outline and BlackFill render like gr0 and gr1: no fill with a 0.48 pt black stroke, and a
    // black fill with no stroke.
    layer.addRect(39.6851, 56.6929, 515.906, 728.504, ShapeLayer::Outline);
    // double(0.48f) is not exactly 0.48, yet six significant digits print it as 0.48 in the SVG.
    layer.addRect(569.764, 56.4529, 25.5118, double(0.48f), ShapeLayer::BlackFill);
    // Style 7 has no SVG colours, so its rect carries only position, size, line cap and join,
    // while content.xml still names gr7.
    layer.addRect(1, 2, 3, 4, 7);
    QCOMPARE(layer.svgXml(A4Canvas),
             SvgHead
                 + QLatin1String(
                     "<rect id=\"shape-0\" x=\"39.6851\" y=\"56.6929\" width=\"515.906\" height=\"728.504\" fill=\"none\" stroke=\"#000000\" stroke-width=\"0.48\" stroke-linecap=\"square\" stroke-linejoin=\"miter\"/>\n"
                     "<rect id=\"shape-1\" x=\"569.764\" y=\"56.4529\" width=\"25.5118\" height=\"0.48\" fill=\"#000000\" stroke=\"none\" stroke-linecap=\"square\" stroke-linejoin=\"miter\"/>\n"
                     "<rect id=\"shape-2\" x=\"1\" y=\"2\" width=\"3\" height=\"4\" stroke-linecap=\"square\" stroke-linejoin=\"miter\"/>\n"
                     "</svg>"));
    QVERIFY(layer.contentXml().contains(QLatin1String("draw:style-name=\"gr7\" xml:id=\"shape-2\"")));
}

void TestShapeLayer::svgFlipsNegativeSizes()
{
    ShapeLayer layer(QStringLiteral("Cutting Marks"), 1);
    // content.xml keeps the negative width and height as given, while the SVG moves the corner by
    // them and drops the signs: x = -10.5 + -5 = -15.5 and y = 20 + -0.48 = 19.52.
    layer.addRect(-10.5, 20, -5, -0.48, ShapeLayer::BlackFill);
    QVERIFY(layer.contentXml().contains(QLatin1String("svg:width=\"-5pt\" svg:height=\"-0.48pt\" svg:x=\"-10.5pt\" svg:y=\"20pt\"")));
    QVERIFY(layer.svgXml(A4Canvas).contains(QLatin1String("<rect id=\"shape-0\" x=\"-15.5\" y=\"19.52\" width=\"5\" height=\"0.48\" fill")));
}

void TestShapeLayer::writesFourEntries()
{
    QBuffer buffer;
    QuaZip zip(&buffer);
    QVERIFY(zip.open(QuaZip::mdCreate));
    ShapeLayer layer(QStringLiteral("Box"), 1);
    layer.addFrame(QRectF(82, 99, 429, 642), QRectF(0, 0, 0.5, 1));
    // Writing under the document name Cover must succeed; the entry bytes are then compared with
    // the texts the layer generates.
    QVERIFY(layer.write(&zip, QStringLiteral("Cover"), A4Canvas));
    zip.close();

    const QString folder = QStringLiteral("Cover/layers/layer%1.shapelayer/").arg(layerNumber(layer));
    const QVector<ZipEntry> entries = zipEntries(&buffer);
    // Entries lie in the order styles, content, manifest, svg, under layers/layer<n>.shapelayer/
    // inside the document folder.
    QCOMPARE(entryNames(entries), QStringList({folder + "styles.xml", folder + "content.xml",
                                                folder + "META-INF/manifest.xml", folder + "content.svg"}));
    QCOMPARE(entries.at(0).bytes, layer.stylesXml().toUtf8());
    QCOMPARE(entries.at(1).bytes, layer.contentXml().toUtf8());
    QCOMPARE(entries.at(2).bytes, layer.manifestXml().toUtf8());
    QCOMPARE(entries.at(3).bytes, layer.svgXml(A4Canvas).toUtf8());
    // Method 8 is deflate, so every entry is compressed rather than stored.
    for (const ZipEntry &entry : entries)
        QCOMPARE(entry.method, 8);
}

void TestShapeLayer::keepsPercentSignsOfTheDocumentName()
{
    QBuffer buffer;
    QuaZip zip(&buffer);
    QVERIFY(zip.open(QuaZip::mdCreate));
    const ShapeLayer layer(QStringLiteral("Paper"), 1);
    // The document name holds arg placeholders; the stored path must keep them literally, which it
    // would not if the name were passed through QString::arg ahead of the layer number.
    QVERIFY(layer.write(&zip, QStringLiteral("Issue %1 %2"), A4Canvas));
    zip.close();

    QCOMPARE(entryNames(zipEntries(&buffer)).first(),
             QLatin1String("Issue %1 %2/layers/layer") + layerNumber(layer) + QLatin1String(".shapelayer/styles.xml"));
}

// Builds main without an application object, since these tests need no event loop.
QTEST_APPLESS_MAIN(TestShapeLayer)
#include "tst_shapelayer.moc"
