#ifndef PANELSMITH_KRANUMBER_H
#define PANELSMITH_KRANUMBER_H

#include <QString>

// The text of a length in a Krita document: six significant digits in the
// C locale, trailing zeros dropped, and exponents without leading zeros
// ("1e-5", "1.23457e+6"), whatever the locale of the user.
QString kraNumber(double value);

#endif
