#include "framegeometry.h"

#include <QtGlobal>

#include <cmath>

namespace {

// Far outside any preview image, and small enough that an edge plus a size
// never overflows an int.
constexpr long double EdgeLimit = 1 << 29;

// trunc(fraction * extent + offset), taken on the exact value of the stored
// double: rounding the product first turns 0.6 * 440 (just below 264) into
// 264 and moves the edge by a pixel. The extended type holds the product of
// a double and an int exactly.
int truncatedEdge(double fraction, int extent, int offset)
{
    const long double exact = static_cast<long double>(fraction) * extent + offset;
    return int(qBound(-EdgeLimit, std::trunc(exact), EdgeLimit));
}

} // namespace

QRect previewFrameRect(const QJsonObject &data, int extentWidth, int extentHeight)
{
    const int inset = PreviewBorder + 2;
    return QRect(truncatedEdge(data.value(QLatin1String("x")).toDouble(), extentWidth, inset),
                 truncatedEdge(data.value(QLatin1String("y")).toDouble(), extentHeight, inset),
                 truncatedEdge(data.value(QLatin1String("width")).toDouble(), extentWidth, -4),
                 truncatedEdge(data.value(QLatin1String("height")).toDouble(), extentHeight, -4));
}
