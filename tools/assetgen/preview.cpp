/*
 * Turns the finished pictures into PNGs for the eye: one labelled sheet a picture, one sheet of
 * all of them, and six mock screens. WritePreviews first indexes the pictures by name, then builds
 * each mock screen in a Screen of its own, backdrop first and sprites over it, and saves it.
 * Pointers into the caller's list are used throughout, so that list must stay unchanged during the
 * call.
 */
#include "preview.h"

#include <cairo.h>

#include <map>
#include <stdexcept>

#include "canvas.h"

namespace {

// Holds the picture index by reference, so the map must outlive it. Each draw lands on top of the
// earlier ones, so call order is depth order.
class Screen {
 public:
  explicit Screen(const std::map<std::string, const Image*>& pics) : pics_(pics), c_(640, 480) {
    cairo_set_source_rgb(c_.cr(), 0, 0, 0);
    cairo_paint(c_.cr());
  }
  // Draws the w × h part at (sx, sy) of a picture at (x, y), black skipped,
  // at the given opacity.
  void Sprite(const char* name, int x, int y, int sx, int sy, int w, int h, int opacity = 255) {
    cairo_t* cr = c_.cr();
    cairo_surface_t* s = ToSurface(Get(name), true);
    cairo_save(cr);
    cairo_rectangle(cr, x, y, w, h);
    cairo_clip(cr);
    // Shifts the whole picture so that its (sx, sy) lands on (x, y), while the clip lets only the
    // w by h part through. The second menu row asks for sy 30 at y 110, so the picture is placed
    // at y 80 and shows from 110 to 140.
    cairo_set_source_surface(cr, s, x - sx, y - sy);
    cairo_paint_with_alpha(cr, opacity / 255.0);
    // Drops the clip too; without this, later sprites would be confined to this rectangle.
    cairo_restore(cr);
    cairo_surface_destroy(s);
  }
  void Whole(const char* name, int x, int y, int opacity = 255) {
    const Image& img = Get(name);
    Sprite(name, x, y, 0, 0, img.w, img.h, opacity);
  }
  // Draws a picture unkeyed at the origin, so its black pixels stay black instead of letting the
  // canvas through.
  void Backdrop(const char* name) {
    cairo_surface_t* s = ToSurface(Get(name), false);
    cairo_set_source_surface(c_.cr(), s, 0, 0);
    cairo_paint(c_.cr());
    cairo_surface_destroy(s);
  }
  void Save(const std::string& path) { WritePng(path, c_.Opaque(Rgb{})); }

 private:
  const Image& Get(const char* name) {
    auto it = pics_.find(name);
    if (it == pics_.end()) throw std::runtime_error(std::string("no picture ") + name);
    return *it->second;
  }
  const std::map<std::string, const Image*>& pics_;
  Canvas c_;
};

// Full-screen pictures at half size, small ones doubled, the rest as they are.
double SheetScale(const Image& img) {
  if (img.w >= 640) return 0.5;
  return img.w <= 330 && img.h <= 330 ? 2.0 : 1.0;
}

// Messages are cut out in cells of 82 by 45, so (164, 45) picks the third column of the second row
// and (0, 180) the first column of the fifth. The bubble goes first because the message is drawn
// over it.
void MascotSays(Screen& s, int srcX, int srcY) {
  s.Whole("G-15.gd", 440, 320);
  s.Sprite("G-15B.gd", 456, 336, srcX, srcY, 82, 45);
  s.Whole("G-16.gd", 530, 393);
}

// Places the pictures in rows first, since the canvas height is known only after the last row, and
// then draws them.
void ContactSheet(const std::vector<const Picture*>& pictures, const std::string& path, int width) {
  const int gap = 14, labelH = 16;
  struct Place {
    const Picture* p;
    int x, y;
    double k;
  };
  std::vector<Place> places;
  int x = gap, y = gap, rowH = 0;
  for (const Picture* pp : pictures) {
    const Picture& p = *pp;
    const double k = SheetScale(p.image);
    const int w = static_cast<int>(p.image.w * k), h = static_cast<int>(p.image.h * k);
    // Wraps when the picture would cross the right margin. The x > gap test keeps a picture wider
    // than the sheet from leaving an empty row before it.
    if (x + w > width - gap && x > gap) {
      x = gap;
      y += rowH + gap + labelH;
      rowH = 0;
    }
    places.push_back({&p, x, y + labelH, k});
    x += std::max(w, 120) + gap;
    rowH = std::max(rowH, h);
  }
  const int height = y + rowH + labelH + gap;
  Canvas c(width, height);
  cairo_t* cr = c.cr();
  cairo_set_source_rgb(cr, 0.16, 0.16, 0.2);
  cairo_paint(cr);
  TextStyle label;
  label.font = Font::Sans;
  label.size = 12;
  for (const Place& pl : places) {
    const Image& img = pl.p->image;
    cairo_save(cr);
    cairo_translate(cr, pl.x, pl.y);
    cairo_scale(cr, pl.k, pl.k);
    // See-through parts show as a magenta check.
    for (int cy = 0; cy < img.h; cy += 8) {
      for (int cx = 0; cx < img.w; cx += 8) {
        cairo_rectangle(cr, cx, cy, std::min(8, img.w - cx), std::min(8, img.h - cy));
        if (((cx + cy) / 8) % 2) cairo_set_source_rgb(cr, 0.9, 0.2, 0.9); else cairo_set_source_rgb(cr, 0.6, 0.1, 0.6);
        cairo_fill(cr);
      }
    }
    cairo_surface_t* s = ToSurface(img, true);
    cairo_set_source_surface(cr, s, 0, 0);
    // Nearest keeps the pixels of doubled pictures crisp instead of blurred.
    cairo_pattern_set_filter(cairo_get_source(cr), CAIRO_FILTER_NEAREST);
    cairo_paint(cr);
    cairo_surface_destroy(s);
    cairo_restore(cr);
    DrawText(cr, label, pl.p->name + "  " + std::to_string(img.w) + "x" + std::to_string(img.h), pl.x,
             pl.y - 9, Align::Left);
  }
  WritePng(path, c.Opaque(Rgb{}));
}

}  // namespace

void WritePreviews(const std::vector<Picture>& pictures, const std::string& dir) {
  std::map<std::string, const Image*> pics;
  std::vector<const Picture*> all;
  for (const Picture& p : pictures) {
    pics[p.name] = &p.image;
    all.push_back(&p);
    // One sheet a picture too, for a closer look.
    ContactSheet({&p}, dir + "/one-" + p.name + ".png", std::max(200, static_cast<int>(p.image.w * SheetScale(p.image)) + 28));
  }
  ContactSheet(all, dir + "/contact.png", 1400);

  {
    Screen s(pics);
    s.Backdrop("T-01.gd");
    for (int i = 0; i < 4; ++i) s.Sprite("M-01.gd", 430, 80 + 30 * i, 0, 30 * i, 174, 30, i == 1 ? 255 : 55);
    s.Whole("G-11.gd", 30, 396);
    s.Sprite("G-12.gd", 140, 370, 0, 98, 154, 98);
    s.Save(dir + "/screen-title.png");
  }
  {
    Screen s(pics);
    s.Backdrop("BG-01.gd");
    s.Whole("G-01b.gd", 0, 0, 115);
    // Rows from the bottom; -1 is empty, row 1 lit as just before a clear.
    const int field[5][8] = {{0, 1, 2, 3, 4, 5, 1, 0},
                             {2, 2, 0, 1, 3, 0, 4, 1},
                             {1, 3, 4, 0, 2, -1, 2, 4},
                             {4, 0, -1, 2, 1, -1, -1, 0},
                             {-1, 1, -1, 4, -1, -1, -1, -1}};
    for (int r = 0; r < 5; ++r) {
      for (int col = 0; col < 8; ++col) {
        // Columns step right from x 10 and rows step up from y 419, so row 4 is at y 219. The
        // sheet holds the block kinds 50 pixels apart, with the lit ones a row below at sy 50.
        const int v = field[r][col];
        if (v >= 0) s.Sprite("B-00.gd", 10 + 50 * col, 419 - 50 * r, 50 * v, r == 1 ? 50 : 0, 50, 50);
      }
    }
    s.Sprite("B-00.gd", 160, 119, 0, 0, 50, 50);
    s.Sprite("B-00.gd", 210, 119, 100, 0, 50, 50);
    s.Sprite("B-00.gd", 160, 69, 50, 0, 50, 50);
    s.Sprite("B-00.gd", 210, 69, 150, 0, 50, 50);
    // The 120-pixel burst is centred on the 50-pixel cell at column 5, row 3: (120 - 50) / 2 gives
    // the 35 taken off both ways.
    s.Sprite("B-03.gd", 10 + 50 * 5 - 35, 269 - 35, 0, 360, 120, 120, 212);
    const int next[4] = {2, 4, 1, 0};
    for (int i = 0; i < 4; ++i) s.Sprite("B-00.gd", 450 + 50 * (i % 2), i < 2 ? 70 : 20, 50 * next[i], 0, 50, 50);
    const char* score = "01234567";
    for (int i = 0; i < 8; ++i) s.Sprite("G-02.gd", 440 + 22 * i, 150, 20 * (score[i] - '0'), 0, 20, 23);
    s.Whole("G-14.gd", 467, 191);
    s.Sprite("G-03.gd", 520, 190, 30 * 4, 0, 30, 35);
    s.Sprite("G-03.gd", 552, 190, 30 * 2, 0, 30, 35);
    MascotSays(s, 164, 45);
    s.Save(dir + "/screen-play.png");
  }
  {
    Screen s(pics);
    s.Backdrop("BG-05.gd");
    s.Whole("G-01b.gd", 0, 0, 115);
    for (int i = 0; i < 5; ++i) s.Sprite("G-08.gd", 93 + 47 * i, 195, 47 * i, 0, 47, 52);
    s.Whole("G-09.gd", 160, 56);
    s.Whole("G-10.gd", 164, 280);
    s.Whole("G-13.gd", 135, 330, 200);
    MascotSays(s, 0, 180);
    s.Save(dir + "/screen-intro.png");
  }
  {
    Screen s(pics);
    s.Backdrop("BG-03.gd");
    s.Whole("G-01b.gd", 0, 0, 115);
    s.Whole("B-04.gd", 150, 160, 200);
    s.Sprite("G-06.gd", 125, 200, 0, 0, 389, 46);
    s.Sprite("G-06.gd", 125, 260, 0, 46, 389, 46);
    s.Save(dir + "/screen-gameover.png");
  }
  {
    Screen s(pics);
    s.Backdrop("P-01.gd");
    const int ys[6] = {109, 147, 185, 223, 261, 296};
    const char* values[6] = {"00", "00001000", "01", "02", "03", "00"};
    for (int r = 0; r < 6; ++r) {
      const std::string v = values[r];
      for (size_t j = 0; j < v.size(); ++j) {
        // The third value starts 40 pixels further right, in the slot MakeRecordsScreen draws for
        // x 386.
        s.Sprite("P-02.gd", (r == 2 ? 386 : 346) + 20 * static_cast<int>(j), ys[r], 19 * (v[j] - '0'), 0, 19, 23);
      }
    }
    s.Save(dir + "/screen-records.png");
  }
  {
    Screen s(pics);
    s.Backdrop("E-01.gd");
    // The copies start at x -120, 130, 380 and 630, so the first begins beyond the left edge.
    for (int i = 0; i < 4; ++i) s.Whole("E-02.gd", -120 + 250 * i, 370);
    s.Whole("E-04.gd", 130, 100, 120);
    s.Whole("E-05.gd", 231, 120);
    s.Whole("E-06.gd", 410, 440);
    s.Sprite("E-03.gd", 381, 201, 300, 0, 150, 170);
    s.Save(dir + "/screen-ending.png");
  }
}
