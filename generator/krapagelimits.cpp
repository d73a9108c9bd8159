/*
 * Checks a comic page against the limits in krapagelimits.h before it is written as a Krita
 * document, and returns the first problem as a translated message, or an empty string.
 * firstValueOutOfRange builds the messages of the integer and length checks in a fixed order and
 * returns the first non-empty one. It then converts the manuscript size to pixels and checks the
 * canvas, and last walks the rectangular frames of the layout. The pixel conversion comes only
 * after the earlier checks pass.
 */
#include "krapagelimits.h"

#include "comicpage.h"
#include "krapagegenerator.h"
#include "units.h"

#include <QJsonArray>
#include <QJsonObject>
#include <QLocale>

#include <limits>

using namespace KraPageLimits;

namespace {

// False for NaN as well.
bool within(double value, double minimum, double maximum)
{
    // Both ends are inclusive: with limits 0 and 100000, both 0 and 100000 pass, while 100000.01
    // fails.
    return value >= minimum && value <= maximum;
}

// The shortest text that reads back as `value`, so that a value just past a
// limit does not look like the limit itself.
QString floatText(float value)
{
    QString text;
    // Tries 1, 2, … up to max_digits10 significant digits and stops at the first text that reads
    // back to the same float. A float just above 100000 thus prints as 100000.01 rather than as
    // 1e+05 or 100000.
    for (int precision = 1; precision <= std::numeric_limits<float>::max_digits10; ++precision) {
        text = QString::number(double(value), 'g', precision);
        if (float(text.toDouble()) == value)
            break;
    }
    // For NaN no text reads back equal, so the text at max_digits10 is returned.
    return text;
}

// Empty when the value is in range; otherwise %1, %2 and %3 get the value, minimum and maximum. tr
// looks the message up in the KraPageGenerator context, which is where the callers mark it with
// QT_TRANSLATE_NOOP.
QString intProblem(const char *message, int value, int minimum, int maximum)
{
    if (within(value, minimum, maximum))
        return QString();
    return KraPageGenerator::tr(message).arg(value).arg(minimum).arg(maximum);
}

// The same for a float length in millimetres, checked against MinimumLength and MaximumLength and
// printed with floatText so the shown value differs from the limit.
QString lengthProblem(const char *message, float length)
{
    if (within(double(length), MinimumLength, MaximumLength))
        return QString();
    return KraPageGenerator::tr(message).arg(floatText(length)).arg(MinimumLength).arg(MaximumLength);
}

// Returns the message for the first x, y, width or height of a rectangular frame outside minus to
// plus MaximumFrameFraction, or empty when all are inside.
QString frameProblem(const QJsonArray &frames)
{
    int number = 1;
    for (const QJsonValue &entry : frames) {
        const QJsonObject frame = entry.toObject();
        // Only rectangles are written; other frames keep their number.
        if (frame.value(QLatin1String("type")).toString() == QLatin1String("rect")) {
            const QJsonObject data = frame.value(QLatin1String("data")).toObject();
            for (const char *key : {"x", "y", "width", "height"}) {
                // A missing or non-numeric key reads as 0.0 and so passes.
                const double fraction = data.value(QLatin1String(key)).toDouble();
                if (!within(fraction, -MaximumFrameFraction, MaximumFrameFraction))
                    return KraPageGenerator::tr("The value %1 of \"%2\" in frame %3 of the layout is outside %4 to %5.")
                        .arg(QString::number(fraction, 'g', QLocale::FloatingPointShortest), QLatin1String(key),
                             QString::number(number), QString::number(-MaximumFrameFraction),
                             QString::number(MaximumFrameFraction));
            }
        }
        // Counted for every entry, rectangular or not, so the number follows the layout array:
        // with one other frame first, the first rectangle is frame 2.
        ++number;
    }
    return QString();
}

} // namespace

QString firstValueOutOfRange(const ComicPage &page)
{
    const int resolution = page.resolution();
    const QSize manuscript = page.manuscriptSize();
    const QSize finished = page.bindingSize();
    const QSharedPointer<ComicLayout> layout = page.layout();
    // All eight messages are built before any is looked at. The array order decides which one is
    // reported: resolution, manuscript size, finished size, bleed, margins, then line strength.
    const QString problems[] = {
        intProblem(QT_TRANSLATE_NOOP("KraPageGenerator", "The resolution %1 ppi is outside %2 to %3 ppi."),
                   resolution, MinimumResolution, MaximumResolution),
        intProblem(QT_TRANSLATE_NOOP("KraPageGenerator", "The manuscript width %1 mm is outside %2 to %3 mm."),
                   manuscript.width(), MinimumSize, MaximumSize),
        intProblem(QT_TRANSLATE_NOOP("KraPageGenerator", "The manuscript height %1 mm is outside %2 to %3 mm."),
                   manuscript.height(), MinimumSize, MaximumSize),
        intProblem(QT_TRANSLATE_NOOP("KraPageGenerator", "The finished width %1 mm is outside %2 to %3 mm."),
                   finished.width(), MinimumSize, MaximumSize),
        intProblem(QT_TRANSLATE_NOOP("KraPageGenerator", "The finished height %1 mm is outside %2 to %3 mm."),
                   finished.height(), MinimumSize, MaximumSize),
        intProblem(QT_TRANSLATE_NOOP("KraPageGenerator", "The bleed width %1 mm is outside %2 to %3 mm."),
                   page.bleedWidth(), MinimumLength, MaximumLength),
        lengthProblem(QT_TRANSLATE_NOOP("KraPageGenerator", "The margins %1 mm are outside %2 to %3 mm."),
                      layout->margins()),
        lengthProblem(QT_TRANSLATE_NOOP("KraPageGenerator", "The line strength %1 mm is outside %2 to %3 mm."),
                      layout->lineStrength()),
    };
    for (const QString &problem : problems) {
        if (!problem.isEmpty())
            return problem;
    }

    // Only now are the sizes and the resolution small enough to convert.
    const int width = mmToPx(float(manuscript.width()), resolution);
    const int height = mmToPx(float(manuscript.height()), resolution);
    // The ranges above allow 1 mm at 1 ppi, which is about 0.04 of a pixel, so a small size at a
    // low resolution can pass every range check and still be refused here.
    if (width < MinimumCanvasPixels || height < MinimumCanvasPixels)
        return KraPageGenerator::tr("At %1 ppi the manuscript of %2 × %3 mm gives a canvas of %4 × %5 pixels;"
                                    " Krita needs at least one pixel each way.")
            .arg(resolution)
            .arg(manuscript.width())
            .arg(manuscript.height())
            .arg(width)
            .arg(height);

    // Frames come last, so a page with a bad size is reported for its size even when its frames
    // are bad too.
    return frameProblem(layout->frames());
}
