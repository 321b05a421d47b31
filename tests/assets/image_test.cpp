// The pictures: their file forms, frame grids and see-through pixels.
#include <SDL2/SDL.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdio>
#include <memory>

#include "asset_files.h"
#include "platform/sdl/decode.h"

namespace {

// Checks the picture files from the outside: signature, decoded size and which pixels are pure
// black, the colour that counts as see-through. The table of sheets drives SheetTest and also
// tells Load, through SheetFor, whether a file needs its signature restored before decoding. Load
// hands back a Picture, which owns the decoded surface and answers pixel questions for the tests.
// Each test has to assert Loaded first, since the other Picture methods read the surface without a
// null check.
enum class Form { Masked, Png, Jpeg };

// The grid is in frames and the frame size in pixels, so B-00.gd with 50 by 50 frames in 6 columns
// and 2 rows must decode to 300 by 100.
struct Sheet {
  const char* name;
  Form form;
  int frameW, frameH, cols, rows;
};

// Every picture with the frame grid the game addresses.
const Sheet kSheets[] = {
    {"T-01.gd", Form::Masked, 640, 480, 1, 1},  {"M-01.gd", Form::Masked, 174, 30, 1, 4},
    {"G-11.gd", Form::Masked, 103, 84, 1, 1},   {"G-12.gd", Form::Masked, 154, 98, 3, 2},
    {"BG-01.gd", Form::Jpeg, 640, 480, 1, 1},   {"BG-02.gd", Form::Jpeg, 640, 480, 1, 1},
    {"BG-03.gd", Form::Jpeg, 640, 480, 1, 1},   {"BG-04.gd", Form::Jpeg, 640, 480, 1, 1},
    {"BG-05.gd", Form::Jpeg, 640, 480, 1, 1},   {"BG-06.gd", Form::Jpeg, 640, 480, 1, 1},
    {"G-01b.gd", Form::Png, 640, 480, 1, 1},    {"B-00.gd", Form::Masked, 50, 50, 6, 2},
    {"G-02.gd", Form::Masked, 20, 23, 10, 1},   {"G-03.gd", Form::Masked, 30, 35, 10, 1},
    {"G-15.gd", Form::Masked, 113, 84, 1, 1},   {"G-15B.gd", Form::Masked, 82, 45, 4, 5},
    {"G-16.gd", Form::Masked, 84, 87, 1, 1},    {"G-08.gd", Form::Masked, 47, 52, 5, 1},
    {"G-09.gd", Form::Masked, 97, 139, 1, 1},   {"G-10.gd", Form::Masked, 92, 27, 1, 1},
    {"G-13.gd", Form::Masked, 150, 47, 1, 1},   {"G-14.gd", Form::Masked, 47, 33, 1, 1},
    {"B-04.gd", Form::Masked, 120, 120, 1, 1},  {"G-06.gd", Form::Masked, 389, 46, 1, 2},
    {"B-03.gd", Form::Png, 120, 120, 1, 8},     {"P-01.gd", Form::Masked, 640, 480, 1, 1},
    {"P-02.gd", Form::Masked, 19, 23, 10, 1},   {"E-01.gd", Form::Jpeg, 640, 480, 1, 1},
    {"E-02.gd", Form::Png, 250, 50, 1, 1},      {"E-03.gd", Form::Masked, 150, 170, 6, 1},
    {"E-04.gd", Form::Masked, 153, 134, 1, 1},  {"E-05.gd", Form::Masked, 178, 110, 1, 1},
    {"E-06.gd", Form::Masked, 216, 25, 1, 1},
};

// Throws on an unknown name, so a picture used in a test but absent from the table fails that test
// instead of being decoded under a wrong form.
const Sheet& SheetFor(const std::string& name) {
  for (const Sheet& s : kSheets) {
    if (name == s.name) return s;
  }
  throw std::runtime_error("no sheet " + name);
}

// A surface has to go back through SDL_FreeSurface; the default deleter of unique_ptr would call
// delete on memory SDL allocated.
struct SurfaceFree {
  void operator()(SDL_Surface* s) const { SDL_FreeSurface(s); }
};

// Takes ownership of the surface and can be moved but not copied. A null surface is allowed and
// stands for a failed load.
class Picture {
 public:
  explicit Picture(SDL_Surface* s) : s_(s) {}
  bool Loaded() const { return s_ != nullptr; }
  int w() const { return s_->w; }
  int h() const { return s_->h; }
  // The pitch counts bytes, so the row is found through a byte pointer before it is read as 32-bit
  // pixels; the surface must have that pixel size. The mask drops the top byte, so alpha plays no
  // part in comparisons. Coordinates are not range-checked.
  uint32_t Rgb(int x, int y) const {
    const auto* row = reinterpret_cast<const uint32_t*>(static_cast<const uint8_t*>(s_->pixels) + y * s_->pitch);
    return row[x] & 0xFFFFFFu;
  }
  // Only exact black counts: 0x000001 is already opaque.
  bool SeeThrough(int x, int y) const { return Rgb(x, y) == 0; }
  // The rectangle excludes x0 + w and y0 + h, so the full width and height may be passed. Each
  // true result adds 1.
  int CountSeeThrough(int x0, int y0, int w, int h) const {
    int n = 0;
    for (int y = y0; y < y0 + h; ++y) {
      for (int x = x0; x < x0 + w; ++x) n += SeeThrough(x, y);
    }
    return n;
  }

 private:
  std::unique_ptr<SDL_Surface, SurfaceFree> s_;
};

// Decodes with the game's own decoder; a masked file is decoded from a copy
// whose signature is put back to "BM", as the game's loader does in place.
Picture Load(const std::string& name) {
  const std::string path = RunPath("GRP/" + name);
  if (SheetFor(name).form != Form::Masked) return Picture(DecodeImageFile(path.c_str()));
  std::vector<uint8_t> bytes = ReadBytes(path);
  // Guards the two writes below, and turns an absent file into a failed load.
  if (bytes.size() < 2) return Picture(nullptr);
  bytes[0] = 'B';
  bytes[1] = 'M';
  // The process id keeps test processes that run side by side from overwriting or removing each
  // other's copy.
  const std::string copy = ::testing::TempDir() + "asset_" + std::to_string(getpid()) + "_" + name;
  FILE* f = std::fopen(copy.c_str(), "wb");
  if (f == nullptr) return Picture(nullptr);
  std::fwrite(bytes.data(), 1, bytes.size(), f);
  std::fclose(f);
  // The decoder reads the copy by path, so it must run before the removal.
  Picture p(DecodeImageFile(copy.c_str()));
  std::remove(copy.c_str());
  return p;
}

class SheetTest : public ::testing::TestWithParam<Sheet> {};

TEST_P(SheetTest, HasItsFormAndExactlyItsFrameGrid) {
  const Sheet& s = GetParam();
  const std::vector<uint8_t> bytes = ReadBytes(RunPath(std::string("GRP/") + s.name));
  // Stopping here also keeps the signature reads below within the buffer.
  ASSERT_GT(bytes.size(), 64u) << s.name << " is missing or empty";
  switch (s.form) {
    case Form::Masked:
      // A masked file carries two 0x20 bytes in the place of "BM"; Load would overwrite them, so
      // they are checked on the raw bytes.
      EXPECT_EQ(bytes[0], 0x20);
      EXPECT_EQ(bytes[1], 0x20);
      break;
    case Form::Png:
      EXPECT_EQ(std::string(bytes.begin(), bytes.begin() + 8), "\x89PNG\r\n\x1a\n");
      break;
    case Form::Jpeg:
      EXPECT_TRUE(bytes[0] == 0xFF && bytes[1] == 0xD8 && bytes[2] == 0xFF);
      break;
  }
  const Picture p = Load(s.name);
  ASSERT_TRUE(p.Loaded()) << s.name << " does not decode";
  // Equality, not a minimum: G-12.gd must be exactly 3 × 154 = 462 wide and 2 × 98 = 196 high, or
  // frames cut by the grid would be off.
  EXPECT_EQ(p.w(), s.frameW * s.cols) << s.name;
  EXPECT_EQ(p.h(), s.frameH * s.rows) << s.name;
}

// GoogleTest accepts only letters, digits and underscores here, so "T-01.gd" becomes "T_01_gd".
// Names must stay distinct after the replacement.
INSTANTIATE_TEST_SUITE_P(Pictures, SheetTest, ::testing::ValuesIn(kSheets), [](const auto& info) {
  std::string n = info.param.name;
  for (char& c : n) {
    if (!isalnum(static_cast<unsigned char>(c))) c = '_';
  }
  return n;
});

// Backgrounds, fading layers included, and the band show black nowhere:
// a black pixel would let the picture below show through.
TEST(SeeThrough, OpaquePicturesHaveNoBlackPixel) {
  for (const char* name : {"T-01.gd", "P-01.gd", "BG-01.gd", "BG-02.gd", "BG-03.gd", "BG-04.gd", "BG-05.gd",
                           "BG-06.gd", "E-01.gd", "E-02.gd"}) {
    const Picture p = Load(name);
    ASSERT_TRUE(p.Loaded()) << name;
    EXPECT_EQ(p.CountSeeThrough(0, 0, p.w(), p.h()), 0) << name;
  }
}

TEST(SeeThrough, KnownPixels) {
  struct Case {
    const char* name;
    int x, y;
    bool seeThrough;
    const char* what;
  };
  // Coordinates are on the whole sheet, not within a frame: G-06.gd has two frames of height 46,
  // so y = 91 is the last row of the second one.
  const Case cases[] = {
      {"G-01b.gd", 235, 244, false, "the field's tint"},
      {"G-01b.gd", 5, 244, false, "the field's left rim"},
      {"G-01b.gd", 414, 244, false, "the field's right rim"},
      {"G-01b.gd", 235, 474, false, "the field's bottom rim"},
      {"G-01b.gd", 235, 14, false, "the field's top rim"},
      {"G-01b.gd", 500, 70, false, "behind the next piece"},
      {"G-01b.gd", 530, 160, false, "behind the score"},
      {"G-01b.gd", 530, 207, false, "behind the level"},
      {"G-01b.gd", 520, 430, true, "where the mascot rises"},
      {"G-01b.gd", 460, 340, true, "where the bubble shows"},
      {"G-01b.gd", 600, 280, true, "between the panels"},
      {"B-04.gd", 60, 60, true, "the ring's hole"},
      {"B-04.gd", 60, 4, false, "the ring"},
      {"B-04.gd", 0, 0, true, "outside the ring"},
      {"B-03.gd", 60, 60, false, "the burst's first flash"},
      {"G-15.gd", 0, 0, true, "the bubble's corner"},
      {"G-10.gd", 0, 0, true, "the prompt's corner"},
      {"G-10.gd", 10, 13, false, "the prompt"},
      {"G-13.gd", 0, 46, true, "the banner's corner"},
      {"G-13.gd", 75, 24, false, "the banner"},
      {"G-06.gd", 0, 0, true, "game over's corner"},
      {"G-06.gd", 194, 23, false, "game over"},
      {"G-06.gd", 0, 91, true, "level 99's corner"},
      {"G-06.gd", 194, 69, false, "level 99"},
      {"E-05.gd", 89, 55, false, "the end card"},
      {"E-06.gd", 0, 0, true, "the strip's corner"},
  };
  for (const Case& c : cases) {
    const Picture p = Load(c.name);
    ASSERT_TRUE(p.Loaded()) << c.name;
    EXPECT_EQ(p.SeeThrough(c.x, c.y), c.seeThrough) << c.name << " (" << c.x << ", " << c.y << "): " << c.what;
  }
}

// The field's frame tints exactly the 8 × 9 cells and its rim lies outside them.
TEST(SeeThrough, FieldFrameFitsTheField) {
  const Picture p = Load("G-01b.gd");
  ASSERT_TRUE(p.Loaded());
  // The reference pixel is the centre of cell 4,4: 10 + 50 × 4 + 25 = 235 and 419 - 50 × 4 + 25 =
  // 244.
  const uint32_t well = p.Rgb(235, 244);
  for (int c = 0; c < 8; ++c) {
    for (int r = 0; r < 9; ++r) {
      // Row 0 is the bottom one. The cells span x from 10 to 409 and y from 19 (row 8) to 468 (the
      // last line of row 0).
      const int x = 10 + 50 * c, y = 419 - 50 * r;
      EXPECT_EQ(p.Rgb(x + 25, y + 25), well) << "cell " << c << "," << r;
      // A second sample near the cell's lower left corner, since the centre alone would not notice
      // a tint that stops short of the edge.
      EXPECT_EQ(p.Rgb(x + 2, y + 48), well) << "cell " << c << "," << r;
    }
  }
  // These four pixels lie one step outside the cells, at the left, right, top and bottom.
  EXPECT_NE(p.Rgb(9, 244), well);
  EXPECT_NE(p.Rgb(410, 244), well);
  EXPECT_NE(p.Rgb(235, 18), well);
  EXPECT_NE(p.Rgb(235, 469), well);
}

// Sprites with a solid body: the part that must show is never black.
TEST(SeeThrough, SolidPartsAreNeverBlack) {
  struct Case {
    const char* name;
    int x, y, w, h;
    const char* what;
  };
  std::vector<Case> cases;
  for (int r = 0; r < 2; ++r) {
    // The inset leaves out the sprite's edge, where black is allowed: 3 pixels on each side of a
    // 50-pixel block leave 44. The other sheets below use 4, or 10 at the sides of a menu item.
    for (int c = 0; c < 6; ++c) cases.push_back({"B-00.gd", 50 * c + 3, 50 * r + 3, 44, 44, "a block"});
  }
  for (int i = 0; i < 4; ++i) cases.push_back({"M-01.gd", 10, 30 * i + 4, 154, 22, "a menu item"});
  for (int r = 0; r < 2; ++r) {
    for (int c = 0; c < 3; ++c) cases.push_back({"G-12.gd", 154 * c + 4, 98 * r + 4, 146, 90, "a help frame"});
  }
  for (int i = 0; i < 5; ++i) cases.push_back({"G-08.gd", 47 * i + 4, 4, 39, 44, "an intro letter"});
  // Messages are backed with the bubble's white, and the bubble is solid under them.
  for (int c = 0; c < 4; ++c) {
    for (int r = 0; r < 5; ++r) {
      // The last of the 20 cells, column 3 of row 4, is not checked.
      if (c != 3 || r != 4) cases.push_back({"G-15B.gd", 82 * c, 45 * r, 82, 45, "a message"});
    }
  }
  cases.push_back({"G-15.gd", 16, 16, 82, 45, "the bubble under its message"});
  for (const Case& c : cases) {
    const Picture p = Load(c.name);
    ASSERT_TRUE(p.Loaded()) << c.name;
    EXPECT_EQ(p.CountSeeThrough(c.x, c.y, c.w, c.h), 0) << c.name << " at (" << c.x << ", " << c.y << "): " << c.what;
  }
}

// Every frame of a strip is drawn within its own cell: its corners are clear,
// it holds a picture, and it differs from the frame before.
TEST(Frames, StripsAnimate) {
  struct Case {
    const char* name;
    int frames;
    bool across;
  };
  for (const Case& c : {Case{"E-03.gd", 6, true}, Case{"B-03.gd", 8, false}}) {
    const Picture p = Load(c.name);
    ASSERT_TRUE(p.Loaded()) << c.name;
    // The frame size comes from the decoded picture: E-03.gd is split by width, 900 / 6 = 150, and
    // B-03.gd by height, 960 / 8 = 120.
    const int fw = c.across ? p.w() / c.frames : p.w(), fh = c.across ? p.h() : p.h() / c.frames;
    for (int i = 0; i < c.frames; ++i) {
      const int x = c.across ? i * fw : 0, y = c.across ? 0 : i * fh;
      EXPECT_TRUE(p.SeeThrough(x, y) && p.SeeThrough(x + fw - 1, y + fh - 1)) << c.name << " frame " << i;
      // At least about 2 percent must show: of the 14400 pixels in a B-03.gd frame, fewer than
      // 14112 may be clear.
      EXPECT_LT(p.CountSeeThrough(x, y, fw, fh), fw * fh * 98 / 100) << c.name << " frame " << i << " is empty";
      if (i == 0) continue;
      int differing = 0;
      // The step back to the same pixel one frame earlier; frame 0 is skipped above because it
      // would read outside the picture.
      const int px = c.across ? fw : 0, py = c.across ? 0 : fh;
      for (int yy = 0; yy < fh; ++yy) {
        for (int xx = 0; xx < fw; ++xx) differing += p.Rgb(x + xx, y + yy) != p.Rgb(x + xx - px, y + yy - py);
      }
      EXPECT_GT(differing, 100) << c.name << " frame " << i << " repeats the one before";
    }
  }
}

}  // namespace
