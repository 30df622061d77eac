// Shading under the glass and the highlight figures painted into the source
// before the glass is drawn, so that they are seen refracted.
// Buffers: 4 bytes a pixel (alpha, red, green, blue), `stride` bytes a row.
// Colours 0x00BBGGRR. Figures only add light: they never darken a pixel.
#pragma once

#include <climits>
#include <cstdint>

namespace fx::lens {

enum HighlightKind : int {
  kHighlightHotSpot = 0,  // round spot, brightest in the middle
  kHighlightStar1 = 1,    // four-pointed star turned by starAngle - direction
  kHighlightStar2 = 2,    // turned by direction + starAngle
  kHighlightStar3 = 3,    // turned by starAngle
  kHighlightWindow = 4,   // four square panes with a cross-shaped gap
};

// Adds amount to red, green and blue and |amount| to alpha (truncated,
// clamped to 0..255) over the square [pointX - halfSize, pointX + halfSize) x
// [pointY - halfSize, pointY + halfSize) clipped to the buffer.
void ShadeSquare(uint8_t* buffer, int width, int height, int stride, double amount, int pointX, int pointY,
                 int halfSize);
// The same, one byte at a time (the reference of the table path).
void ShadeSquarePlain(uint8_t* buffer, int width, int height, int stride, double amount, int pointX, int pointY,
                      int halfSize);

// Places a figure of `kind` on the circle of radius cos(elevation) x radius
// about the origin, in `direction` (radians), stretched by extentX/extentY,
// and draws it into rows rowFirst .. rowEnd - 1. Nothing happens for size <= 0
// or a kind outside 0..4.
void PlaceHighlight(uint8_t* buffer, int width, int height, int stride, double elevation, double strength,
                    double direction, double originX, double originY, double radius, double size, double extentX,
                    double extentY, uint32_t lightColor, int kind, double starAngle, int rowFirst = 0,
                    int rowEnd = INT_MAX);

// Draws the figure over the square of half side `size` pixels centred at
// (x, y); strength in percent, turn in radians (the star alone uses it).
// Every pixel of the square inside the buffer has its alpha raised to its
// largest colour byte. Only rows rowFirst .. rowEnd - 1 are drawn; a pixel
// comes out the same whatever the rows.
void DrawHighlight(double size, uint32_t colour, int width, int height, int stride, uint8_t* buffer, double x,
                   double y, double turn, double strength, int kind, int rowFirst = 0, int rowEnd = INT_MAX);
// The same with every pixel's weight worked out one by one (the reference
// of the star's vector runs).
void DrawHighlightPlain(double size, uint32_t colour, int width, int height, int stride, uint8_t* buffer, double x,
                        double y, double turn, double strength, int kind, int rowFirst = 0, int rowEnd = INT_MAX);

// Weight of one pane (column, row 0 or 1) of the window figure at figure
// coordinates (u, v): 0.7 inside, fading to 0 over `edge` at its sides.
double WindowPaneWeight(double u, double v, double margin, int column, int row, double edge);

}  // namespace fx::lens
