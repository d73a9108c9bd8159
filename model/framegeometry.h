#ifndef PANELSMITH_FRAMEGEOMETRY_H
#define PANELSMITH_FRAMEGEOMETRY_H

#include <QJsonObject>
#include <QRect>

// Border, in pixels of the 4x preview image, around the area in which frames
// are placed.
constexpr int PreviewBorder = 20;

// The outline of a "rect" frame in a preview image: `data` is the frame's
// "data" object, `extentWidth` and `extentHeight` the size of the area in
// which frames are placed. The frame sits 2 pixels inside its place on the
// left and top and ends 2 pixels short on the right and bottom.
QRect previewFrameRect(const QJsonObject &data, int extentWidth, int extentHeight);

#endif
