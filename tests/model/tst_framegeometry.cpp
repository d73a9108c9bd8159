#include "framegeometry.h"

#include <QtTest>

#include <cmath>
#include <limits>

// Also built with framegeometry.cpp compiled for a long double no wider than
// double, as on Windows and Apple arm64: the rows must hold there too.
class TestFrameGeometry : public QObject
{
    Q_OBJECT

private slots:
    void frameRect_data();
    void frameRect();
};

namespace {

QJsonObject frameData(double x, double y, double width, double height)
{
    return QJsonObject{{"x", x}, {"y", y}, {"width", width}, {"height", height}};
}

} // namespace

void TestFrameGeometry::frameRect_data()
{
    QTest::addColumn<QJsonObject>("data");
    QTest::addColumn<QSize>("extent");
    QTest::addColumn<QRect>("rect");

    // An 84 by 120 preview is drawn at 336 by 480; frames go into 296 by 440.
    const QSize portrait(296, 440);
    QTest::newRow("whole area") << frameData(0, 0, 1.0, 1.0) << portrait << QRect(22, 22, 292, 436);
    QTest::newRow("whole area, landscape") << frameData(0, 0, 1.0, 1.0) << portrait.transposed()
                                           << QRect(22, 22, 436, 292);
    QTest::newRow("upper row") << frameData(0, 0, 1.0, 0.49) << portrait << QRect(22, 22, 292, 211);
    QTest::newRow("lower row at .51") << frameData(0, 0.51, 1.0, 0.49) << portrait << QRect(22, 246, 292, 211);
    QTest::newRow("truncated toward zero") << frameData(-0.1, 1.5, 0.01, 0) << portrait << QRect(-7, 682, -1, -4);
    QTest::newRow("missing numbers") << QJsonObject{{"x", "left"}} << portrait << QRect(22, 22, -4, -4);
    QTest::newRow("huge numbers") << frameData(1e300, -1e300, 0, 0) << portrait << QRect(1 << 29, -(1 << 29), -4, -4);
    const double infinity = std::numeric_limits<double>::infinity();
    // NaN compares false both ways and so ends at the lower bound.
    QTest::newRow("infinite and NaN") << frameData(infinity, -infinity, std::nan(""), 0) << portrait
                                      << QRect(1 << 29, -(1 << 29), -(1 << 29), -4);

    // Products that round to an integer in double precision: only their
    // exact value tells the truncation on which side of it they lie.
    // 0.6 is stored just below 0.6, 0.1 just above 0.1.
    QTest::newRow("0.60 truncated") << frameData(0, 0.60, 1.0, 0.60) << portrait << QRect(22, 285, 292, 259);
    QTest::newRow("just above an integer") << frameData(0, 0.1, 1.0, 0.1) << portrait << QRect(22, 66, 292, 40);
    QTest::newRow("negative, just above an integer") << frameData(0, -0.6, 1.0, -0.6) << portrait
                                                     << QRect(22, -241, 292, -267);
    QTest::newRow("negative, just below an integer") << frameData(0, -0.1, 1.0, -0.1) << portrait
                                                     << QRect(22, -22, 292, -48);
    // The offset brings the sum within a hair of zero, from below and from
    // above: both truncate to zero.
    QTest::newRow("sum just below zero")
            << frameData(-22.0 / 296, -22.0 / 440, std::nextafter(4.0 / 296, 0.0), 4.0 / 440) << portrait
            << QRect(0, 0, 0, 0);
    QTest::newRow("sum just above zero")
            << frameData(std::nextafter(-22.0 / 296, 0.0), std::nextafter(-22.0 / 440, 0.0), 4.0 / 296,
                         std::nextafter(4.0 / 440, 1.0))
            << portrait << QRect(0, 0, 0, 0);
}

void TestFrameGeometry::frameRect()
{
    QFETCH(QJsonObject, data);
    QFETCH(QSize, extent);
    QFETCH(QRect, rect);
    const QRect actual = previewFrameRect(data, extent.width(), extent.height());
    QCOMPARE(actual.topLeft(), rect.topLeft());
    QCOMPARE(actual.size(), rect.size());
}

QTEST_APPLESS_MAIN(TestFrameGeometry)
#include "tst_framegeometry.moc"
