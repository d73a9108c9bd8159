#include "framegeometry.h"

#include <QtGlobal>

#include <cmath>

namespace {

// Far outside any preview image, and small enough that an edge plus a size
// never overflows an int.
constexpr double EdgeLimit = 1 << 29;

// trunc(fraction * extent + offset), taken on the exact value of the stored
// double: rounding the product first turns 0.6 * 440 (just below 264) into
// 264 and moves the edge by a pixel. The rounded product and its exact error
// (which fma gives) tell on which side of an integer the exact product lies,
// so no wider floating-point type is needed.
double truncatedEdge(double fraction, int extent, int offset)
{
    const double product = fraction * extent;
    // NaN and infinities have no error term; the caller's clamp takes them.
    if (!std::isfinite(product))
        return product;
    const double error = std::fma(fraction, double(extent), -product);

    // A product that is not an integer has its exact value strictly between
    // the same two integers, since those are doubles as well.
    double floorOfExact = std::floor(product);
    double ceilOfExact = std::ceil(product);
    if (floorOfExact == product) {
        if (error < 0)
            floorOfExact -= 1;
        else if (error > 0)
            ceilOfExact += 1;
    }

    // The offset is an integer, so the sum is negative exactly when its floor is.
    const double lower = floorOfExact + offset;
    return lower >= 0 ? lower : ceilOfExact + offset;
}

int clampedEdge(double fraction, int extent, int offset)
{
    return int(qBound(-EdgeLimit, truncatedEdge(fraction, extent, offset), EdgeLimit));
}

} // namespace

QRect previewFrameRect(const QJsonObject &data, int extentWidth, int extentHeight)
{
    const int inset = PreviewBorder + 2;
    return QRect(clampedEdge(data.value(QLatin1String("x")).toDouble(), extentWidth, inset),
                 clampedEdge(data.value(QLatin1String("y")).toDouble(), extentHeight, inset),
                 clampedEdge(data.value(QLatin1String("width")).toDouble(), extentWidth, -4),
                 clampedEdge(data.value(QLatin1String("height")).toDouble(), extentHeight, -4));
}
