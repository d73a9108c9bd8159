// Draws the program's icons into the resource collection's icon folder.
// Run it through the build target "icons" after changing a drawing here;
// the PNG files it writes are committed with the sources.

#include <QCoreApplication>
#include <QDir>
#include <QImage>
#include <QPainter>
#include <QPainterPath>
#include <QTextStream>

namespace {

const QColor darkGrey(0x4d, 0x4d, 0x4d);

// The help icons share a thin circle drawn on a 96 by 96 canvas.
void drawHelpCircle(QPainter &painter)
{
    painter.setPen(QPen(darkGrey, 4));
    painter.setBrush(Qt::NoBrush);
    painter.drawEllipse(QPointF(48, 48), 43, 43);
}

void drawAbout(QPainter &painter)
{
    drawHelpCircle(painter);
    painter.setPen(Qt::NoPen);
    painter.setBrush(darkGrey);
    painter.drawEllipse(QPointF(48, 27), 6.5, 6.5);
    painter.drawRoundedRect(QRectF(42, 40, 12, 36), 2, 2);
    painter.drawRect(QRectF(36, 40, 12, 6));
    painter.drawRect(QRectF(36, 70, 24, 6));
}

void drawHelp(QPainter &painter)
{
    drawHelpCircle(painter);
    QPainterPath hook;
    hook.arcMoveTo(QRectF(33, 19, 30, 28), 160);
    hook.arcTo(QRectF(33, 19, 30, 28), 160, -220);
    hook.quadTo(QPointF(48, 50), QPointF(48, 60));
    painter.setPen(QPen(darkGrey, 10, Qt::SolidLine, Qt::FlatCap, Qt::RoundJoin));
    painter.drawPath(hook);
    painter.setPen(Qt::NoPen);
    painter.setBrush(darkGrey);
    painter.drawEllipse(QPointF(48, 73), 6.5, 6.5);
}

// A page divided into panels, a round palette and a brush in front of it.
void drawApplication(QPainter &painter)
{
    painter.setPen(QPen(QColor(0x55, 0x55, 0x55), 1.5));
    painter.setBrush(Qt::white);
    painter.drawRect(QRectF(4.75, 2.75, 38.5, 52.5));
    painter.setPen(QPen(QColor(0x22, 0x22, 0x22), 1.5));
    painter.setBrush(QColor(0xf4, 0xf4, 0xf4));
    for (const QRectF &panel : {QRectF(8, 6, 32, 12), QRectF(25, 21, 15, 30), QRectF(8, 21, 14, 13),
                                QRectF(8, 37, 14, 14)})
        painter.drawRect(panel);

    QPainterPath palette;
    palette.addEllipse(QPointF(43, 44), 18, 16);
    QPainterPath thumbHole;
    thumbHole.addEllipse(QPointF(37, 52), 3.5, 3);
    painter.setPen(QPen(QColor(0x7a, 0x4e, 0x22), 1.5));
    painter.setBrush(QColor(0xd9, 0xa8, 0x6c));
    painter.drawPath(palette.subtracted(thumbHole));
    painter.setPen(Qt::NoPen);
    const QList<QPair<QPointF, QColor>> paints = {
        {QPointF(33, 40), QColor(0xd6, 0x27, 0x28)}, {QPointF(39, 34), QColor(0xf2, 0xc2, 0x1b)},
        {QPointF(47, 32), QColor(0x2c, 0xa0, 0x2c)}, {QPointF(55, 36), QColor(0x1f, 0x77, 0xb4)},
        {QPointF(57, 45), QColor(0x94, 0x5e, 0xc4)},
    };
    for (const auto &paint : paints) {
        painter.setBrush(paint.second);
        painter.drawEllipse(paint.first, 3.2, 3.2);
    }

    // The brush lies across the palette, from its handle at the top right
    // down to a loaded tip at the lower left.
    painter.save();
    painter.translate(30, 46);
    painter.rotate(-50);
    painter.setPen(QPen(QColor(0x3b, 0x24, 0x0e), 1));
    painter.setBrush(QColor(0x8b, 0x4a, 0x1c));
    painter.drawRoundedRect(QRectF(14, -2.5, 26, 5), 2.5, 2.5);
    painter.setBrush(QColor(0xc8, 0xc8, 0xd0));
    painter.drawRect(QRectF(7, -2.5, 7, 5));
    QPainterPath bristles;
    bristles.moveTo(7, -2.5);
    bristles.cubicTo(2, -3, -2, -1, -5, 0);
    bristles.cubicTo(-2, 1, 2, 3, 7, 2.5);
    bristles.closeSubpath();
    painter.setBrush(QColor(0x1f, 0x77, 0xb4));
    painter.drawPath(bristles);
    painter.restore();
}

bool writeIcon(const QDir &folder, const QString &name, int size,
               void (*draw)(QPainter &))
{
    QImage image(size, size, QImage::Format_ARGB32);
    image.fill(Qt::transparent);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    draw(painter);
    painter.end();
    return image.save(folder.filePath(name), "PNG");
}

} // namespace

int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    const QStringList arguments = app.arguments();
    if (arguments.size() != 2) {
        QTextStream(stderr) << "Usage: drawicons <icon folder>\n";
        return 2;
    }
    const QDir folder(arguments.at(1));
    const bool written = writeIcon(folder, QStringLiteral("Panelsmith.png"), 64, drawApplication)
                         && writeIcon(folder, QStringLiteral("help-about.png"), 96, drawAbout)
                         && writeIcon(folder, QStringLiteral("help-help.png"), 96, drawHelp);
    if (!written) {
        QTextStream(stderr) << "drawicons: cannot write into " << folder.absolutePath() << '\n';
        return 1;
    }
    return 0;
}
