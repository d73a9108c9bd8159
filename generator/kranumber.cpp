#include "kranumber.h"

QString kraNumber(double value)
{
    QString text = QString::number(value, 'g', 6);
    const int exponent = text.indexOf(QLatin1Char('e'));
    if (exponent < 0)
        return text;

    // Qt writes at least two exponent digits; the document writes them
    // without leading zeros. The exponent always carries its sign.
    const int firstDigit = exponent + 2;
    int zeros = 0;
    while (firstDigit + zeros < text.size() - 1 && text.at(firstDigit + zeros) == QLatin1Char('0'))
        ++zeros;
    text.remove(firstDigit, zeros);
    return text;
}
