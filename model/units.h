#ifndef PANELSMITH_UNITS_H
#define PANELSMITH_UNITS_H

#include <QSize>
#include <QSizeF>
#include <QString>

// Conversions between the page's millimetres, the points of vector shapes
// and the pixels of the canvas. The precision of every step shows in the
// numbers the document writer prints, so it is part of the contract.

double mmToPt(float mm);
QSizeF mmToPt(const QSizeF &mm);

int mmToPx(float mm, int dpi);
QSize mmToPx(const QSizeF &mm, int dpi);

int digitCount(int value);
QString zeroPadded(int value, int maxValue);

#endif
