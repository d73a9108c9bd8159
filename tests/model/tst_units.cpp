/*
 * Table-driven checks of the unit helpers: millimetres to points, millimetres to pixels at a
 * resolution, digit counts, and zero padding to the width of a maximum. The millimetre rows pin
 * both the factor and the rounding direction, so rows that lie near a half pixel decide between
 * single- and double-precision arithmetic.
 */
#include "units.h"

#include <QtTest>

class TestUnits : public QObject
{
    Q_OBJECT

private slots:
    void mmToPtFloat_data();
    void mmToPtFloat();
    void mmToPtText_data();
    void mmToPtText();
    void mmToPtSize();
    void mmToPx_data();
    void mmToPx();
    void mmToPxSize();
    void digitCount_data();
    void digitCount();
    void zeroPadded_data();
    void zeroPadded();
};

void TestUnits::mmToPtFloat_data()
{
    QTest::addColumn<float>("mm");
    QTest::addColumn<double>("pt");
    QTest::newRow("0") << 0.0f << 0.0;
    // Each expected point value is the millimetres times 2.8346457481384277 in double; for
    // example, 210 times that factor is 595.2756071090698.
    QTest::newRow("1") << 1.0f << 2.8346457481384277;
    QTest::newRow("-1") << -1.0f << -2.8346457481384277;
    QTest::newRow("210") << 210.0f << 595.2756071090698;
    QTest::newRow("297") << 297.0f << 841.889787197113;
    QTest::newRow("120") << 120.0f << 340.1574897766113;
}

void TestUnits::mmToPtFloat()
{
    QFETCH(float, mm);
    QFETCH(double, pt);
    QCOMPARE(::mmToPt(mm), pt);
}

void TestUnits::mmToPtText_data()
{
    QTest::addColumn<float>("mm");
    QTest::addColumn<QString>("text");
    // The exact product, not one rounded to single precision, is printed.
    QTest::newRow("120 mm") << 120.0f << QStringLiteral("340.157");
    QTest::newRow("1.51 mm") << 1.51f << QStringLiteral("4.28032");
}

void TestUnits::mmToPtText()
{
    QFETCH(float, mm);
    QFETCH(QString, text);
    // Six significant digits: 120 mm gives 340.1574897766113, which prints as 340.157.
    QCOMPARE(QString::number(::mmToPt(mm), 'g', 6), text);
}

void TestUnits::mmToPtSize()
{
    const QSizeF pt = ::mmToPt(QSizeF(0.1, 210.0));
    QCOMPARE(pt.width(), 0.1 * 2.8346457481384277);
    QCOMPARE(pt.height(), 595.2756071090698);
}

void TestUnits::mmToPx_data()
{
    QTest::addColumn<float>("mm");
    QTest::addColumn<int>("dpi");
    QTest::addColumn<int>("px");
    // Pixels are millimetres / 25.4 × resolution, rounded. For example, 210 mm at 300 ppi is
    // 2480.3 and becomes 2480, and 297 mm is 3507.9 and becomes 3508.
    QTest::newRow("210 mm") << 210.0f << 300 << 2480;
    QTest::newRow("297 mm") << 297.0f << 300 << 3508;
    QTest::newRow("182 mm") << 182.0f << 300 << 2150;
    QTest::newRow("257 mm") << 257.0f << 300 << 3035;
    QTest::newRow("127 mm") << 127.0f << 300 << 1500;
    // -1 mm at 300 ppi is -11.8, which rounds to -12. A zero length or a zero resolution gives 0.
    QTest::newRow("-1 mm") << -1.0f << 300 << -12;
    QTest::newRow("0 mm") << 0.0f << 300 << 0;
    QTest::newRow("0 ppi") << 210.0f << 0 << 0;
    // 0.25 mm at 254 ppi is 2.5 pixels. Halves round up, so 2.5 gives 3 and -2.5 gives -2, not -3.
    QTest::newRow("half up") << 0.25f << 254 << 3;
    QTest::newRow("negative half up") << -0.25f << 254 << -2;
    // Near a half, the single-precision factor and the exact double product
    // decide: a double factor gives 247 and 2991, a product rounded to single
    // precision lands on 7.5 and gives 8.
    QTest::newRow("single-precision factor") << 41.91f << 150 << 248;
    QTest::newRow("single-precision factor, long") << 25328.033203125f << 3 << 2992;
    // 1.27f lies just below 1.27, so the double product stays under 7.5 pixels and gives 7.
    QTest::newRow("exact product") << 1.27f << 150 << 7;
    // At about a fifth of the resolutions the form allows, the factor divided
    // in single precision is another float, one pixel more on these pages.
    QTest::newRow("A4 height at 6534 ppi") << 297.0f << 6534 << 76401;
    QTest::newRow("B5 height at 9072 ppi") << 257.0f << 9072 << 91791;
    QTest::newRow("largest custom size at the highest resolution") << 9999.0f << 9999 << 3936220;
}

void TestUnits::mmToPx()
{
    QFETCH(float, mm);
    QFETCH(int, dpi);
    QFETCH(int, px);
    QCOMPARE(::mmToPx(mm, dpi), px);
}

void TestUnits::mmToPxSize()
{
    QCOMPARE(::mmToPx(QSizeF(210, 297), 300), QSize(2480, 3508));
    QCOMPARE(::mmToPx(QSizeF(-0.25, 0.25), 254), QSize(-2, 3));
    // Both lie a little below a half pixel, their nearest floats above it.
    QCOMPARE(::mmToPx(QSizeF(12.34999995, 1.44999999), 254), QSize(124, 15));
}

void TestUnits::digitCount_data()
{
    QTest::addColumn<int>("value");
    QTest::addColumn<int>("digits");
    // The negative rows, -1 and the minimum, both count as one digit.
    QTest::newRow("0") << 0 << 1;
    QTest::newRow("9") << 9 << 1;
    QTest::newRow("10") << 10 << 2;
    QTest::newRow("99999") << 99999 << 5;
    QTest::newRow("100000") << 100000 << 6;
    QTest::newRow("999999999") << 999999999 << 9;
    QTest::newRow("1000000000") << 1000000000 << 10;
    QTest::newRow("max") << 2147483647 << 10;
    QTest::newRow("-1") << -1 << 1;
    // Written as -2147483647 - 1 because the literal 2147483648 does not fit in an int, so
    // negating it would not give an int constant.
    QTest::newRow("min") << int(-2147483647 - 1) << 1;
}

void TestUnits::digitCount()
{
    QFETCH(int, value);
    QFETCH(int, digits);
    QCOMPARE(::digitCount(value), digits);
}

void TestUnits::zeroPadded_data()
{
    QTest::addColumn<int>("value");
    QTest::addColumn<int>("maxValue");
    QTest::addColumn<QString>("text");
    // The width is the digit count of maxValue: 120 has three digits, so 7 becomes 007. A wider
    // value keeps all its digits, and a sign goes in front of the padded digits, giving -003.
    QTest::newRow("padded") << 7 << 120 << QStringLiteral("007");
    QTest::newRow("one digit") << 7 << 5 << QStringLiteral("7");
    QTest::newRow("never cut") << 12 << 5 << QStringLiteral("12");
    QTest::newRow("full width") << 120 << 120 << QStringLiteral("120");
    QTest::newRow("negative") << -3 << 100 << QStringLiteral("-003");
    // A maximum of 0 or below gives a width of one digit, so 5 stays unpadded.
    QTest::newRow("max 0") << 5 << 0 << QStringLiteral("5");
    QTest::newRow("max negative") << 5 << -40 << QStringLiteral("5");
}

void TestUnits::zeroPadded()
{
    QFETCH(int, value);
    QFETCH(int, maxValue);
    QFETCH(QString, text);
    QCOMPARE(::zeroPadded(value, maxValue), text);
}

QTEST_GUILESS_MAIN(TestUnits)
#include "tst_units.moc"
