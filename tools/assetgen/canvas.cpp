/*
 * Draws shapes and text through Cairo and turns the finished surfaces into Images. The colour and
 * path helpers work on whatever context they are given. Text goes through UseFont, which sets
 * face, size and hinting from a TextStyle, so measuring and drawing agree. Font faces load on
 * first use into file-wide globals and stay there until ReleaseFonts, which must run after the
 * last Canvas is gone. A Canvas owns its surface and context, and Keyed and Opaque share one pixel
 * loop, differing in how they treat alpha.
 */
#include "canvas.h"

#include <cairo-ft.h>
#include <ft2build.h>
#include FT_FREETYPE_H

#include <algorithm>
#include <cmath>
#include <stdexcept>

Rgb Hex(uint32_t v) {
  return {((v >> 16) & 0xff) / 255.0, ((v >> 8) & 0xff) / 255.0, (v & 0xff) / 255.0};
}

Rgb Mix(Rgb a, Rgb b, double t) {
  return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t};
}

Rgb Scale(Rgb c, double k) {
  return {std::clamp(c.r * k, 0.0, 1.0), std::clamp(c.g * k, 0.0, 1.0), std::clamp(c.b * k, 0.0, 1.0)};
}

// Wraps the hue into 0..360 and splits it into six sectors; the second fmod brings negative hues
// back in range. Hue -30 becomes 330, then 5.5, so sector 5 with f 0.5, which gives a red with
// half-strength blue at full s and v.
Rgb Hsv(double h, double s, double v) {
  h = std::fmod(std::fmod(h, 360.0) + 360.0, 360.0) / 60.0;
  const int i = static_cast<int>(h);
  const double f = h - i;
  const double p = v * (1 - s), q = v * (1 - s * f), t = v * (1 - s * (1 - f));
  switch (i) {
    case 0: return {v, t, p};
    case 1: return {q, v, p};
    case 2: return {p, v, t};
    case 3: return {p, q, v};
    case 4: return {t, p, v};
    default: return {v, p, q};
  }
}

void SetColour(cairo_t* cr, Rgb c, double alpha) { cairo_set_source_rgba(cr, c.r, c.g, c.b, alpha); }

void AddStop(cairo_pattern_t* p, double offset, Rgb c, double alpha) {
  cairo_pattern_add_color_stop_rgba(p, offset, c.r, c.g, c.b, alpha);
}

void SetVertical(cairo_t* cr, double y0, double y1, Rgb top, Rgb bottom) {
  cairo_pattern_t* p = cairo_pattern_create_linear(0, y0, 0, y1);
  AddStop(p, 0, top);
  AddStop(p, 1, bottom);
  cairo_set_source(cr, p);
  // The context holds its own reference to the pattern, so ours can be dropped at once.
  cairo_pattern_destroy(p);
}

void RoundedRect(cairo_t* cr, double x, double y, double w, double h, double r) {
  // The radius is limited to half the shorter side, so a 20 by 10 box asked for r 8 gets 5 and the
  // corner arcs can't overlap.
  r = std::min({r, w / 2, h / 2});
  cairo_new_sub_path(cr);
  cairo_arc(cr, x + w - r, y + r, r, -M_PI / 2, 0);
  cairo_arc(cr, x + w - r, y + h - r, r, 0, M_PI / 2);
  cairo_arc(cr, x + r, y + h - r, r, M_PI / 2, M_PI);
  cairo_arc(cr, x + r, y + r, r, M_PI, 1.5 * M_PI);
  cairo_close_path(cr);
}

void StarPath(cairo_t* cr, double cx, double cy, double outer, double inner, int points, double turn) {
  cairo_new_sub_path(cr);
  for (int i = 0; i < points * 2; ++i) {
    // Tips and notches alternate, 180 / points degrees apart. With y pointing down, -90 puts the
    // first tip straight up when turn is 0.
    const double a = (turn - 90 + i * 180.0 / points) * M_PI / 180;
    const double r = (i % 2 == 0) ? outer : inner;
    cairo_line_to(cr, cx + r * std::cos(a), cy + r * std::sin(a));
  }
  cairo_close_path(cr);
}

void CirclePath(cairo_t* cr, double cx, double cy, double r) {
  cairo_new_sub_path(cr);
  cairo_arc(cr, cx, cy, r, 0, 2 * M_PI);
  cairo_close_path(cr);
}

void EllipsePath(cairo_t* cr, double cx, double cy, double rx, double ry) {
  // Scaling applies while the path is built and is undone before any stroke, so the line width
  // stays even. The path survives cairo_restore, as it isn't part of the saved state.
  cairo_save(cr);
  cairo_translate(cr, cx, cy);
  cairo_scale(cr, rx, ry);
  cairo_new_sub_path(cr);
  cairo_arc(cr, 0, 0, 1, 0, 2 * M_PI);
  cairo_close_path(cr);
  cairo_restore(cr);
}

namespace {

// Fonts are read from their files, not looked up, so every machine with the
// DejaVu package draws the same glyphs.
const char* FontFile(Font f) {
  switch (f) {
    case Font::Sans: return "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";
    case Font::SansBold: return "/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf";
    case Font::Serif: return "/usr/share/fonts/truetype/dejavu/DejaVuSerif.ttf";
    case Font::SerifBold: return "/usr/share/fonts/truetype/dejavu/DejaVuSerif-Bold.ttf";
  }
  return "";
}

FT_Library gFreeType = nullptr;
// Indexed by the value of Font, so a new font needs a larger array as well as a case in FontFile.
cairo_font_face_t* gFaces[4] = {};
const cairo_user_data_key_t kFaceKey{};

void DoneFace(void* face) { FT_Done_Face(static_cast<FT_Face>(face)); }

cairo_font_face_t* FaceFor(Font f) {
  const int i = static_cast<int>(f);
  if (gFaces[i] != nullptr) return gFaces[i];
  if (gFreeType == nullptr && FT_Init_FreeType(&gFreeType) != 0) throw std::runtime_error("FreeType");
  FT_Face face = nullptr;
  if (FT_New_Face(gFreeType, FontFile(f), 0, &face) != 0) {
    throw std::runtime_error(std::string("missing font ") + FontFile(f) + " (package fonts-dejavu-core)");
  }
  cairo_font_face_t* cf = cairo_ft_font_face_create_for_ft_face(face, 0);
  // Cairo doesn't take over the FT_Face, so it is tied to the Cairo face as user data and DoneFace
  // frees it when the last reference to that face goes.
  cairo_font_face_set_user_data(cf, &kFaceKey, face, DoneFace);
  gFaces[i] = cf;
  return cf;
}

void UseFont(cairo_t* cr, const TextStyle& st) {
  cairo_set_font_face(cr, FaceFor(st.font));
  cairo_matrix_t m;
  cairo_matrix_init_scale(&m, st.size * st.xScale, st.size);
  cairo_set_font_matrix(cr, &m);
  cairo_font_options_t* o = cairo_font_options_create();
  // Without hinting, outlines and advances aren't snapped to whole pixels, so the width follows
  // the size smoothly.
  cairo_font_options_set_hint_style(o, CAIRO_HINT_STYLE_NONE);
  cairo_font_options_set_hint_metrics(o, CAIRO_HINT_METRICS_OFF);
  cairo_font_options_set_antialias(o, CAIRO_ANTIALIAS_GRAY);
  cairo_set_font_options(cr, o);
  cairo_font_options_destroy(o);
}

// How far the decoration reaches past the ink: half a stroke lies outside the letter edge. Outline
// 4, outer outline 6 and shadow 2 give 3 + 2 = 5.
double Margin(const TextStyle& st) { return std::max(st.outline, st.outerOutline) / 2 + st.shadow; }

}  // namespace

void ReleaseFonts() {
  for (auto& f : gFaces) {
    if (f != nullptr) cairo_font_face_destroy(f);
    f = nullptr;
  }
  // Cairo's own caches may still refer to the faces. Clearing them here lets DoneFace run before
  // FT_Done_FreeType, which would free the faces itself.
  cairo_debug_reset_static_data();
  if (gFreeType != nullptr) FT_Done_FreeType(gFreeType);
  gFreeType = nullptr;
}

double TextWidth(cairo_t* cr, const TextStyle& st, const std::string& text) {
  cairo_save(cr);
  UseFont(cr, st);
  cairo_text_extents_t e;
  cairo_text_extents(cr, text.c_str(), &e);
  cairo_restore(cr);
  return e.width;
}

double FitSize(cairo_t* cr, TextStyle st, const std::string& text, double maxWidth) {
  for (int i = 0; i < 200; ++i) {
    if (TextWidth(cr, st, text) + 2 * Margin(st) <= maxWidth) return st.size;
    // Outline and shadow keep their width while the letters shrink by 3% a step. If they alone
    // exceed maxWidth, the loop ends after 200 steps with about 0.2% of the starting size.
    st.size *= 0.97;
  }
  return st.size;
}

void DrawText(cairo_t* cr, const TextStyle& st, const std::string& text, double x, double cy, Align align) {
  cairo_save(cr);
  UseFont(cr, st);
  cairo_text_extents_t e;
  cairo_text_extents(cr, text.c_str(), &e);
  cairo_text_extents_t cap;
  // Height is taken from a capital H, not from the text, so strings with and without descenders
  // share one baseline for the same cy.
  cairo_text_extents(cr, "H", &cap);
  double left = x;
  if (align == Align::Centre) left = x - e.width / 2;
  if (align == Align::Right) left = x - e.width;
  // Ink seldom starts exactly at the glyph origin; taking off the bearing puts the ink itself at
  // left.
  const double ox = left - e.x_bearing;
  const double oy = cy - cap.y_bearing / 2;  // y_bearing is minus the cap height
  cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
  cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
  if (st.shadow > 0) {
    cairo_new_path(cr);
    cairo_move_to(cr, ox + st.shadow, oy + st.shadow);
    cairo_text_path(cr, text.c_str());
    SetColour(cr, st.shadowColour);
    if (st.outline > 0) {
      cairo_set_line_width(cr, std::max(st.outline, st.outerOutline));
      cairo_stroke_preserve(cr);
    }
    cairo_fill(cr);
  }
  cairo_new_path(cr);
  cairo_move_to(cr, ox, oy);
  cairo_text_path(cr, text.c_str());
  // Strokes go from wide to narrow and the fill comes last, each layer covering the middle of the
  // one below. The preserve calls keep the path for the next layer.
  if (st.outerOutline > 0) {
    SetColour(cr, st.outerColour);
    cairo_set_line_width(cr, st.outerOutline);
    cairo_stroke_preserve(cr);
  }
  if (st.outline > 0) {
    SetColour(cr, st.outlineColour);
    cairo_set_line_width(cr, st.outline);
    cairo_stroke_preserve(cr);
  }
  SetVertical(cr, oy + cap.y_bearing, oy, st.top, st.bottom);
  cairo_fill(cr);
  cairo_restore(cr);
}

Canvas::Canvas(int w, int h)
    : w_(w), h_(h), surface_(cairo_image_surface_create(CAIRO_FORMAT_ARGB32, w, h)), cr_(cairo_create(surface_)) {
  cairo_set_antialias(cr_, CAIRO_ANTIALIAS_GOOD);
}

Canvas::~Canvas() {
  // The context goes before the surface it draws on.
  cairo_destroy(cr_);
  cairo_surface_destroy(surface_);
}

namespace {

template <typename F>
Image Convert(cairo_surface_t* s, int w, int h, F pixel) {
  // Pending drawing must reach memory before the bytes are read.
  cairo_surface_flush(s);
  const unsigned char* data = cairo_image_surface_get_data(s);
  const int stride = cairo_image_surface_get_stride(s);
  Image img(w, h);
  for (int y = 0; y < h; ++y) {
    const auto* row = reinterpret_cast<const uint32_t*>(data + static_cast<ptrdiff_t>(y) * stride);
    for (int x = 0; x < w; ++x) {
      // ARGB32 is one native-endian word with alpha on top, and its colours are already multiplied
      // by alpha.
      const uint32_t v = row[x];
      const int a = static_cast<int>(v >> 24);
      const int c[3] = {static_cast<int>((v >> 16) & 0xff), static_cast<int>((v >> 8) & 0xff),
                        static_cast<int>(v & 0xff)};
      uint8_t* out = img.At(x, y);
      pixel(a, c, out);
      if (out[0] == 0 && out[1] == 0 && out[2] == 0 && a >= 128) out[0] = out[1] = out[2] = kNearBlack;
    }
  }
  return img;
}

}  // namespace

Image Canvas::Keyed() const {
  return Convert(surface_, w_, h_, [](int a, const int* c, uint8_t* out) {
    if (a < 128) {
      out[0] = out[1] = out[2] = 0;
      return;
    }
    // Divides the alpha back out, rounding to nearest: c 100 at a 200 gives 25600 / 200 = 128.
    // Here a is at least 128, so the division can't be by zero.
    for (int i = 0; i < 3; ++i) out[i] = static_cast<uint8_t>(std::min(255, (c[i] * 255 + a / 2) / a));
  });
}

Image Canvas::Opaque(Rgb base) const {
  const int b[3] = {static_cast<int>(std::lround(base.r * 255)), static_cast<int>(std::lround(base.g * 255)),
                    static_cast<int>(std::lround(base.b * 255))};
  return Convert(surface_, w_, h_, [&b](int a, const int* c, uint8_t* out) {
    // Adds the share of base that shows through: c 64 at a 128 over b 100 gives 64 + 50 = 114.
    for (int i = 0; i < 3; ++i) out[i] = static_cast<uint8_t>(c[i] + (b[i] * (255 - a) + 127) / 255);
    // Convert lifts black just where a is 128 or more; this covers the fainter pixels, which also
    // belong to the picture here.
    if (out[0] == 0 && out[1] == 0 && out[2] == 0) out[0] = out[1] = out[2] = kNearBlack;
  });
}
