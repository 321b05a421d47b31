/*
 * Paints the game's blocks, mascot and panels as Cairo vector shapes. Blocks are measured in
 * fractions of their size and the mascot in units of about a hundredth of its height, so both can
 * be drawn at any scale. The Draw functions save and restore the Cairo state around their work.
 * The small helpers do not: they act on the current path and leave colour and line width changed.
 */
#include "art.h"

#include <cmath>

#include "rng.h"

namespace {

const Rgb kWhite{1, 1, 1};

double Rad(double degrees) { return degrees * M_PI / 180; }

// Lays down a path and paints nothing, so that DrawBlock can use the same outline for the shadow
// and for the emblem itself. Colour 3 has no path here because stones take StoneFace instead.
void Emblem(cairo_t* cr, int colour, double cx, double cy, double s) {
  switch (colour) {
    case 0: CirclePath(cr, cx, cy, 0.19 * s); break;
    case 1:
      cairo_move_to(cr, cx, cy - 0.23 * s);
      cairo_line_to(cr, cx + 0.2 * s, cy);
      cairo_line_to(cr, cx, cy + 0.23 * s);
      cairo_line_to(cr, cx - 0.2 * s, cy);
      cairo_close_path(cr);
      break;
    case 2: StarPath(cr, cx, cy + 0.01 * s, 0.25 * s, 0.11 * s, 5, 0); break;
    case 4:
      cairo_move_to(cr, cx, cy - 0.21 * s);
      cairo_line_to(cr, cx + 0.22 * s, cy + 0.17 * s);
      cairo_line_to(cr, cx - 0.22 * s, cy + 0.17 * s);
      cairo_close_path(cr);
      break;
    case 5: StarPath(cr, cx, cy, 0.27 * s, 0.07 * s, 4, 0); break;
    default: break;
  }
}

void StoneFace(cairo_t* cr, double x, double y, double s) {
  // Speckles and a crack: dull, rough and clearly not a playing colour.
  Rng rng(77);
  for (int i = 0; i < 22; ++i) {
    const double px = x + rng.Range(0.16, 0.84) * s, py = y + rng.Range(0.16, 0.84) * s;
    const double r = rng.Range(0.015, 0.04) * s;
    SetColour(cr, rng.Next() % 2 ? Hex(0x6d6962) : Hex(0xaeaaa2));
    CirclePath(cr, px, py, r);
    cairo_fill(cr);
  }
  cairo_set_line_width(cr, 0.035 * s);
  cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
  SetColour(cr, Hex(0x55514b));
  cairo_move_to(cr, x + 0.22 * s, y + 0.3 * s);
  cairo_line_to(cr, x + 0.4 * s, y + 0.42 * s);
  cairo_line_to(cr, x + 0.36 * s, y + 0.58 * s);
  cairo_line_to(cr, x + 0.55 * s, y + 0.72 * s);
  // A second subpath branches off at the crack's first bend, and the one stroke below paints both.
  cairo_move_to(cr, x + 0.4 * s, y + 0.42 * s);
  cairo_line_to(cr, x + 0.62 * s, y + 0.36 * s);
  cairo_stroke(cr);
}

}  // namespace

Rgb BlockColour(int colour) {
  switch (colour) {
    case 0: return Hex(0xe8403a);  // red, circle
    case 1: return Hex(0x2f7de1);  // blue, diamond
    case 2: return Hex(0xf7c21b);  // yellow, star
    case 3: return Hex(0x8a867e);  // junk stone
    case 4: return Hex(0x1fae7a);  // green, triangle
    default: return Hex(0xd070e0);  // sweep, rainbow
  }
}

void DrawBlock(cairo_t* cr, double x, double y, double s, int colour, bool lit) {
  const Rgb base = BlockColour(colour);
  const bool stone = colour == 3;
  const bool sweep = colour == 5;
  const double r = 0.16 * s;
  cairo_save(cr);

  // The half-pixel inset leaves room for the body's smoothed edge within the block's square.
  RoundedRect(cr, x + 0.5, y + 0.5, s - 1, s - 1, r);
  cairo_pattern_t* body = cairo_pattern_create_linear(x, y, x + s, y + s);
  if (sweep) {
    // Seven stops step the hue by 50 degrees from 0 to 300. Stopping short of 360 keeps the two
    // corners from being the same red.
    for (int i = 0; i <= 6; ++i) AddStop(body, i / 6.0, Hsv(i * 50.0, 0.55, 1.0));
  } else {
    // A stone gets less highlight and less shadow than a playing colour, so it looks flatter.
    AddShades(body, base, stone ? 0.15 : 0.4, 0.5, stone ? 0.7 : 0.62);
  }
  cairo_set_source(cr, body);
  // The path must survive the fill because cairo_clip uses it next. A plain cairo_fill would leave
  // an empty clip, and nothing drawn inside the block would show.
  cairo_fill_preserve(cr);
  cairo_pattern_destroy(body);
  cairo_save(cr);  // the face and the emblem stay within the body
  cairo_clip(cr);

  // The raised face, lit from the top left.
  const double in = 0.13 * s;
  // At s = 50 the inset is 6.5, which leaves a face 37 wide with a corner radius of 4.8.
  RoundedRect(cr, x + in, y + in, s - 2 * in, s - 2 * in, r * 0.6);
  if (sweep) {
    // This gradient runs across the body's diagonal and starts at another hue, so the face stands
    // out from the body behind it.
    cairo_pattern_t* face = cairo_pattern_create_linear(x + s, y, x, y + s);
    for (int i = 0; i <= 4; ++i) AddStop(face, i / 4.0, Hsv(40 + i * 70.0, 0.35, 1.0));
    cairo_set_source(cr, face);
    cairo_fill(cr);
    cairo_pattern_destroy(face);
  } else {
    SetVertical(cr, y + in, y + s - in, Mix(base, kWhite, stone ? 0.05 : 0.18), Scale(base, 0.9));
    cairo_fill(cr);
  }

  if (stone) {
    StoneFace(cr, x, y, s);
  } else {
    const double cx = x + s / 2, cy = y + s / 2 + 0.02 * s;
    // The first copy is the shadow, shifted right and down by 1.5 and 1.75 at s = 50. The second
    // is drawn over it at the true centre.
    Emblem(cr, colour, cx + 0.03 * s, cy + 0.035 * s, s);
    SetColour(cr, sweep ? Hex(0xb0508a) : Scale(base, 0.5), 0.8);
    cairo_fill(cr);
    Emblem(cr, colour, cx, cy, s);
    SetColour(cr, sweep ? kWhite : Mix(base, kWhite, 0.85));
    cairo_fill_preserve(cr);
    if (sweep) {
      SetColour(cr, palette::kGold);
      cairo_set_line_width(cr, 0.03 * s);
      cairo_stroke(cr);
    }
    // Apart from the sweep, which strokes its path away, the emblem's path is still current here.
    // Without this it would join the gloss ellipse and be filled again.
    cairo_new_path(cr);
    // Gloss on the upper half.
    EllipsePath(cr, x + 0.42 * s, y + 0.24 * s, 0.3 * s, 0.1 * s);
    SetColour(cr, kWhite, sweep ? 0.55 : 0.38);
    cairo_fill(cr);
  }

  if (lit) {
    RoundedRect(cr, x, y, s, s, r);
    SetColour(cr, kWhite, 0.45);
    cairo_fill(cr);
  }
  // Ends the inner save and so drops the clip to the body, which would otherwise cut into the rim.
  cairo_restore(cr);

  // The rim: a darker edge, a white one when lit.
  cairo_set_line_width(cr, lit ? 0.07 * s : 0.045 * s);
  // A stroke straddles its path, so the path moves in by half the line width plus the body's 0.5.
  // At s = 50 the plain rim is 2.25 wide with e = 1.625, and the lit one is 3.5 wide with e =
  // 2.25. Both outer edges lie 0.5 inside the square.
  const double e = cairo_get_line_width(cr) / 2 + 0.5;
  RoundedRect(cr, x + e, y + e, s - 2 * e, s - 2 * e, r - e / 2);
  SetColour(cr, lit ? kWhite : (sweep ? Hex(0xe0a020) : Scale(base, 0.45)));
  cairo_stroke(cr);
  cairo_restore(cr);
}

void DrawMascot(cairo_t* cr, double cx, double bottom, double h, const MascotPose& pose) {
  const Rgb plum = palette::kPlum;
  const Rgb deep = Scale(plum, 0.62);
  const Rgb ink = palette::kInk;
  cairo_save(cr);
  cairo_translate(cr, cx, bottom);
  // From here y = 0 is the ground and up is negative. Dividing by 100 + legs keeps the total at h:
  // with h = 200 and legs = 25 the scale is 1.6, so longer legs make the body smaller.
  cairo_scale(cr, h / (100.0 + pose.legs), h / (100.0 + pose.legs));
  cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
  cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);

  // Legs and feet; in the walk cycle the feet swing and lift in turn.
  for (int side = -1; side <= 1; side += 2) {
    double fx = side * 12, fy = -5;
    if (pose.legPhase >= 0) {
      // Half a turn separates the two feet. At phase 0 the left foot is at its highest, y = -14,
      // while the right one rests at -5. The max below keeps a foot on the ground for the other
      // half of its cycle.
      const double a = 2 * M_PI * pose.legPhase + (side > 0 ? M_PI : 0);
      fx = side * 5 + 16 * std::sin(a);
      fy = -5 - std::max(0.0, std::cos(a)) * 9;
    }
    // The hip follows the body's offset but the foot does not, so bobbing bends the figure without
    // lifting it off the ground.
    cairo_move_to(cr, side * 9, -22 + pose.bob - pose.legs);
    cairo_line_to(cr, fx, fy);
    InkStroke(cr, 6, deep, 10);
    EllipsePath(cr, fx + side * 2, fy, 10, 5.5);
    FillInked(cr, deep, 2.2);
  }

  // Moves the origin for all that follows. It has to come after the legs, which add the same
  // offset to the hip alone.
  cairo_translate(cr, 0, pose.bob - pose.legs);
  // Arms behind the body, hands out in front.
  for (int side = -1; side <= 1; side += 2) {
    const double a = Rad(side < 0 ? pose.armLeft : pose.armRight);
    const double sx = side * 30, sy = -54;
    // Side mirrors the horizontal reach, and the sine is subtracted because y grows downward. At
    // 90 degrees either hand is 16 units straight above its shoulder.
    const double hx = sx + side * 16 * std::cos(a), hy = sy - 16 * std::sin(a);
    cairo_move_to(cr, sx, sy);
    cairo_line_to(cr, hx, hy);
    InkStroke(cr, 7, deep, 11);
    CirclePath(cr, hx, hy, 5.5);
    FillInked(cr, Mix(plum, kWhite, 0.35), 2);
  }

  // The plum: round, a little fuller below, a cleft at the top.
  cairo_move_to(cr, 0, -84);
  // The four curves mirror each other about x = 0, so a change to a control point on one side
  // needs its twin. Both halves rise above the shared point at -84, which forms the cleft.
  cairo_curve_to(cr, 14, -92, 38, -82, 37, -54);
  cairo_curve_to(cr, 36, -30, 20, -18, 0, -18);
  cairo_curve_to(cr, -20, -18, -36, -30, -37, -54);
  cairo_curve_to(cr, -38, -82, -14, -92, 0, -84);
  cairo_close_path(cr);
  // The small inner circle sits up and to the left of the large one, which puts the highlight on
  // that side.
  cairo_pattern_t* g = cairo_pattern_create_radial(-13, -66, 3, -4, -54, 42);
  AddShades(g, plum, 0.55, 0.45, 0.6);
  cairo_set_source(cr, g);
  cairo_fill_preserve(cr);
  cairo_pattern_destroy(g);
  SetColour(cr, ink);
  cairo_set_line_width(cr, 2.6);
  cairo_stroke(cr);
  cairo_move_to(cr, 0, -83);
  cairo_curve_to(cr, 4, -76, 5, -70, 3, -64);
  SetColour(cr, deep, 0.7);
  cairo_set_line_width(cr, 2);
  cairo_stroke(cr);
  EllipsePath(cr, -17, -70, 7, 4.5);
  SetColour(cr, kWhite, 0.45);
  cairo_fill(cr);

  // Stem and leaf.
  cairo_move_to(cr, 0, -85);
  // The stem ends at -98, and its round cap of radius 2 brings the top to -100, the height that
  // the scale above counts on.
  cairo_curve_to(cr, 0, -90, 2, -95, 5, -98);
  SetColour(cr, Hex(0x6b4424));
  cairo_set_line_width(cr, 4);
  cairo_stroke(cr);
  cairo_save(cr);
  // The leaf is drawn about its own centre and then tilted. The save and restore around it keep
  // the tilt from reaching the face.
  cairo_translate(cr, 14, -93);
  cairo_rotate(cr, Rad(-20));
  cairo_move_to(cr, -10, 0);
  cairo_curve_to(cr, -4, -7, 6, -7, 11, 0);
  cairo_curve_to(cr, 6, 6, -4, 6, -10, 0);
  cairo_close_path(cr);
  SetColour(cr, Hex(0x5cc25a));
  cairo_fill_preserve(cr);
  SetColour(cr, Hex(0x2f7a34));
  cairo_set_line_width(cr, 1.8);
  cairo_stroke(cr);
  cairo_move_to(cr, -7, 0);
  cairo_line_to(cr, 8, 0);
  cairo_set_line_width(cr, 1.2);
  cairo_stroke(cr);
  cairo_restore(cr);

  // Face.
  for (int side = -1; side <= 1; side += 2) {
    const double ex = side * 11, ey = -57;
    if (pose.happyEyes) {
      // Cairo's angles turn clockwise on screen here, so 200 to 340 passes over the top and draws
      // an arch.
      cairo_arc(cr, ex, ey + 2, 5.5, Rad(200), Rad(340));
      SetColour(cr, ink);
      cairo_set_line_width(cr, 3);
      cairo_stroke(cr);
    } else {
      EllipsePath(cr, ex, ey, 7, 9);
      FillInked(cr, kWhite, 1.6);
      // The pupil's shift is not multiplied by side, so both eyes look the same way.
      CirclePath(cr, ex + 1, ey + 1.5, 4.3);
      SetColour(cr, Hex(0x1e1838));
      cairo_fill(cr);
      CirclePath(cr, ex - 0.6, ey - 0.8, 1.6);
      SetColour(cr, kWhite);
      cairo_fill(cr);
    }
    EllipsePath(cr, side * 23, -44, 5.5, 3.2);
    SetColour(cr, Hex(0xff8fb8), 0.75);
    cairo_fill(cr);
  }
  cairo_move_to(cr, -7, -44);
  cairo_curve_to(cr, -4, -36, 4, -36, 7, -44);
  // Closing the path draws the straight upper lip between the two corners.
  cairo_close_path(cr);
  FillInked(cr, Hex(0x9a2440), 2);
  cairo_restore(cr);
}

void DrawPill(cairo_t* cr, double x, double y, double w, double h, double r, Rgb colour) {
  cairo_save(cr);
  RoundedRect(cr, x, y, w, h, r);
  SetColour(cr, palette::kInk);
  cairo_fill(cr);
  // The inset lets 2 units of the ink shape beneath show as the border, and the radius shrinks by
  // the same amount to keep the corners even.
  RoundedRect(cr, x + 2, y + 2, w - 4, h - 4, r - 2);
  cairo_pattern_t* p = cairo_pattern_create_linear(0, y, 0, y + h);
  AddShades(p, colour, 0.45, 0.5, 0.7);
  cairo_set_source(cr, p);
  cairo_fill(cr);
  cairo_pattern_destroy(p);
  RoundedRect(cr, x + 4, y + 3, w - 8, (h - 6) * 0.45, r - 4);
  SetColour(cr, kWhite, 0.3);
  cairo_fill(cr);
  cairo_restore(cr);
}

void DrawCard(cairo_t* cr, double x, double y, double w, double h, double r) {
  cairo_save(cr);
  // Half of the 2-unit outline falls outside the path, so the inset of 1 puts its outer edge on
  // the given rectangle.
  RoundedRect(cr, x + 1, y + 1, w - 2, h - 2, r);
  FillInked(cr, palette::kPaper, 2);
  cairo_restore(cr);
}

void AddShades(cairo_pattern_t* p, Rgb colour, double light, double middle, double dark) {
  AddStop(p, 0, Mix(colour, kWhite, light));
  AddStop(p, middle, colour);
  AddStop(p, 1, Scale(colour, dark));
}

void FillInked(cairo_t* cr, Rgb colour, double inkWidth) {
  SetColour(cr, colour);
  cairo_fill_preserve(cr);
  SetColour(cr, palette::kInk);
  cairo_set_line_width(cr, inkWidth);
  // Uses up the path, so the next shape starts clean. The stroke's inner half covers the edge of
  // the fill.
  cairo_stroke(cr);
}

void InkStroke(cairo_t* cr, double width, Rgb colour, double inkWidth) {
  SetColour(cr, palette::kInk);
  cairo_set_line_width(cr, inkWidth);
  // The colour goes over the ink along the same path, so inkWidth must exceed width for an edge to
  // show. Widths of 6 and 10 leave 2 units on each side.
  cairo_stroke_preserve(cr);
  SetColour(cr, colour);
  cairo_set_line_width(cr, width);
  cairo_stroke(cr);
}

TextStyle LabelStyle(double size) {
  TextStyle st;
  st.size = size;
  st.top = kWhite;
  st.bottom = Hex(0xfff0b8);
  // Small text keeps a readable outline: size 10 would give 1.7 and is raised to 2.5, while size
  // 30 gets 5.1.
  st.outline = std::max(2.5, size * 0.17);
  st.outlineColour = palette::kInk;
  return st;
}
