// Drawing with Cairo and the DejaVu fonts, and turning drawings into the
// game's pictures, where pure black is the see-through colour.
#pragma once

#include <cairo.h>

#include <cstdint>
#include <string>

#include "raster.h"

struct Rgb {
  double r = 0, g = 0, b = 0;  // 0..1
};
Rgb Hex(uint32_t rrggbb);
Rgb Mix(Rgb a, Rgb b, double t);  // t 0 gives a, 1 gives b
Rgb Scale(Rgb c, double k);       // darker below 1
Rgb Hsv(double hueDegrees, double s, double v);

void SetColour(cairo_t* cr, Rgb c, double alpha = 1.0);
void AddStop(cairo_pattern_t* p, double offset, Rgb c, double alpha = 1.0);
// Sets a vertical gradient source from top (y0) to bottom (y1).
void SetVertical(cairo_t* cr, double y0, double y1, Rgb top, Rgb bottom);

// Path helpers; each starts a new sub-path.
void RoundedRect(cairo_t* cr, double x, double y, double w, double h, double r);
void StarPath(cairo_t* cr, double cx, double cy, double outer, double inner, int points, double turnDegrees);
void CirclePath(cairo_t* cr, double cx, double cy, double r);
void EllipsePath(cairo_t* cr, double cx, double cy, double rx, double ry);

enum class Font { Sans, SansBold, Serif, SerifBold };

struct TextStyle {
  Font font = Font::SansBold;
  double size = 20;
  double xScale = 1.0;          // below 1 narrows the letters
  Rgb top{1, 1, 1};             // fill, as a vertical gradient
  Rgb bottom{1, 1, 1};
  double outline = 0;           // stroke width drawn under the fill
  Rgb outlineColour{};
  double outerOutline = 0;      // a second, wider stroke under the first
  Rgb outerColour{};
  double shadow = 0;            // offset of a drop shadow down and right
  Rgb shadowColour{};
};

enum class Align { Left, Centre, Right };

// Width of the text's ink, outlines excluded.
double TextWidth(cairo_t* cr, const TextStyle& st, const std::string& text);
// The largest size no bigger than st.size at which the text, outline included,
// fits into maxWidth.
double FitSize(cairo_t* cr, TextStyle st, const std::string& text, double maxWidth);
// Draws text with its cap height centred on cy; x is the left edge, the
// centre or the right edge of the ink.
void DrawText(cairo_t* cr, const TextStyle& st, const std::string& text, double x, double cy,
              Align align = Align::Centre);

// A drawing surface with alpha. Drawn pixels become the picture; untouched
// ones become see-through black.
class Canvas {
 public:
  Canvas(int w, int h);
  ~Canvas();
  Canvas(const Canvas&) = delete;
  Canvas& operator=(const Canvas&) = delete;

  cairo_t* cr() const { return cr_; }
  int w() const { return w_; }
  int h() const { return h_; }

  // A sprite: pixels less than half covered become pure black, the others
  // take their own colour, never pure black.
  Image Keyed() const;
  // A picture without see-through parts; the drawing is put over base.
  Image Opaque(Rgb base) const;

 private:
  int w_, h_;
  cairo_surface_t* surface_;
  cairo_t* cr_;
};

// Frees the font library at the end of a run.
void ReleaseFonts();

// The darkest drawn pixels are lifted to this, so they never read as see-through.
constexpr uint8_t kNearBlack = 8;
