/*
 * Builds a Krita document for the generator's comic page as a zip archive in memory, then writes
 * it to the target file in one step. generate() checks the page, layout, preview and value ranges.
 * It then opens a QuaZip on a memory buffer and runs four steps in a fixed order. startDocument()
 * opens the main XML, writeCuttingMarks() and writeFrames() add layers, and finishDocument() adds
 * the paper layer and writes the closing entries. Each step appends to the shared xml text and
 * writes layer entries into the shared zip. entriesWritten turns false on the first failed entry,
 * and every later write is then skipped.
 */
#include "krapagegenerator.h"

#include "kraentry.h"
#include "krapagelimits.h"
#include "shapelayer.h"
#include "units.h"
#include "wholefile.h"

#include <QBuffer>
#include <QDir>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonObject>
#include <QPixmap>
#include <QUuid>

#include <quazip/quazip.h>
#include <quazip/quazipfile.h>

// Holds the state of one generation. xml grows across the steps, zip exists only inside
// generate(), and entriesWritten records whether every entry so far succeeded.
class KraPageGeneratorPrivate
{
public:
    // q is the public generator; each step reads the page afresh through q->comicPage() rather
    // than keeping a copy.
    explicit KraPageGeneratorPrivate(KraPageGenerator *q)
        : q(q)
    {
    }

    // Returns the reason of a failure, or an empty text once the document
    // has replaced `fileName`.
    QString generate(const QString &fileName);

    // These four must run in this order: layers appear in maindoc.xml in the order their XML is
    // appended, and finishDocument() writes maindoc.xml only after closing its tags.
    void startDocument(const QString &name);
    void writeCuttingMarks(const QString &name);
    void writeFrames(const QString &name, const QPixmap &preview);
    void finishDocument(const QString &name);

    // Each beginGroupLayer() needs a matching endGroupLayer(), which closes the "<layers>" and
    // "<layer>" elements it opened.
    void beginGroupLayer(const QString &name);
    QString addCloneLayer(const QString &name, const QString &cloneFromUuid);
    void endGroupLayer();

    void writeEntry(const QString &entryName, const QByteArray &bytes);
    void writeLayer(const ShapeLayer &layer, const QString &name);
    QSizeF canvasInPoints() const;

    QString xml;
    QSharedPointer<QuaZip> zip;
    KraPageGenerator *q;
    bool entriesWritten = true;
};

namespace {

// Half the thickness of a crop tick, and the thickness itself, as the single
// precision constants they are drawn with.
constexpr float TickThickness = 0.48f;
constexpr float TickHalfThickness = 0.24f;
// Upper bound of a tick's length in points; a bleed gap of 10 pt gives 10 pt ticks, one of 40 pt
// gives 28 pt ticks.
constexpr double LongestTick = 28;

// Whole millimetres to points, rounded to single precision on the way in and on the way out.
float singlePt(int mm)
{
    return float(mmToPt(float(mm)));
}

QString newUuid()
{
    return QUuid::createUuid().toString();
}

// Whether a file is still there to be read, as a layout read earlier may
// no longer be.
bool isReadableFile(const QString &path)
{
    const QFileInfo info(path);
    return info.isFile() && info.isReadable();
}

// The message of a failed write, with the file name in the platform's separators.
QString cannotWrite(const QString &fileName, const QString &reason)
{
    return KraPageGenerator::tr("Cannot write \"%1\": %2").arg(QDir::toNativeSeparators(fileName), reason);
}

} // namespace

QString KraPageGeneratorPrivate::generate(const QString &fileName)
{
    const QSharedPointer<ComicPage> page = q->comicPage();
    if (!page)
        return KraPageGenerator::tr("There is no page to write.");
    const QSharedPointer<ComicLayout> layout = page->layout();
    if (!layout || layout->filename().isEmpty())
        return KraPageGenerator::tr("The page has no panel layout, so there is nothing to write.");

    // The frames come from the layout's last read of its file and the
    // preview from the file or the preview cache; they belong in a document
    // only while the file itself can still be read.
    const QString layoutFile = layout->filename();
    const QSize manuscript = page->manuscriptSize();
    // A square page counts as landscape and gets a 256 by 180 preview.
    const bool portrait = manuscript.height() > manuscript.width();
    const QPixmap preview = ComicLayout::preview(layoutFile, portrait ? 180 : 256, portrait ? 256 : 180);
    // Any one of the three fails the whole generation before anything is built.
    if (layout->fileReadFailed() || !isReadableFile(layoutFile) || preview.isNull())
        return KraPageGenerator::tr("The layout file \"%1\" cannot be read.").arg(QDir::toNativeSeparators(layoutFile));

    // firstValueOutOfRange() gives an empty text when every page value is in range, or else the
    // message to report.
    const QString outOfRange = firstValueOutOfRange(*page);
    if (!outOfRange.isEmpty())
        return outOfRange;

    // The archive is built in memory and written in one checked go: a
    // buffered file device can lose the error of a late write and leave a
    // cut-off archive in place of the old document.
    QByteArray document;
    QBuffer buffer(&document);
    // mdCreate starts a new archive in the buffer, so any earlier bytes of document play no part.
    zip.reset(new QuaZip(&buffer));
    bool built = zip->open(QuaZip::mdCreate);
    if (built) {
        // baseName() stops at the first dot, so "/pages/page.one.kra" names the image "page".
        const QString name = QFileInfo(fileName).baseName();
        // Reset for each run, so a failure in an earlier run does not block this one.
        entriesWritten = true;
        startDocument(name);
        writeCuttingMarks(name);
        writeFrames(name, preview);
        finishDocument(name);
        zip->close();
        // Both the entries and the closing of the archive must succeed; close() writes the
        // archive's central directory.
        built = entriesWritten && zip->getZipError() == ZIP_OK;
    }
    // The QuaZip refers to buffer, a local, so it is released before buffer goes out of scope.
    zip.reset();
    if (!built)
        return cannotWrite(fileName, KraPageGenerator::tr("the archive could not be created"));

    QString reason;
    if (!writeWholeFile(fileName, document, &reason))
        return cannotWrite(fileName, reason);
    return QString();
}

void KraPageGeneratorPrivate::startDocument(const QString &name)
{
    const QSharedPointer<ComicPage> page = q->comicPage();
    const QSize manuscript = page->manuscriptSize();
    const QString resolution = QString::number(page->resolution());

    xml = QStringLiteral("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
                         "<!DOCTYPE DOC PUBLIC '-//KDE//DTD krita 2.0//EN' 'http://www.calligra.org/DTD/krita-2.0.dtd'>\n"
                         "<DOC xmlns=\"http://www.calligra.org/DTD/krita\" editor=\"Krita\" syntaxVersion=\"2\">\n");
    // The image size is in pixels at the page's resolution; the name is HTML-escaped because it
    // sits inside an attribute.
    xml += QStringLiteral(" <IMAGE description=\"\" y-res=\"%1\" colorspacename=\"GRAYA\" x-res=\"%1\""
                          " mime=\"application/x-kra\" height=\"%2\" name=\"%3\" width=\"%4\" profile=\"gray built-in\">\n")
               .arg(resolution, QString::number(mmToPx(float(manuscript.height()), page->resolution())),
                    name.toHtmlEscaped(), QString::number(mmToPx(float(manuscript.width()), page->resolution())));
    xml += QLatin1String("  <layers>\n");
}

void KraPageGeneratorPrivate::writeCuttingMarks(const QString &name)
{
    const QSharedPointer<ComicPage> page = q->comicPage();
    const QSize manuscript = page->manuscriptSize();
    const QSize finished = page->bindingSize();
    // Without room around the finished size in both directions there is nowhere to put marks, and
    // neither layer is added.
    if (manuscript.width() <= finished.width() || manuscript.height() <= finished.height())
        return;

    // The page values are rounded to single precision first; everything
    // derived from them is computed in double precision.
    const double Mw = singlePt(manuscript.width());
    const double Mh = singlePt(manuscript.height());
    const double Fw = singlePt(finished.width());
    const double Fh = singlePt(finished.height());
    const double e = singlePt(page->bleedWidth());
    // Centres the finished rectangle on the manuscript: Mw 600 and Fw 500 give fx 50.
    const double fx = Mw / 2 - Fw / 2;
    const double fy = Mh / 2 - Fh / 2;
    const float lineStrength = page->layout()->lineStrength();

    {
        ShapeLayer finishedSize(KraPageGenerator::tr("Finished Size"), lineStrength);
        finishedSize.addRect(fx, fy, Fw, Fh, ShapeLayer::Outline);
        writeLayer(finishedSize, name);
        xml += finishedSize.layerXml();
    }

    ShapeLayer marks(KraPageGenerator::tr("Cutting Marks"), lineStrength);
    // The bleed rectangle reaches e beyond the finished rectangle on every side.
    const double rw = Fw + 2 * e;
    const double rh = Fh + 2 * e;
    const double rx = Mw / 2 - rw / 2;
    const double ry = Mh / 2 - rh / 2;
    marks.addRect(rx, ry, rw, rh, ShapeLayer::Outline);

    // Ticks run from the bleed rectangle to the edge of the manuscript, at
    // most 28 pt; a NaN fails the comparison and takes the cap as well.
    const double shortest = ry > rx ? rx : ry;
    const double L = shortest < LongestTick ? double(float(shortest)) : LongestTick;
    const double t = TickThickness;
    const double s = TickHalfThickness;
    const int tick = ShapeLayer::BlackFill;

    // Horizontal ticks right of the bleed, at the finished top, middle and bottom; each is shifted
    // up by s so that its thickness straddles the line.
    marks.addRect(rx + rw, fy - s, L, t, tick);
    marks.addRect(rx + rw, fy + Fh / 2 - s, L, t, tick);
    marks.addRect(rx + rw, fy + Fh - s, L, t, tick);
    // The same three ticks left of the bleed, ending at rx.
    marks.addRect(rx - L, fy - s, L, t, tick);
    marks.addRect(rx - L, fy + Fh / 2 - s, L, t, tick);
    marks.addRect(rx - L, fy + Fh - s, L, t, tick);
    // Centre marks above and below, 2L long and centred on the finished rectangle's middle, placed
    // L/2 outside the bleed.
    marks.addRect(fx + Fw / 2 - L, ry - L / 2 - s, 2 * L, t, tick);
    marks.addRect(fx + Fw / 2 - L, ry + rh + L / 2 - s, 2 * L, t, tick);
    // Vertical ticks above the bleed at the finished left, middle and right, shifted left by s to
    // straddle each line.
    marks.addRect(fx - s, ry - L, t, L, tick);
    marks.addRect(fx + Fw / 2 - s, ry - L, t, L, tick);
    marks.addRect(fx + Fw - s, ry - L, t, L, tick);
    // The same three vertical ticks below the bleed, starting at its bottom edge.
    marks.addRect(fx - s, ry + rh, t, L, tick);
    marks.addRect(fx + Fw / 2 - s, ry + rh, t, L, tick);
    marks.addRect(fx + Fw - s, ry + rh, t, L, tick);
    // Centre marks left and right, 2L tall and placed L/2 outside the bleed.
    marks.addRect(rx - L / 2 - s, fy + Fh / 2 - L, t, 2 * L, tick);
    marks.addRect(rx + rw + L / 2 - s, fy + Fh / 2 - L, t, 2 * L, tick);
    writeLayer(marks, name);
    xml += marks.layerXml();
}

void KraPageGeneratorPrivate::writeFrames(const QString &name, const QPixmap &preview)
{
    const QSharedPointer<ComicPage> page = q->comicPage();
    const QSharedPointer<ComicLayout> layout = page->layout();
    const QSize manuscript = page->manuscriptSize();
    const QSize finished = page->bindingSize();

    // The preview goes into the archive as a PNG entry named "preview.png".
    QByteArray png;
    QBuffer pngBuffer(&png);
    pngBuffer.open(QIODevice::WriteOnly);
    preview.save(&pngBuffer, "PNG", -1);
    writeEntry(QStringLiteral("preview.png"), png);

    // The usable area: the finished rectangle cut to whole points, less the
    // whole points of the margins and of half the line strength.
    const double Mw = singlePt(manuscript.width());
    const double Mh = singlePt(manuscript.height());
    const float Fw = singlePt(finished.width());
    const float Fh = singlePt(finished.height());
    const float K = float(mmToPt(layout->margins()));
    const float O = float(mmToPt(layout->lineStrength()));
    // Both are truncated to whole points: a line of 1.5 pt gives halfLine 0, and margins of 14.17
    // pt give margin 14.
    const int halfLine = int(O / 2);
    const int margin = int(K);
    // With Mw 600, Fw 500, margin 14 and halfLine 0, the area starts at x 64 and is 472 wide.
    const QRectF area(int(Mw / 2 - double(Fw) / 2) + halfLine + margin, int(Mh / 2 - double(Fh) / 2) + halfLine + margin,
                      int(Fw) - 2 * margin - 2 * halfLine, int(Fh) - 2 * margin - 2 * halfLine);

    // number counts every entry, including frames that are not rectangles, so group names keep the
    // layout's numbering and may skip numbers.
    int number = 1;
    for (const QJsonValue &entry : layout->frames()) {
        const QJsonObject frame = entry.toObject();
        if (frame.value(QLatin1String("type")).toString() == QLatin1String("rect")) {
            const QJsonObject data = frame.value(QLatin1String("data")).toObject();
            // Values missing from the frame's data read as 0.
            const double height = data.value(QLatin1String("height")).toDouble();
            const double width = data.value(QLatin1String("width")).toDouble();
            const double y = data.value(QLatin1String("y")).toDouble();
            const double x = data.value(QLatin1String("x")).toDouble();

            beginGroupLayer(KraPageGenerator::tr("Frame %1").arg(number));
            ShapeLayer box(KraPageGenerator::tr("Box"), layout->lineStrength());
            box.addFrame(area, QRectF(x, y, width, height));
            writeLayer(box, name);
            // The clone refers to the box by its uuid; inside the group, the clone's XML comes
            // before the box's.
            addCloneLayer(KraPageGenerator::tr("Frame"), box.uuid());
            xml += box.layerXml();
            endGroupLayer();
        }
        ++number;
    }
}

void KraPageGeneratorPrivate::finishDocument(const QString &name)
{
    const QSharedPointer<ComicPage> page = q->comicPage();
    const QSize manuscript = page->manuscriptSize();

    {
        // The white paper layer is added last and covers the whole manuscript, from the origin to
        // its full width and height.
        ShapeLayer paper(KraPageGenerator::tr("Paper"), page->layout()->lineStrength());
        paper.addRect(0, 0, mmToPt(float(manuscript.width())), mmToPt(float(manuscript.height())), ShapeLayer::WhiteFill);
        writeLayer(paper, name);
        xml += paper.layerXml();
    }

    writeEntry(QStringLiteral("mimetype"), QByteArrayLiteral("application/x-krita"));
    writeEntry(QStringLiteral("documentinfo.xml"),
               QByteArrayLiteral("<?xml version=\"1.0\" encoding=\"UTF-8\"?>"
                                 "<!DOCTYPE document-info PUBLIC '-//KDE//DTD document-info 1.1//EN'"
                                 " 'http://www.calligra.org/DTD/document-info-1.1.dtd'>"
                                 "<document-info xmlns=\"http://www.calligra.org/DTD/document-info\"></document-info>"));
    // maindoc.xml is written only now, when the XML is complete.
    xml += QLatin1String("\n  </layers>\n </IMAGE>\n</DOC>");
    writeEntry(QStringLiteral("maindoc.xml"), xml.toUtf8());
}

void KraPageGeneratorPrivate::beginGroupLayer(const QString &name)
{
    xml += QStringLiteral("<layer uuid=\"%1\" visible=\"1\" x=\"0\" nodetype=\"grouplayer\" channelflags=\"\" name=\"%2\""
                          " passthrough=\"0\" colorlabel=\"0\" locked=\"0\" y=\"0\" collapsed=\"1\" opacity=\"255\""
                          " compositeop=\"normal\">\n  <layers>")
               .arg(newUuid(), name);
}

QString KraPageGeneratorPrivate::addCloneLayer(const QString &name, const QString &cloneFromUuid)
{
    const QString uuid = newUuid();
    // A locked clone layer with multiply compositing, marked selected.
    xml += QStringLiteral("<layer collapsed=\"0\" locked=\"1\" uuid=\"%1\" clonetype=\"0\" compositeop=\"multiply\""
                          " channelflags=\"\" visible=\"1\" nodetype=\"clonelayer\" clonefromuuid=\"%2\" name=\"%3\""
                          " colorlabel=\"0\" opacity=\"255\" x=\"0\" y=\"0\" selected=\"true\"/>")
               .arg(uuid, cloneFromUuid, name);
    return uuid;
}

void KraPageGeneratorPrivate::endGroupLayer()
{
    xml += QLatin1String("</layers>\n</layer>\n");
}

// After a failed entry the document cannot be whole, so nothing more is written.
void KraPageGeneratorPrivate::writeEntry(const QString &entryName, const QByteArray &bytes)
{
    // A new writer on the shared archive is made for each entry.
    QuaZipFile file(zip.data());
    entriesWritten = entriesWritten && writeKraEntry(file, entryName, bytes);
}

void KraPageGeneratorPrivate::writeLayer(const ShapeLayer &layer, const QString &name)
{
    entriesWritten = entriesWritten && layer.write(zip.data(), name, canvasInPoints());
}

QSizeF KraPageGeneratorPrivate::canvasInPoints() const
{
    const QSharedPointer<ComicPage> page = q->comicPage();
    const QSize manuscript = page->manuscriptSize();
    // The pixel size converted back to points at 72 per inch, so that the layers fit the rounded
    // pixel canvas; 2480 px at 300 ppi give 595.2 pt.
    const int resolution = page->resolution();
    return QSizeF(mmToPx(float(manuscript.width()), resolution) * 72.0 / resolution,
                  mmToPx(float(manuscript.height()), resolution) * 72.0 / resolution);
}

// The generator starts with no page, which generate() reports as having no page to write.
KraPageGenerator::KraPageGenerator()
    : PageGenerator(QSharedPointer<ComicPage>(), nullptr)
    , d(new KraPageGeneratorPrivate(this))
{
}

bool KraPageGenerator::generate(const QString &fileName)
{
    // The error string is empty after a successful generation, which is what the return value
    // tests.
    const QString error = d->generate(fileName);
    setErrorString(error);
    return error.isEmpty();
}
