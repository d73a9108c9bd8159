#ifndef PANELSMITH_KRAPAGELIMITS_H
#define PANELSMITH_KRAPAGELIMITS_H

#include <QString>

class ComicPage;

// The pages that can be written as a Krita document. The page setup form
// stays well inside these limits (sizes up to 10039 mm, 1 to 9999 ppi, bleed
// up to 10 mm, margins and line strength below 100 mm); code and hand-edited
// project files can go beyond them. Inside them every length of the document
// is a finite number, and the canvas width and height in pixels fit an int.
namespace KraPageLimits {

// Finished and manuscript width and height, in whole millimetres.
constexpr int MinimumSize = 1;
constexpr int MaximumSize = 100000;
// Pixels per inch.
constexpr int MinimumResolution = 1;
constexpr int MaximumResolution = 100000;
// Bleed width, margins and line strength, in millimetres.
constexpr int MinimumLength = 0;
constexpr int MaximumLength = 100000;
// The fractions of a rectangular frame of the layout, from minus this to
// this. Frames may lie beyond the page (below 0 or above 1); far beyond it,
// their lengths in points are no longer finite.
constexpr int MaximumFrameFraction = 100000;
// Krita loads a canvas without pixels but has nothing to draw on, so the
// manuscript must give at least one pixel each way at the resolution.
constexpr int MinimumCanvasPixels = 1;

} // namespace KraPageLimits

// Why `page` cannot be written, in words for the user that name the first
// value outside the limits; empty when it can be written. The page must
// have a layout, whose margins, line strength and frames are checked too.
QString firstValueOutOfRange(const ComicPage &page);

#endif
