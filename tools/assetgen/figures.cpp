// The mascot's pictures, the effects and the ending's pictures.
#include <cmath>

#include "art.h"
#include "pictures.h"
#include "rng.h"

namespace {

// A four-pointed star. The last value passed to FillInked is 12% of the radius but at least 1, so
// r 15 gives 1.8 and r 6 gives 1.
void Sparkle(cairo_t* cr, double x, double y, double r, Rgb colour) {
  StarPath(cr, x, y, r, r * 0.28, 4, 0);
  FillInked(cr, colour, std::max(1.0, r * 0.12));
}

}  // namespace

Image MakeTitlePicture() {
  Canvas c(103, 84);
  cairo_t* cr = c.cr();
  // A waving mascot beside a small 2 × 2 piece.
  DrawBlock(cr, 2, 48, 18, 0, false);
  // Positions step by 18, the same as the size, so the four blocks touch.
  DrawBlock(cr, 20, 48, 18, 1, false);
  DrawBlock(cr, 2, 30, 18, 2, false);
  DrawBlock(cr, 20, 30, 18, 4, false);
  MascotPose pose;
  pose.armLeft = -10;
  pose.armRight = 70;
  DrawMascot(cr, 69, 83, 80, pose);
  Sparkle(cr, 14, 14, 8, palette::kGold);
  return c.Keyed();
}

Image MakeMascot() {
  Canvas c(84, 87);
  MascotPose pose;
  pose.armLeft = 45;
  pose.armRight = 45;
  DrawMascot(c.cr(), 42, 86.5, 86, pose);
  return c.Keyed();
}

Image MakeIntroPicture() {
  Canvas c(97, 139);
  cairo_t* cr = c.cr();
  MascotPose pose;
  pose.armLeft = 70;
  pose.armRight = 70;
  pose.happyEyes = true;
  DrawMascot(cr, 48.5, 138.5, 100, pose);
  Sparkle(cr, 48.5, 17, 15, palette::kGold);
  Sparkle(cr, 15, 30, 8, Hex(0x9fe0ff));
  Sparkle(cr, 82, 30, 8, Hex(0xffa0d0));
  return c.Keyed();
}

Image MakeWalker() {
  Canvas c(900, 170);
  EachFrame(c, 150, 170, 6, 1, [](cairo_t* cr, int i, int) {
    // Six frames cover one full cycle, and a seventh would equal the first, so the strip repeats
    // without a jump.
    const double phase = i / 6.0;
    MascotPose pose;
    pose.legPhase = phase;
    // The arms swing in opposition around -25. In frame 1 the sine is 0.87, so the left arm is at
    // about 5 and the right at about -55.
    const double swing = 35 * std::sin(2 * M_PI * phase);
    pose.armLeft = -25 + swing;
    pose.armRight = -25 - swing;
    // The absolute value makes the body bob twice a cycle, once for each step: -4 in frames 0 and
    // 3, -2 in the others.
    pose.bob = -4 * std::fabs(std::cos(2 * M_PI * phase));
    pose.legs = 12;
    DrawMascot(cr, 75, 168, 150, pose);
  });
  return c.Keyed();
}

Image MakeTrophy() {
  Canvas c(153, 134);
  cairo_t* cr = c.cr();
  const Rgb gold = palette::kGold;
  cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
  // Handles.
  for (int side = -1; side <= 1; side += 2) {
    cairo_new_path(cr);
    // Handles are drawn first so that the cup covers their inner halves.
    cairo_arc(cr, 76.5 + side * 36, 36, 14, 0, 2 * M_PI);
    InkStroke(cr, 5, Scale(gold, 0.85), 10);
  }
  // Cup, stem and base.
  cairo_move_to(cr, 40, 14);
  cairo_line_to(cr, 113, 14);
  cairo_curve_to(cr, 113, 58, 96, 74, 76.5, 76);
  cairo_curve_to(cr, 57, 74, 40, 58, 40, 14);
  cairo_close_path(cr);
  // Stem and base join the cup's path, so one gradient runs across all of them. The parts overlap
  // by 2 pixels and turn the same way round, so the nonzero winding rule fills the overlaps
  // without holes.
  cairo_rectangle(cr, 68, 74, 17, 20);
  RoundedRect(cr, 50, 92, 53, 12, 4);
  RoundedRect(cr, 40, 102, 73, 16, 5);
  cairo_pattern_t* g = cairo_pattern_create_linear(40, 0, 113, 0);
  AddStop(g, 0, Scale(gold, 0.75));
  AddStop(g, 0.35, Mix(gold, Rgb{1, 1, 1}, 0.6));
  AddStop(g, 1, Scale(gold, 0.7));
  cairo_set_source(cr, g);
  // The path is kept for the ink outline below.
  cairo_fill_preserve(cr);
  cairo_pattern_destroy(g);
  SetColour(cr, palette::kInk);
  cairo_set_line_width(cr, 2.5);
  cairo_stroke(cr);
  TextStyle st = LabelStyle(26);
  DrawText(cr, st, "99", 76.5, 40);
  TextStyle small = LabelStyle(9);
  small.outline = 2.5;
  DrawText(cr, small, "LEVEL", 76.5, 110);
  Sparkle(cr, 18, 22, 11, Rgb{1, 1, 1});
  Sparkle(cr, 136, 60, 9, Hex(0xffe27a));
  Sparkle(cr, 128, 16, 6, Hex(0x9fe0ff));
  Sparkle(cr, 22, 90, 7, Hex(0xffa0d0));
  return c.Keyed();
}

Image MakeTheEnd() {
  Canvas c(178, 110);
  cairo_t* cr = c.cr();
  DrawCard(cr, 0, 0, 178, 110, 14);
  TextStyle st = LabelStyle(30);
  st.top = Mix(palette::kPlum, Rgb{1, 1, 1}, 0.3);
  st.bottom = Scale(palette::kPlum, 0.8);
  st.outline = 0;
  st.shadow = 2;
  st.shadowColour = Hex(0xd8cce8);
  st.font = Font::SerifBold;
  DrawText(cr, st, "The End", 89, 38);
  const int colours[5] = {0, 1, 2, 4, 5};
  // Blocks of 26 in steps of 28 leave gaps of 2 and run from 21 to 159 of the 178 wide card.
  for (int i = 0; i < 5; ++i) DrawBlock(cr, 21 + i * 28, 68, 26, colours[i], false);
  return c.Keyed();
}

Image MakeBurst() {
  Canvas c(120, 960);
  EachFrame(c, 120, 120, 1, 8, [](cairo_t* cr, int, int k) {
    const double t = k / 7.0;
    const double cx = 60, cy = 60;
    // A flash that shrinks away early.
    if (k < 4) {
      // The radius goes 26, 21, 16, 11 over the first four frames while the colour turns from
      // white to cream.
      const double r = 26 - 5 * k;
      StarPath(cr, cx, cy, r * 1.4, r * 0.55, 8, k * 11);
      SetColour(cr, Mix(Hex(0xfff6c0), Rgb{1, 1, 1}, 1 - k / 3.0));
      cairo_fill(cr);
    }
    // The ring grows and thins out.
    const double ring = 14 + 42 * t;
    const double width = 10 * (1 - t) + 1.5;
    cairo_new_path(cr);
    cairo_arc(cr, cx, cy, ring, 0, 2 * M_PI);
    SetColour(cr, Mix(Hex(0xffe060), Hex(0xfff8e8), t));
    cairo_set_line_width(cr, width);
    cairo_stroke(cr);
    // Sparks fly out and shrink.
    Rng rng(40);
    for (int i = 0; i < 10; ++i) {
      const double a = i * 2 * M_PI / 10 + rng.Range(-0.2, 0.2);
      const double speed = rng.Range(0.9, 1.05);
      // In the last frame a spark reaches at most 52 * 1.05 = 54.6 from the centre, and its tip
      // 4.8 further, so it stays inside the frame.
      const double d = (16 + 36 * t) * speed;
      const double s = (9 - 5 * t) * rng.Range(0.8, 1.2);
      const Rgb colour = Hsv(i * 36.0, 0.45, 1.0);
      StarPath(cr, cx + d * std::cos(a), cy + d * std::sin(a), s, s * 0.35, 4, i * 20);
      SetColour(cr, colour);
      cairo_fill(cr);
    }
  });
  return c.Keyed();
}

Image MakeSweepRing() {
  Canvas c(120, 120);
  cairo_t* cr = c.cr();
  // A rainbow ring, drawn in thin wedges since Cairo has no conic gradient.
  const int wedges = 180;
  for (int i = 0; i < wedges; ++i) {
    // Each wedge covers 3 degrees at steps of 2, so it runs under the next one and no antialiased
    // seam shows between them.
    const double a0 = i * 2 * M_PI / wedges, a1 = (i + 1.5) * 2 * M_PI / wedges;
    cairo_new_path(cr);
    cairo_arc(cr, 60, 60, 59, a0, a1);
    // Going back along the inner radius closes the wedge into a piece of the band between 45 and
    // 59.
    cairo_arc_negative(cr, 60, 60, 45, a1, a0);
    cairo_close_path(cr);
    SetColour(cr, Hsv(i * 360.0 / wedges, 0.6, 1.0));
    cairo_fill(cr);
  }
  cairo_new_path(cr);
  // A translucent white line along the middle of the band, radius 52.
  cairo_arc(cr, 60, 60, 52, 0, 2 * M_PI);
  SetColour(cr, Rgb{1, 1, 1}, 0.7);
  cairo_set_line_width(cr, 3);
  cairo_stroke(cr);
  return c.Keyed();
}

Image MakeBand() {
  Canvas c(250, 50);
  cairo_t* cr = c.cr();
  // Five blocks a tile: the tile's edges fall between blocks, so tiles abut seamlessly.
  const int colours[5] = {0, 1, 2, 4, 5};
  for (int i = 0; i < 5; ++i) DrawBlock(cr, i * 50, 0, 50, colours[i], false);
  return c.Opaque(Hex(0x3a3070));
}
