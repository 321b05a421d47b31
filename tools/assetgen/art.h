// The game's look: palette, blocks, the mascot and the shapes that frame text.
#pragma once

#include <string>

#include "canvas.h"

namespace palette {
inline const Rgb kInk = Hex(0x2a2350);     // outlines and dark text
inline const Rgb kPaper = Hex(0xfffdf6);   // cards and bubbles
inline const Rgb kPlum = Hex(0x8e44c8);    // the mascot and the name
inline const Rgb kGold = Hex(0xffc83a);
inline const Rgb kSky = Hex(0x7cc4ff);
inline const Rgb kWell = Hex(0x161a3c);    // the field's tint
}  // namespace palette

// The base colour of block colour index i (0..5).
Rgb BlockColour(int colour);

// A block of the field, size × size with its top-left corner at (x, y).
void DrawBlock(cairo_t* cr, double x, double y, double size, int colour, bool lit);

struct MascotPose {
  double armLeft = 20;    // degrees above horizontal
  double armRight = 20;
  double legPhase = -1;   // below 0: standing; else the walk cycle, 0..1
  double bob = 0;         // vertical offset of the body
  double legs = 0;        // extra leg length, in hundredths of the height
  bool happyEyes = false; // closed, smiling eyes
};
// The plum mascot; (cx, bottom) is the point between its feet, h its full height.
void DrawMascot(cairo_t* cr, double cx, double bottom, double h, const MascotPose& pose);

// A rounded button or ribbon: gradient body, light rim, ink edge.
void DrawPill(cairo_t* cr, double x, double y, double w, double h, double r, Rgb colour);
// A paper card with an ink border.
void DrawCard(cairo_t* cr, double x, double y, double w, double h, double r);

// White letters with an ink outline, the style of every label on screen.
TextStyle LabelStyle(double size);

// Three stops that shade a colour as if lit from one side: lighter toward
// white at 0, the colour itself at middle, darker at 1.
void AddShades(cairo_pattern_t* p, Rgb colour, double light, double middle, double dark);

// Fills the current path with colour and outlines it in ink.
void FillInked(cairo_t* cr, Rgb colour, double inkWidth);

// Strokes the current path twice, ink under colour, so lines read as outlined.
void InkStroke(cairo_t* cr, double width, Rgb colour, double inkWidth);

// Runs draw(cr, col, row) once per frame of a grid, the origin moved to the
// frame and drawing clipped to it, so no frame spills into the next.
template <typename F>
void EachFrame(Canvas& c, int fw, int fh, int cols, int rows, F draw) {
  cairo_t* cr = c.cr();
  for (int row = 0; row < rows; ++row) {
    for (int col = 0; col < cols; ++col) {
      cairo_save(cr);
      cairo_translate(cr, col * fw, row * fh);
      cairo_rectangle(cr, 0, 0, fw, fh);
      cairo_clip(cr);
      draw(cr, col, row);
      cairo_restore(cr);
    }
  }
}
