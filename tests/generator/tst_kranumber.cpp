/*
 * Checks that kraNumber writes a double with at most six significant digits and no trailing zeros,
 * in exponent form below 0.0001 and once the rounded value reaches a million, with an exponent
 * that is not padded, and never in the user's locale.
 */
#include "kranumber.h"

#include <QLocale>
#include <QtTest>

class TestKraNumber : public QObject
{
    Q_OBJECT

private slots:
    void text_data();
    void text();
    void ignoresTheUserLocale();
};

void TestKraNumber::text_data()
{
    QTest::addColumn<double>("value");
    QTest::addColumn<QString>("expected");

    QTest::newRow("manuscript width") << 595.2756071090698 << "595.276";
    QTest::newRow("trailing zeros") << 841.889787197113 << "841.89";
    // Six digits hide the error of the float nearest 0.48.
    QTest::newRow("single-precision 0.48") << double(0.48f) << "0.48";
    QTest::newRow("negative") << -0.24 << "-0.24";
    QTest::newRow("zero") << 0.0 << "0";
    QTest::newRow("integral") << 61.0 << "61";
    QTest::newRow("smallest plain") << 0.0001 << "0.0001";
    QTest::newRow("small exponent") << 0.00001 << "1e-5";
    QTest::newRow("negative small exponent") << -0.000012345678 << "-1.23457e-5";
    QTest::newRow("large exponent") << 1234567.0 << "1.23457e+6";
    // Rounding to six digits comes first, which gives a million and so the exponent form.
    QTest::newRow("rounds up to a million") << 999999.7 << "1e+6";
    QTest::newRow("two-digit exponent") << 1.5e-12 << "1.5e-12";
    QTest::newRow("three-digit exponent") << 2e200 << "2e+200";
    QTest::newRow("exponent with inner zero") << 1e-101 << "1e-101";
}

void TestKraNumber::text()
{
    QFETCH(double, value);
    QFETCH(QString, expected);
    QCOMPARE(kraNumber(value), expected);
}

void TestKraNumber::ignoresTheUserLocale()
{
    const QLocale previous;
    QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
    const QString text = kraNumber(1234.5);
    // The default is restored before the comparison, so a failure cannot leave German formatting
    // in place for later code.
    QLocale::setDefault(previous);
    QCOMPARE(text, QStringLiteral("1234.5"));
}

QTEST_APPLESS_MAIN(TestKraNumber)
#include "tst_kranumber.moc"
