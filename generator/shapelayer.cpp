/*
 * Builds one vector layer of a Krita document as two parallel texts: an OpenDocument drawing in
 * content and the same rectangles as SVG in svgShapes. It writes both into the archive together
 * with fixed styles and manifest entries. The constructor starts content with the XML head and the
 * graphic styles gr0 to gr3, and raises the process-wide layer counter. Each addRect appends one
 * draw:rect and one SVG rect sharing the id shape-N. write and layerXml name the layer from the
 * counter's current value.
 */
#include "shapelayer.h"

#include "kraentry.h"
#include "kranumber.h"
#include "units.h"

#include <QUuid>

#include <quazip/quazip.h>
#include <quazip/quazipfile.h>

// Only the constructor changes it, raising it by one, so the first layer constructed is layer1,
// the next layer2, and so on.
int ShapeLayer::shapeLayerCount = 0;

namespace {

// The namespaces on the root element of content.xml and styles.xml.
const char RootAttributes[] =
    "xmlns:office=\"urn:oasis:names:tc:opendocument:xmlns:office:1.0\""
    " xmlns:meta=\"urn:oasis:names:tc:opendocument:xmlns:meta:1.0\""
    " xmlns:config=\"urn:oasis:names:tc:opendocument:xmlns:config:1.0\""
    " xmlns:text=\"urn:oasis:names:tc:opendocument:xmlns:text:1.0\""
    " xmlns:table=\"urn:oasis:names:tc:opendocument:xmlns:table:1.0\""
    " xmlns:draw=\"urn:oasis:names:tc:opendocument:xmlns:drawing:1.0\""
    " xmlns:presentation=\"urn:oasis:names:tc:opendocument:xmlns:presentation:1.0\""
    " xmlns:dr3d=\"urn:oasis:names:tc:opendocument:xmlns:dr3d:1.0\""
    " xmlns:chart=\"urn:oasis:names:tc:opendocument:xmlns:chart:1.0\""
    " xmlns:form=\"urn:oasis:names:tc:opendocument:xmlns:form:1.0\""
    " xmlns:script=\"urn:oasis:names:tc:opendocument:xmlns:script:1.0\""
    " xmlns:style=\"urn:oasis:names:tc:opendocument:xmlns:style:1.0\""
    " xmlns:number=\"urn:oasis:names:tc:opendocument:xmlns:datastyle:1.0\""
    " xmlns:math=\"http://www.w3.org/1998/Math/MathML\""
    " xmlns:svg=\"urn:oasis:names:tc:opendocument:xmlns:svg-compatible:1.0\""
    " xmlns:fo=\"urn:oasis:names:tc:opendocument:xmlns:xsl-fo-compatible:1.0\""
    " xmlns:anim=\"urn:oasis:names:tc:opendocument:xmlns:animation:1.0\""
    " xmlns:smil=\"urn:oasis:names:tc:opendocument:xmlns:smil-compatible:1.0\""
    " xmlns:calligra=\"http://www.calligra.org/2005/\""
    " xmlns:officeooo=\"http://openoffice.org/2009/office\""
    " xmlns:delta=\"http://www.deltaxml.com/ns/track-changes/delta-namespace\""
    " xmlns:split=\"http://www.deltaxml.com/ns/track-changes/split-namespace\""
    " xmlns:ac=\"http://www.deltaxml.com/ns/track-changes/attribute-change-namespace\""
    " office:version=\"1.2\""
    " xmlns:dc=\"http://purl.org/dc/elements/1.1/\""
    " xmlns:xlink=\"http://www.w3.org/1999/xlink\"";

const char XmlDeclaration[] = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n";

// One graphic style of the drawing. `fill` holds the fill attributes, and
// only the styles that draw an outline carry the hidden shadow.
QString graphicStyle(const char *name, const char *fill, bool shadow, const char *strokeOpacity,
                     const QString &strokeWidth)
{
    // Built once; added only to the styles whose shadow flag is set.
    static const QLatin1String hiddenShadow(
        " draw:shadow=\"hidden\" draw:shadow-color=\"#000000\" draw:shadow-offset-x=\"0pt\""
        " draw:shadow-offset-y=\"0pt\" draw:shadow-opacity=\"0%\"");
    // The multi-argument arg fills all five placeholders in one pass, so the % in the shadow's 0%
    // opacity is never taken for a placeholder. %2 and %3 are joined without a space because the
    // shadow text begins with one.
    return QStringLiteral(
               "  <style:style style:name=\"%1\" style:family=\"graphic\">\n"
               "   <style:graphic-properties %2%3 draw:stroke=\"solid\" draw:stroke-linejoin=\"miter\""
               " draw:textarea-horizontal-align=\"left\" draw:textarea-vertical-align=\"top\""
               " fo:margin=\"0.000000000000000pt\" style:wrap=\"biggest\" style:wrap-contour=\"true\""
               " style:wrap-contour-mode=\"full\" style:wrap-dynamic-threshold=\"0.000000000000000pt\""
               " svg:fill-rule=\"evenodd\" svg:stroke-color=\"#000000\" svg:stroke-linecap=\"square\""
               " svg:stroke-opacity=\"%4\" svg:stroke-width=\"%5pt\"/>\n"
               "  </style:style>\n")
        .arg(QLatin1String(name), QLatin1String(fill), shadow ? hiddenShadow : QLatin1String(),
             QLatin1String(strokeOpacity), strokeWidth);
}

// The style names gr0 to gr3 must match the values of ShapeLayer::Style, because addRect writes
// "gr" followed by the style number. Only gr3, the Frame style, takes its stroke width from the
// line strength. gr1 and gr2 are fills whose stroke has width 0 and opacity 0.
QString contentHead(const QString &frameStrokeWidth)
{
    static const QString noWidth = QStringLiteral("0.000000000000000");
    return QLatin1String(XmlDeclaration) + QLatin1String("<office:document-content ")
        + QLatin1String(RootAttributes) + QLatin1String(">\n <office:automatic-styles>\n")
        + graphicStyle("gr0", "draw:fill=\"none\"", true, "1", QStringLiteral("0.480000000000000"))
        + graphicStyle("gr1", "draw:fill=\"solid\" draw:fill-color=\"#000000\"", false, "0", noWidth)
        + graphicStyle("gr2", "draw:fill=\"solid\" draw:fill-color=\"#ffffff\"", false, "0", noWidth)
        + graphicStyle("gr3", "draw:fill=\"solid\" draw:fill-color=\"#ffffff\"", true, "1", frameStrokeWidth)
        + QLatin1String(" </office:automatic-styles>\n"
                        " <office:body>\n"
                        "  <office:drawing>\n"
                        "   <draw:page draw:name=\"\" xml:id=\"page-1\" draw:id=\"page-1\""
                        " draw:master-page-name=\"Default\">\n");
}

// Appended by contentXml rather than stored in content, so content stays open for more rectangles.
const char ContentFooter[] =
    "   </draw:page>\n"
    "  </office:drawing>\n"
    " </office:body>\n"
    "</office:document-content>";

// The paint of a style in content.svg.
QString svgPaint(int style, const QString &frameStrokeWidth)
{
    // Mirrors the graphic styles of contentHead in SVG attributes. An unknown style number gives
    // no paint, and the rect then carries no fill or stroke attributes.
    switch (style) {
    case ShapeLayer::Outline:
        return QStringLiteral("fill=\"none\" stroke=\"#000000\" stroke-width=\"0.48\"");
    case ShapeLayer::BlackFill:
        return QStringLiteral("fill=\"#000000\" stroke=\"none\"");
    case ShapeLayer::WhiteFill:
        return QStringLiteral("fill=\"#ffffff\" stroke=\"none\"");
    case ShapeLayer::Frame:
        return QStringLiteral("fill=\"#ffffff\" stroke=\"#000000\" stroke-width=\"%1\"").arg(frameStrokeWidth);
    }
    return QString();
}

} // namespace

// The line strength is converted from millimetres to points and formatted once. The same text then
// serves gr3 in content.xml and Frame rects in content.svg. Each layer gets a fresh random UUID.
ShapeLayer::ShapeLayer(const QString &name, float lineStrength, QObject *parent)
    : QObject(parent)
    , name(name)
    , frameStrokeWidth(kraNumber(mmToPt(lineStrength)))
    , shapeCount(0)
    , uuidText(QUuid::createUuid().toString())
{
    // This layer's number is the counter value after this line, and stays so only until another
    // layer is constructed.
    ++shapeLayerCount;
    content = contentHead(frameStrokeWidth);
}

// The placeholders appear out of order in the text (style is %2, x is %3), but arg fills them by
// number, so x, y, width and height land in svg:x, svg:y, svg:width and svg:height. The draw:rect
// keeps a negative width or height as given.
void ShapeLayer::addRect(double x, double y, double width, double height, int style)
{
    content += QStringLiteral("    <draw:rect draw:style-name=\"gr%2\" xml:id=\"shape-%1\" draw:id=\"shape-%1\""
                              " draw:layer=\"\" svg:width=\"%5pt\" svg:height=\"%6pt\" svg:x=\"%3pt\" svg:y=\"%4pt\">\n"
                              "     <draw:glue-point draw:id=\"4\" svg:x=\"0.50000000000pt\" svg:y=\"0.50000000000pt\""
                              " draw:align=\"center\"/>\n"
                              "    </draw:rect>\n")
                   .arg(QString::number(shapeCount), QString::number(style), kraNumber(x), kraNumber(y),
                        kraNumber(width), kraNumber(height));

    // SVG has no negative sizes: such a rectangle is written from its other corner.
    if (width < 0) {
        // Example: x 10 with width -4 becomes x 6 with width 4, the same span from 6 to 10.
        x += width;
        width = -width;
    }
    if (height < 0) {
        y += height;
        height = -height;
    }
    QString paint = svgPaint(style, frameStrokeWidth);
    // The space follows only non-empty paint, so an unknown style leaves %6 empty, with no doubled
    // space.
    if (!paint.isEmpty())
        paint += QLatin1Char(' ');
    svgShapes += QStringLiteral("<rect id=\"shape-%1\" x=\"%2\" y=\"%3\" width=\"%4\" height=\"%5\" %6"
                                "stroke-linecap=\"square\" stroke-linejoin=\"miter\"/>\n")
                     .arg(QString::number(shapeCount), kraNumber(x), kraNumber(y), kraNumber(width),
                          kraNumber(height), paint);
    // Raised after both forms are written, so the ids run shape-0, shape-1, … in the order the
    // rectangles were added, and each id matches between content.xml and content.svg.
    ++shapeCount;
}

void ShapeLayer::addFrame(const QRectF &area, const QRectF &fractions)
{
    // Example: area (100, 50, 400, 600) with fractions (0.5, 0, 0.5, 1) gives x = 400·0.5+100+1 =
    // 301, y = 51, width 198 and height 598. A frame less than 2 pt wide gets a negative width,
    // which addRect handles.
    addRect(area.width() * fractions.x() + area.x() + 1, area.height() * fractions.y() + area.y() + 1,
            area.width() * fractions.width() - 2, area.height() * fractions.height() - 2, Frame);
}

QString ShapeLayer::uuid() const
{
    return uuidText;
}

QString ShapeLayer::contentXml() const
{
    // content itself is left open, so this can be called again after more rectangles are added.
    return content + QLatin1String(ContentFooter);
}

// Identical for every layer, since the drawing's styles are kept as automatic styles in
// content.xml.
QString ShapeLayer::stylesXml() const
{
    return QLatin1String(XmlDeclaration) + QLatin1String("<office:document-styles ") + QLatin1String(RootAttributes)
        + QLatin1String(">\n"
                        " <office:styles/>\n"
                        " <office:automatic-styles/>\n"
                        "</office:document-styles>");
}

QString ShapeLayer::manifestXml() const
{
    return QLatin1String(XmlDeclaration) + QLatin1String(
        "<manifest:manifest xmlns:manifest=\"urn:oasis:names:tc:opendocument:xmlns:manifest:1.0\" manifest:version=\"1.2\">\n"
        " <manifest:file-entry manifest:media-type=\"application/vnd.oasis.opendocument.graphics\" manifest:full-path=\"/\"/>\n"
        " <manifest:file-entry manifest:media-type=\"text/xml\" manifest:full-path=\"content.xml\"/>\n"
        " <manifest:file-entry manifest:media-type=\"text/xml\" manifest:full-path=\"styles.xml\"/>\n"
        " <manifest:file-entry manifest:media-type=\"text/xml\" manifest:full-path=\"settings.xml\"/>\n"
        "</manifest:manifest>");
}

// The viewBox equals the canvas size in points, so one user unit is one point and the coordinates
// from addRect need no scaling. arg fills both places where %1 and %2 appear.
QString ShapeLayer::svgXml(const QSizeF &canvas) const
{
    const QString width = kraNumber(canvas.width());
    const QString height = kraNumber(canvas.height());
    return QStringLiteral("<?xml version=\"1.0\" standalone=\"no\"?>\n"
                          "<svg xmlns=\"http://www.w3.org/2000/svg\" xmlns:xlink=\"http://www.w3.org/1999/xlink\""
                          " xmlns:krita=\"http://krita.org/namespaces/svg/krita\""
                          " width=\"%1pt\" height=\"%2pt\" viewBox=\"0 0 %1 %2\">\n"
                          "<defs/>\n"
                          "%3</svg>")
        .arg(width, height, svgShapes);
}

QString ShapeLayer::layerXml() const
{
    // The filename layerN has to match the folder layerN.shapelayer that write uses. Both read
    // shapeLayerCount, so they agree only while no other layer has been constructed in between.
    return QStringLiteral("<layer filename=\"layer%1\" collapsed=\"0\" x=\"0\" uuid=\"%2\" selected=\"true\""
                          " compositeop=\"normal\" channelflags=\"\" colorlabel=\"0\" name=\"%3\" opacity=\"255\""
                          " nodetype=\"shapelayer\" locked=\"1\" visible=\"1\" y=\"0\"/>\n")
        .arg(QString::number(shapeLayerCount), uuidText, name);
}

bool ShapeLayer::write(QuaZip *zip, const QString &documentName, const QSizeF &canvas) const
{
    const QString folder = QStringLiteral("%1/layers/layer%2.shapelayer/")
                               .arg(documentName, QString::number(shapeLayerCount));
    // One QuaZipFile is handed to writeKraEntry for each of the four entry names in turn.
    QuaZipFile file(zip);
    return writeKraEntry(file, folder + QLatin1String("styles.xml"), stylesXml().toUtf8())
        && writeKraEntry(file, folder + QLatin1String("content.xml"), contentXml().toUtf8())
        && writeKraEntry(file, folder + QLatin1String("META-INF/manifest.xml"), manifestXml().toUtf8())
        && writeKraEntry(file, folder + QLatin1String("content.svg"), svgXml(canvas).toUtf8());
}
