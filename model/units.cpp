#include "units.h"

#include <cmath>

namespace {

// Points per millimetre (72 / 25.4), deliberately held in single precision.
constexpr float PointsPerMm = 2.8346457f;

} // namespace

double mmToPt(float mm)
{
    // Both factors are floats, so the double product is exact.
    return double(mm) * double(PointsPerMm);
}

QSizeF mmToPt(const QSizeF &mm)
{
    return QSizeF(mm.width() * double(PointsPerMm), mm.height() * double(PointsPerMm));
}

int mmToPx(float mm, int dpi)
{
    const float pixelsPerMm = float(dpi / 25.4);
    const double pixels = double(pixelsPerMm) * double(mm);
    // Halves go up, also for negative values (-2.5 gives -2).
    return int(std::floor(pixels + 0.5));
}

QSize mmToPx(const QSizeF &mm, int dpi)
{
    return QSize(mmToPx(float(mm.width()), dpi), mmToPx(float(mm.height()), dpi));
}

int digitCount(int value)
{
    int digits = 1;
    for (long long limit = 10; digits < 10 && value >= limit; limit *= 10)
        ++digits;
    return digits;
}

QString zeroPadded(int value, int maxValue)
{
    const QString format = QStringLiteral("%.%1i").arg(digitCount(maxValue));
    return QString::asprintf(format.toLatin1().constData(), value);
}
