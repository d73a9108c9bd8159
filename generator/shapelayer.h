#ifndef PANELSMITH_SHAPELAYER_H
#define PANELSMITH_SHAPELAYER_H

#include <QObject>
#include <QRectF>
#include <QSizeF>
#include <QString>

class QuaZip;

// One vector layer of a Krita document. The layer is kept as an OpenDocument
// drawing (styles.xml, content.xml, META-INF/manifest.xml) plus the same
// rectangles as content.svg, which is the form Krita 5 reads.
//
// Layers are numbered by one counter for the whole process: write() and
// layerXml() use its value at the time of the call, so a layer has to be
// written and listed before the next one is constructed.
class ShapeLayer : public QObject
{
    Q_OBJECT

public:
    // The graphic styles of the drawing, as the style argument of addRect.
    enum Style {
        Outline = 0,    // unfilled black outline 0.48 pt wide
        BlackFill = 1,  // black fill, no visible outline
        WhiteFill = 2,  // white fill, no visible outline
        Frame = 3       // white fill, black outline as wide as the line strength
    };

    // `lineStrength` is in millimetres; it sets the outline of Frame shapes.
    ShapeLayer(const QString &name, float lineStrength, QObject *parent = nullptr);

    // Appends a rectangle; the lengths are in points.
    void addRect(double x, double y, double width, double height, int style);
    // Appends a Frame rectangle for the frame at `fractions` of `area`
    // (points), 1 pt inside it on every side.
    void addFrame(const QRectF &area, const QRectF &fractions);

    QString uuid() const;
    QString contentXml() const;
    QString stylesXml() const;
    QString manifestXml() const;
    // `canvas` is the size of the document's canvas in points.
    QString svgXml(const QSizeF &canvas) const;
    // The layer's element in the layer list of maindoc.xml.
    QString layerXml() const;

    // Writes the layer's four entries below "documentName/layers/" into the
    // open archive. Returns whether all of them were written; stops at the
    // first that fails.
    bool write(QuaZip *zip, const QString &documentName, const QSizeF &canvas) const;

private:
    QString content;
    QString svgShapes;
    QString name;
    QString frameStrokeWidth;
    int shapeCount;
    QString uuidText;

    static int shapeLayerCount;
};

#endif
