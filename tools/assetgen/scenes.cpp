// Full-screen pictures: the title, the play backgrounds and their frame, the
// records screen and the ending.
#include <cmath>

#include "art.h"
#include "pictures.h"
#include "rng.h"

namespace {

constexpr int kW = 640, kH = 480;

// Covers the whole canvas, so it has to be the first thing a scene draws.
void Sky(cairo_t* cr, Rgb top, Rgb bottom) {
  cairo_rectangle(cr, 0, 0, kW, kH);
  SetVertical(cr, 0, kH, top, bottom);
  cairo_fill(cr);
}

// A cloud is five overlapping circles, the middle one largest: at s = 1 the centres step 17 apart
// and the radii are 14, 18, 22, 18 and 14, with the second and fourth raised. The random numbers
// come in a fixed order from the scene's shared rng, so changing count also shifts whatever is
// scattered afterwards.
void Clouds(cairo_t* cr, Rng& rng, int count, double y0, double y1, Rgb colour, double alpha) {
  for (int i = 0; i < count; ++i) {
    const double x = rng.Range(-20, kW + 20), y = rng.Range(y0, y1), s = rng.Range(0.7, 1.4);
    cairo_new_path(cr);
    for (int p = 0; p < 5; ++p) {
      const double dx = (p - 2) * 17 * s, dy = std::abs(p - 2) * 4 * s - (p % 2) * 8 * s;
      CirclePath(cr, x + dx, y + dy, (22 - std::abs(p - 2) * 4) * s);
    }
    SetColour(cr, colour, alpha);
    // One fill for all five circles: filled one by one, the overlaps would show as denser patches
    // when alpha is below 1.
    cairo_fill(cr);
  }
}

// A ridge of rolling hills filled to the bottom edge.
void Hills(cairo_t* cr, double y, double amp, double waves, double phase, Rgb colour) {
  cairo_new_path(cr);
  cairo_move_to(cr, 0, kH);
  for (int x = 0; x <= kW; x += 4) {
    // t runs from 0 to 1 across the screen, so waves counts the main swells. The smaller wave, at
    // 2.3 times the rate, breaks up the regularity. Both together rise at most 1.35 * amp above y:
    // for y 370 and amp 22, no crest is higher than 340.3.
    const double t = x / static_cast<double>(kW);
    cairo_line_to(cr, x, y - amp * std::sin(2 * M_PI * (t * waves + phase)) -
                             amp * 0.35 * std::sin(2 * M_PI * (t * waves * 2.3 + phase * 1.7)));
  }
  cairo_line_to(cr, kW, kH);
  cairo_close_path(cr);
  SetVertical(cr, y - amp, kH, colour, Scale(colour, 0.8));
  cairo_fill(cr);
}

void Stars(cairo_t* cr, Rng& rng, int count, double y1, Rgb colour) {
  for (int i = 0; i < count; ++i) {
    const double x = rng.Range(0, kW), y = rng.Range(0, y1), r = rng.Range(1.0, 3.2);
    // About 27 in 100 stars, those with r above 2.6, get the pointed shape; the rest are dots of
    // radius 0.6 to 1.56.
    if (r > 2.6) {
      StarPath(cr, x, y, r * 1.8, r * 0.5, 4, 0);
    } else {
      CirclePath(cr, x, y, r * 0.6);
    }
    SetColour(cr, colour, rng.Range(0.6, 1.0));
    cairo_fill(cr);
  }
}

void Bubbles(cairo_t* cr, Rng& rng, int count) {
  for (int i = 0; i < count; ++i) {
    const double x = rng.Range(0, kW), y = rng.Range(0, kH), r = rng.Range(3, 14);
    CirclePath(cr, x, y, r);
    SetColour(cr, Rgb{1, 1, 1}, 0.18);
    cairo_fill_preserve(cr);
    SetColour(cr, Rgb{1, 1, 1}, 0.6);
    cairo_set_line_width(cr, 1.5);
    cairo_stroke(cr);
    CirclePath(cr, x - r * 0.35, y - r * 0.35, r * 0.25);
    SetColour(cr, Rgb{1, 1, 1}, 0.8);
    cairo_fill(cr);
  }
}

// Soft blocks scattered as a faint pattern.
void FloatingBlocks(cairo_t* cr, Rng& rng, int count, double alpha) {
  for (int i = 0; i < count; ++i) {
    const double x = rng.Range(-20, kW), y = rng.Range(-20, kH), s = rng.Range(22, 44);
    const int colour = static_cast<int>(rng.Next() % 4);
    // Draws the block into a group of its own and then fades it as one, so that its overlapping
    // parts do not show through each other. The group also saves and restores the transform, so
    // the shift and turn end with it.
    cairo_push_group(cr);
    cairo_translate(cr, x + s / 2, y + s / 2);
    cairo_rotate(cr, rng.Range(-0.5, 0.5));
    DrawBlock(cr, -s / 2, -s / 2, s, colour == 3 ? 4 : colour, false);
    cairo_pop_group_to_source(cr);
    cairo_paint_with_alpha(cr, alpha);
  }
}

void Sun(cairo_t* cr, double x, double y, double r, Rgb colour) {
  // The three halos overlap, so the glow builds inward: 12 percent in the outer ring, about 23 in
  // the next and 32 beside the disc.
  for (int i = 3; i >= 1; --i) {
    CirclePath(cr, x, y, r + i * 14);
    SetColour(cr, colour, 0.12);
    cairo_fill(cr);
  }
  CirclePath(cr, x, y, r);
  SetColour(cr, colour);
  cairo_fill(cr);
}

void Aurora(cairo_t* cr, double y, double amp, Rgb colour) {
  // Six wavy strokes, 26 wide down to 11, each shifted in phase from the one above, so that they
  // spread apart and bunch up along the curtain.
  for (int band = 0; band < 6; ++band) {
    cairo_new_path(cr);
    for (int x = 0; x <= kW; x += 8) {
      const double yy = y + band * 9 + amp * std::sin(x / 90.0 + band * 0.5);
      if (x == 0) cairo_move_to(cr, x, yy); else cairo_line_to(cr, x, yy);
    }
    SetColour(cr, colour, 0.16);
    cairo_set_line_width(cr, 26 - band * 3);
    cairo_stroke(cr);
  }
}

// A line of key help on a pale pill centred at (cx, cy).
void KeyHint(cairo_t* cr, double cx, double cy, double w, const char* text) {
  RoundedRect(cr, cx - w / 2, cy - 15, w, 30, 15);
  SetColour(cr, Rgb{1, 1, 1}, 0.8);
  cairo_fill(cr);
  TextStyle st = LabelStyle(13.5);
  st.top = st.bottom = palette::kInk;
  st.outline = 0;
  DrawText(cr, st, text, cx, cy);
}

Image Finish(const Canvas& c) { return c.Opaque(Hex(0x808080)); }

}  // namespace

// Paints back to front: sky, then lights and scattered shapes, then hills at ever lower base
// lines, so that nearer ridges cover farther ones. The generator is seeded from index, so a scene
// scatters the same way on each run. Index 6, like any value outside 1 to 5, takes the default
// scene.
Image MakePlayBackground(int index) {
  Canvas c(kW, kH);
  cairo_t* cr = c.cr();
  Rng rng(100 + index);
  switch (index) {
    case 1:  // a clear day
      Sky(cr, Hex(0x5ab4f5), Hex(0xd4f0ff));
      Sun(cr, 590, 272, 30, Hex(0xfff2a0));
      Clouds(cr, rng, 9, 40, 260, Rgb{1, 1, 1}, 0.85);
      Hills(cr, 370, 22, 1.5, 0.1, Hex(0x8fdc78));
      Hills(cr, 410, 18, 2.2, 0.6, Hex(0x5cc25a));
      Hills(cr, 448, 10, 3.1, 0.3, Hex(0x3ea84e));
      break;
    case 2:  // sunset
      Sky(cr, Hex(0x7a55c0), Hex(0xffb878));
      Sun(cr, 470, 330, 60, Hex(0xffe08a));
      Clouds(cr, rng, 7, 60, 240, Hex(0xffc6d8), 0.55);
      Hills(cr, 360, 26, 1.3, 0.4, Hex(0xa0609a));
      Hills(cr, 405, 20, 2.0, 0.1, Hex(0x7a4a8c));
      Hills(cr, 445, 12, 3.0, 0.7, Hex(0x5a3a7a));
      break;
    case 3:  // under the sea
      Sky(cr, Hex(0x1f86c8), Hex(0x8ae0e0));
      for (int i = 0; i < 6; ++i) {
        // Each light shaft is 60 wide at the top and 70 at the bottom and leans left. The first
        // reaches the bottom off screen, at x -70 to 0; the last starts off screen at x 640 and
        // comes into view further down.
        const double x = 40 + i * 120;
        cairo_move_to(cr, x, 0);
        cairo_line_to(cr, x + 60, 0);
        cairo_line_to(cr, x - 40, kH);
        cairo_line_to(cr, x - 110, kH);
        cairo_close_path(cr);
        SetColour(cr, Rgb{1, 1, 1}, 0.08);
        cairo_fill(cr);
      }
      Bubbles(cr, rng, 40);
      Hills(cr, 400, 20, 2.0, 0.2, Hex(0x3aa890));
      Hills(cr, 445, 12, 3.3, 0.5, Hex(0xe8d49a));
      break;
    case 4:  // candy clouds
      Sky(cr, Hex(0xff8cc8), Hex(0xfff0f8));
      FloatingBlocks(cr, rng, 26, 0.22);
      Clouds(cr, rng, 10, 60, 300, Rgb{1, 1, 1}, 0.8);
      Hills(cr, 400, 20, 1.6, 0.3, Hex(0xd890e0));
      Hills(cr, 445, 12, 2.6, 0.8, Hex(0xb070d0));
      break;
    case 5:  // a starry night
      Sky(cr, Hex(0x28306e), Hex(0x5c62b0));
      Stars(cr, rng, 120, 360, Hex(0xfff8d0));
      Sun(cr, 120, 90, 30, Hex(0xf4f0d8));
      // A disc in a night-sky colour, offset up and to the right, covers part of the bright one
      // and leaves a crescent.
      CirclePath(cr, 134, 82, 26);
      SetColour(cr, Hex(0x2c3474));
      cairo_fill(cr);
      Hills(cr, 395, 24, 1.4, 0.2, Hex(0x3a4488));
      Hills(cr, 440, 14, 2.4, 0.6, Hex(0x303a78));
      break;
    default:  // the aurora, for the last levels
      Sky(cr, Hex(0x342a72), Hex(0x2a6a8c));
      Stars(cr, rng, 90, 420, Rgb{1, 1, 1});
      Aurora(cr, 90, 30, Hex(0x60ffb0));
      Aurora(cr, 150, 22, Hex(0xff80e0));
      Sun(cr, 540, 110, 40, Hex(0xffb060));
      Hills(cr, 430, 16, 2.0, 0.4, Hex(0x30507a));
      break;
  }
  return Finish(c);
}

// Makes the frame that the mock screens lay over a play background, which is why it ends in Keyed
// rather than Finish. The panels must match the places where blocks and digits are drawn: the
// field's bottom row, for one, runs from y 419 to 469.
Image MakeFieldFrame() {
  Canvas c(kW, kH);
  cairo_t* cr = c.cr();
  const Rgb rimTop = Hex(0xe8eeff), rimBottom = Hex(0x9aa4e8);
  // A panel: the well tint and a light rim around (x, y, w, h).
  auto panel = [&](double x, double y, double w, double h, double rim, double radius) {
    RoundedRect(cr, x - rim, y - rim, w + 2 * rim, h + 2 * rim, radius);
    SetVertical(cr, y - rim, y + h + rim, rimTop, rimBottom);
    cairo_fill(cr);
    cairo_rectangle(cr, x, y, w, h);
    SetColour(cr, palette::kWell);
    cairo_fill(cr);
  };
  // The field: 8 columns from x 10, 9 rows from y 19, 50 pixels each.
  panel(10, 19, 400, 450, 8, 10);
  cairo_set_line_width(cr, 1);
  SetColour(cr, Hex(0x343c78));
  for (int col = 1; col < 8; ++col) {
    // The half pixel centres a 1-pixel line on one pixel column; on a whole number it would blur
    // across two. Lines run only between cells, the first at x 60.
    cairo_move_to(cr, 10 + 50 * col + 0.5, 19);
    cairo_line_to(cr, 10 + 50 * col + 0.5, 469);
  }
  for (int row = 1; row < 9; ++row) {
    cairo_move_to(cr, 10, 19 + 50 * row + 0.5);
    cairo_line_to(cr, 410, 19 + 50 * row + 0.5);
  }
  cairo_stroke(cr);
  // The next piece, the score and the level.
  panel(446, 16, 108, 108, 5, 10);
  panel(564, 58, 62, 24, 4, 8);
  DrawText(cr, LabelStyle(16), "NEXT", 595, 70);
  panel(434, 134, 186, 44, 5, 10);
  TextStyle small = LabelStyle(10);
  small.outline = 2.5;
  DrawText(cr, small, "SCORE", 440, 141, Align::Left);
  panel(462, 186, 126, 42, 5, 10);
  return c.Keyed();
}

Image MakeTitle() {
  Canvas c(kW, kH);
  cairo_t* cr = c.cr();
  Rng rng(7);
  Sky(cr, Hex(0x6ec0ff), Hex(0xe4f6ff));
  FloatingBlocks(cr, rng, 14, 0.18);
  Clouds(cr, rng, 8, 30, 300, Rgb{1, 1, 1}, 0.85);
  Hills(cr, 380, 20, 1.4, 0.2, Hex(0x9ae07e));
  Hills(cr, 418, 16, 2.1, 0.7, Hex(0x66c65e));
  Hills(cr, 452, 9, 3.0, 0.4, Hex(0x45ac50));

  // The name.
  TextStyle name = LabelStyle(86);
  name.top = Hex(0xd8a0ff);
  name.bottom = Hex(0x7428b0);
  name.outline = 9;
  name.outlineColour = Rgb{1, 1, 1};
  name.outerOutline = 15;
  name.outerColour = palette::kInk;
  name.shadow = 6;
  name.shadowColour = Scale(palette::kInk, 0.8);
  // Replaces the starting size of 86. A width of 400 centred on x 215 runs from 15 to 415, just
  // short of the menu panel at x 418.
  name.size = FitSize(cr, name, "Plumbrick", 400);
  DrawText(cr, name, "Plumbrick", 215, 92);
  TextStyle tag = LabelStyle(18);
  tag.top = tag.bottom = palette::kInk;
  tag.outline = 5;
  tag.outlineColour = Rgb{1, 1, 1};
  DrawText(cr, tag, "a falling-block puzzle", 215, 158);

  // A little stack on the grass, with a piece on its way down.
  const int stack[6][3] = {{0, 1, 2}, {4, 0, -1}, {1, 3, -1}, {2, 1, 4}, {0, -1, -1}, {4, 2, -1}};
  // The outer index is the column and the inner one counts up from the grass, with -1 for no
  // block. stack[1][1] is 0, so block 0 goes at x 370, y 300.
  for (int col = 0; col < 6; ++col) {
    for (int row = 0; row < 3; ++row) {
      if (stack[col][row] >= 0) DrawBlock(cr, 330 + col * 40, 340 - row * 40, 40, stack[col][row], false);
    }
  }
  DrawBlock(cr, 180, 200, 40, 2, false);
  DrawBlock(cr, 220, 200, 40, 0, false);
  DrawBlock(cr, 180, 240, 40, 1, false);
  DrawBlock(cr, 220, 240, 40, 2, false);

  // Room for the menu: a frosted panel behind x 430..604, y 80..200.
  RoundedRect(cr, 418, 68, 198, 144, 16);
  SetColour(cr, Rgb{1, 1, 1}, 0.45);
  cairo_fill_preserve(cr);
  SetColour(cr, Rgb{1, 1, 1}, 0.9);
  cairo_set_line_width(cr, 2);
  cairo_stroke(cr);

  // Keys, right of the help panel.
  KeyHint(cr, 470, 455, 316, "\u2191 \u2193 choose    Z select    Esc quit");
  return Finish(c);
}

Image MakeRecordsScreen() {
  Canvas c(kW, kH);
  cairo_t* cr = c.cr();
  Rng rng(11);
  Sky(cr, Hex(0xbfa8ff), Hex(0xfde8ff));
  FloatingBlocks(cr, rng, 30, 0.16);
  TextStyle head = LabelStyle(44);
  head.bottom = Hex(0xe0b8ff);
  head.outline = 6;
  DrawText(cr, head, "RECORDS", 320, 50);

  RoundedRect(cr, 60, 88, 520, 240, 18);
  SetColour(cr, palette::kPaper, 0.92);
  cairo_fill_preserve(cr);
  SetColour(cr, palette::kInk);
  cairo_set_line_width(cr, 2.5);
  cairo_stroke(cr);

  // Each label stands left of its digits; the digits sit in dark slots.
  struct Row {
    const char* label;
    int y, x, digits;
    int block;
  };
  // x and y must agree with where the digits are drawn; the records mock-up in WritePreviews uses
  // the same positions.
  const Row rows[6] = {{"GAMES PLAYED", 109, 346, 2, 0},  {"HIGH SCORE", 147, 346, 8, 2},
                       {"BEST LEVEL", 185, 386, 2, 1},    {"LONGEST CHAIN", 223, 346, 2, 4},
                       {"MOST CLEARED", 261, 346, 2, 0},  {"ALL-CLEARS", 296, 346, 2, 5}};
  TextStyle label = LabelStyle(17);
  label.top = label.bottom = palette::kInk;
  label.outline = 0;
  for (const Row& r : rows) {
    DrawBlock(cr, 84, r.y - 1, 25, r.block, false);
    DrawText(cr, label, r.label, 332, r.y + 11.5, Align::Right);
    // Digits are 19 wide and step by 20, so eight take 7 * 20 + 19 = 159 pixels; the slot adds 5
    // on either side.
    const double w = (r.digits - 1) * 20 + 19;
    RoundedRect(cr, r.x - 5, r.y - 4, w + 10, 31, 7);
    SetColour(cr, palette::kInk);
    cairo_fill(cr);
  }

  MascotPose pose;
  pose.armLeft = 60;
  pose.armRight = 10;
  pose.happyEyes = true;
  DrawMascot(cr, 555, 472, 120, pose);
  KeyHint(cr, 320, 445, 280, "X  back to the title");
  return Finish(c);
}

Image MakeEndingBackground() {
  Canvas c(kW, kH);
  cairo_t* cr = c.cr();
  Rng rng(99);
  cairo_rectangle(cr, 0, 0, kW, kH);
  // Built here because Sky blends just two colours. Below the last stop, at y 384, the colour
  // stays the same; the hills and grass cover most of that part.
  cairo_pattern_t* sky = cairo_pattern_create_linear(0, 0, 0, kH);
  AddStop(sky, 0, Hex(0x8a6ae0));
  AddStop(sky, 0.5, Hex(0xff9ec4));
  AddStop(sky, 0.8, Hex(0xffd89a));
  cairo_set_source(cr, sky);
  cairo_fill(cr);
  cairo_pattern_destroy(sky);
  Sun(cr, 320, 360, 90, Hex(0xfff0a8));
  // Confetti.
  for (int i = 0; i < 90; ++i) {
    cairo_save(cr);
    cairo_translate(cr, rng.Range(0, kW), rng.Range(0, 360));
    // Half a turn is enough, as a rectangle looks the same after 180 degrees.
    cairo_rotate(cr, rng.Range(0, M_PI));
    cairo_rectangle(cr, -4, -2, 8, 4);
    SetColour(cr, Hsv(rng.Range(0, 360), 0.55, 1.0));
    cairo_fill(cr);
    cairo_restore(cr);
  }
  // Drawn after the sun so that the ridge hides its lower part.
  Hills(cr, 380, 18, 1.5, 0.3, Hex(0x7cd070));
  cairo_rectangle(cr, 0, 420, kW, 60);
  SetVertical(cr, 420, kH, Hex(0x58b858), Hex(0x3a9a48));
  cairo_fill(cr);
  TextStyle st = LabelStyle(40);
  st.bottom = Hex(0xffe070);
  st.outline = 6;
  DrawText(cr, st, "Congratulations!", 320, 52);
  return Finish(c);
}
