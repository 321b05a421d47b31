// What the drawing operations put into the back buffer, read back pixel by pixel.
#include <SDL2/SDL_image.h>

#include <array>
#include <climits>
#include <cstdlib>

#include "layer_fixture.h"

namespace {

// The corner plus size of a rectangle; the defaulted equality lets a test compare a whole box in
// one expectation.
struct Box {
  int x, y, w, h;
  bool operator==(const Box&) const = default;
};

// The smallest box round every pixel that is not black, and how many there are.
struct Coverage {
  // Zeros stand for "nothing drawn", so an expected value written as {} matches a black buffer.
  Box box{0, 0, 0, 0};
  int count = 0;
};

// Scans a 640 x 480 buffer stored row by row, so pixel (x, y) sits at y * 640 + x. The comparison
// with BLACK is exact: a pixel one step away from black still counts as drawn.
Coverage CoverageOf(const std::vector<Pixel>& pixels) {
  int minX = INT_MAX, minY = INT_MAX, maxX = -1, maxY = -1, count = 0;
  for (int y = 0; y < 480; ++y) {
    for (int x = 0; x < 640; ++x) {
      if (pixels[static_cast<size_t>(y * 640 + x)] == BLACK) continue;
      ++count;
      minX = std::min(minX, x), minY = std::min(minY, y), maxX = std::max(maxX, x), maxY = std::max(maxY, y);
    }
  }
  // Without this return the untouched INT_MAX and -1 limits would go into the box and give it a
  // meaningless corner and size.
  if (count == 0) return {};
  return {{minX, minY, maxX - minX + 1, maxY - minY + 1}, count};
}

}  // namespace

TEST_F(LayerTest, TransparentSkipsPureBlackOnly) {
  // One step of red above black: it would vanish if the transparent colour were matched with a
  // tolerance.
  constexpr Pixel NEAR_BLACK = 0xFF010000;
  const Pixel row[] = {BLACK, RED, NEAR_BLACK, GREEN};
  const ImageHandle image = LoadPicture("row.bmp", 4, 1, [&](int x, int) { return row[x]; });
  ASSERT_NE(image, -1);
  struct Case {
    int transparent;
    bool stretched;
    Pixel expected[4];
  } cases[] = {
      {1, false, {WHITE, RED, NEAR_BLACK, GREEN}},
      {0, false, {BLACK, RED, NEAR_BLACK, GREEN}},
      {1, true, {WHITE, RED, NEAR_BLACK, GREEN}},
      {0, true, {BLACK, RED, NEAR_BLACK, GREEN}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "transparent " << c.transparent << " stretched " << c.stretched);
    // On white, a skipped black pixel stays white while a drawn one turns black; on a cleared
    // buffer the two would look the same.
    PaintWhite();
    if (c.stretched) {
      EXPECT_EQ(DrawImageStretched(10, 10, 18, 12, image, c.transparent), 0);  // each pixel 2 x 2
    } else {
      EXPECT_EQ(DrawImagePart(10, 10, 0, 0, 4, 1, image, c.transparent, 0), 0);
    }
    const std::vector<Pixel> pixels = ReadBack();
    // Stretched from x 10 to 18, the four source pixels are 2 wide each, so pixel 3 is read at x
    // 16 instead of 13.
    const int step = c.stretched ? 2 : 1;
    for (int i = 0; i < 4; ++i) {
      EXPECT_EQ(Hex(pixels[static_cast<size_t>(10 * 640 + 10 + i * step)]), Hex(c.expected[i])) << "pixel " << i;
    }
  }
}

TEST_F(LayerTest, BlendOpacityIsKeptWithinRange) {
  const ImageHandle red = LoadFilled("red.bmp", 4, 4, RED);
  ASSERT_NE(red, -1);
  // Red over white keeps its red channel, while green and blue fall to 255 minus the opacity: 128
  // gives 127 (7F) and 55 gives 200 (C8). 300 must act as 255 and -5 as 0. With BLEND_NONE the
  // opacity has no effect, so 0 still draws solid red.
  struct Case {
    int mode, opacity;
    Pixel expected;
  } cases[] = {
      {BLEND_ALPHA, 0, WHITE},         {BLEND_ALPHA, 128, 0xFFFF7F7F}, {BLEND_ALPHA, 255, RED},
      {BLEND_ALPHA, 300, RED},         {BLEND_ALPHA, -5, WHITE},       {BLEND_ALPHA, 55, 0xFFFFC8C8},
      {BLEND_NONE, 0, RED},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "mode " << c.mode << " opacity " << c.opacity);
    PaintWhite();
    ASSERT_EQ(SetBlendMode(c.mode, c.opacity), 0);
    // Both drawing calls run under the same blend setting, side by side: the plain one covers x 0
    // to 3 and the stretched one x 10 to 19, so each sample point belongs to one of them.
    DrawImagePart(0, 0, 0, 0, 4, 4, red, 0, 0);
    DrawImageStretched(10, 0, 20, 10, red, 1);
    EXPECT_PRED3(Near, At(1, 1), c.expected, 2) << Hex(At(1, 1));
    EXPECT_PRED3(Near, At(15, 5), c.expected, 2) << Hex(At(15, 5));
  }
  // An unknown mode is refused and leaves the opacity as it was.
  SetBlendMode(BLEND_ALPHA, 0);
  // The refused call carries opacity 255 while 0 is in force. Had any of it been stored, the next
  // draw would come out red instead of leaving the white untouched.
  EXPECT_EQ(SetBlendMode(7, 255), -1);
  PaintWhite();
  DrawImagePart(0, 0, 0, 0, 4, 4, red, 0, 0);
  EXPECT_EQ(Hex(At(1, 1)), Hex(WHITE));
}

// The black pixel has to be left out before blending; blended at 128 it would darken the white to
// grey. The blue one mixes to 255 - 128 = 127 (7F) in red and green.
TEST_F(LayerTest, TranslucentDrawKeepsBlackTransparent) {
  const ImageHandle image = LoadPicture("half.bmp", 2, 1, [](int x, int) { return x == 0 ? BLACK : BLUE; });
  PaintWhite();
  SetBlendMode(BLEND_ALPHA, 128);
  DrawImagePart(0, 0, 0, 0, 2, 1, image, 1, 0);
  EXPECT_EQ(Hex(At(0, 0)), Hex(WHITE));
  EXPECT_PRED3(Near, At(1, 0), 0xFF7F7FFF, 2) << Hex(At(1, 0));
}

// A PNG may carry translucency of its own; it combines with the blend opacity.
TEST_F(LayerTest, PicturesWithTheirOwnAlphaBlendByIt) {
  // In ARGB order: half-opaque red, green with zero alpha, opaque blue and half-opaque black.
  const Pixel row[] = {0x80FF0000, 0x0000FF00, BLUE, 0x80000000};
  SDL_Surface* s = MakePicture(4, 1, [&](int x, int) { return row[x]; });
  IMG_SavePNG(s, "alpha.png");
  SDL_FreeSurface(s);
  const ImageHandle image = LoadImageToHandle("alpha.png");
  ASSERT_NE(image, -1);
  // The two opacities multiply: alpha 128 at blend 128 is 128 * 128 / 255, about 64, so white
  // falls to 191 (BF). The second row shows that transparency goes by colour and not by alpha:
  // half-opaque black is skipped as well and leaves white.
  struct Case {
    int opacity, transparent;
    Pixel expected[4];
  } cases[] = {
      {255, 0, {0xFFFF7F7F, WHITE, BLUE, 0xFF7F7F7F}},
      {255, 1, {0xFFFF7F7F, WHITE, BLUE, WHITE}},
      {128, 0, {0xFFFFBFBF, WHITE, 0xFF7F7FFF, 0xFFBFBFBF}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "opacity " << c.opacity << " transparent " << c.transparent);
    PaintWhite();
    SetBlendMode(BLEND_ALPHA, c.opacity);
    DrawImagePart(0, 0, 0, 0, 4, 1, image, c.transparent, 0);
    for (int i = 0; i < 4; ++i) EXPECT_PRED3(Near, At(i, 0), c.expected[i], 2) << i << " " << Hex(At(i, 0));
  }
}

TEST_F(LayerTest, DrawImagePartIsClippedToTheScreen) {
  const ImageHandle block = LoadFilled("block.bmp", 50, 50, RED);
  ASSERT_NE(block, -1);
  // The expected box is the part of the 50 x 50 block that lies on screen: at y -31, 50 - 31 = 19
  // rows remain. Positions 640, -50 and 480 are the first ones wholly off their edges. In the last
  // case x + 50 does not fit in an int, and the draw must still come out empty.
  struct Case {
    int x, y;
    Coverage expected;
  } cases[] = {
      {0, -31, {{0, 0, 50, 19}, 50 * 19}},   // a block entering from above
      {620, 100, {{620, 100, 20, 50}, 20 * 50}},
      {-49, -49, {{0, 0, 1, 1}, 1}},
      {600, 440, {{600, 440, 40, 40}, 1600}},
      {640, 0, {}},
      {-50, 0, {}},
      {0, 480, {}},
      {INT_MAX - 10, INT_MIN + 10, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "at " << c.x << ", " << c.y);
    ClearDrawTarget();
    DrawImagePart(c.x, c.y, 0, 0, 50, 50, block, 1, 0);
    const Coverage got = CoverageOf(ReadBack());
    EXPECT_EQ(got.box, c.expected.box);
    EXPECT_EQ(got.count, c.expected.count);
  }
}

// A strip of three 10 x 10 frames: red, green, blue.
TEST_F(LayerTest, SourceOutsideTheImageDrawsNothingThereAndStretchesNothing) {
  const Pixel frames[] = {RED, GREEN, BLUE};
  const ImageHandle strip = LoadPicture("strip.bmp", 30, 10, [&](int x, int) { return frames[x / 10]; });
  ASSERT_NE(strip, -1);
  // Each 20-wide draw shows two 10-wide halves, sampled at their middles. From srcX 20 the request
  // spans 20 to 39: blue fills the left half and the rest lies outside the strip. Mirroring turns
  // the whole requested span, not just the part inside the image, so blue then lands in the right
  // half.
  struct Case {
    const char* what;
    int srcX, srcY, w, h, mirrored;
    Pixel left, right;  // at x 105 and 115 of a draw at (100, 100), 20 wide
  } cases[] = {
      {"inside", 0, 0, 20, 10, 0, RED, GREEN},
      {"past the right end", 20, 0, 20, 10, 0, BLUE, BLACK},
      {"before the left end", -10, 0, 20, 10, 0, BLACK, RED},
      {"wholly outside", 40, 0, 20, 10, 0, BLACK, BLACK},
      {"below the bottom", 0, 10, 20, 10, 0, BLACK, BLACK},
      {"mirrored", 0, 0, 20, 10, 1, GREEN, RED},
      {"mirrored past the right end", 20, 0, 20, 10, 1, BLACK, BLUE},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    ClearDrawTarget();
    DrawImagePart(100, 100, c.srcX, c.srcY, c.w, c.h, strip, 0, c.mirrored);
    EXPECT_EQ(Hex(At(105, 105)), Hex(c.left));
    EXPECT_EQ(Hex(At(115, 105)), Hex(c.right));
    // x 125 lies beyond the 20 columns asked for, so it must stay black even where the strip has
    // more frames to the right.
    EXPECT_EQ(Hex(At(125, 105)), Hex(BLACK));
  }
  // A frame half below the image keeps its own height: only its top rows are drawn.
  ClearDrawTarget();
  // Source rows 5 to 14 are asked for and the strip ends at row 9, so five rows appear at the top
  // of the destination, unstretched.
  DrawImagePart(100, 100, 0, 5, 10, 10, strip, 0, 0);
  EXPECT_EQ(CoverageOf(ReadBack()).box, (Box{100, 100, 10, 5}));
}

TEST_F(LayerTest, StretchedFillsExactlyItsRectangle) {
  const ImageHandle ring = LoadFilled("ring.bmp", 120, 120, GREEN);
  const ImageHandle dot = LoadFilled("dot.bmp", 1, 1, GREEN);
  ASSERT_NE(ring, -1);
  ASSERT_NE(dot, -1);
  // The right and bottom edges are exclusive: x 187 to 232 fills 45 columns. Clipping cuts the
  // rectangle without moving it, so -20 to 30 leaves 30 columns from x 0.
  struct Case {
    ImageHandle image;
    int x1, y1, x2, y2;
    Box expected;  // all of it filled
  } cases[] = {
      {ring, 187, 197, 232, 242, {187, 197, 45, 45}},    // a 120 x 120 record grown by -75
      {ring, 138, 148, 283, 293, {138, 148, 145, 145}},  // grown by 25
      {ring, 10, 20, 55, 66, {10, 20, 45, 46}},
      {ring, 300, 300, 301, 301, {300, 300, 1, 1}},
      {dot, 5, 5, 405, 305, {5, 5, 400, 300}},
      {ring, -20, -10, 30, 40, {0, 0, 30, 40}},
      {ring, 600, 450, 700, 520, {600, 450, 40, 30}},
      {ring, 10, 10, 10, 50, {0, 0, 0, 0}},  // no width
      {ring, 50, 10, 10, 50, {0, 0, 0, 0}},  // turned inside out
      {ring, 700, 10, 800, 50, {0, 0, 0, 0}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.x1 << "," << c.y1 << " - " << c.x2 << "," << c.y2);
    ClearDrawTarget();
    DrawImageStretched(c.x1, c.y1, c.x2, c.y2, c.image, 1);
    const Coverage got = CoverageOf(ReadBack());
    EXPECT_EQ(got.box, c.expected);
    // A matching box alone would let gaps through; a count equal to width times height shows that
    // the rectangle is filled without holes.
    EXPECT_EQ(got.count, c.expected.w * c.expected.h);
  }
}

TEST_F(LayerTest, InvalidHandlesDrawNothing) {
  // This handle was valid once. After DeleteAllImages it must be refused, and the picture loaded
  // next must not answer to it.
  const ImageHandle released = LoadFilled("old.bmp", 8, 8, RED);
  ASSERT_EQ(DeleteAllImages(0), 0);
  const ImageHandle live = LoadFilled("new.bmp", 8, 8, RED);
  ASSERT_NE(live, -1);
  // Covers the failure value -1, zero, a released handle, the number just after the newest one,
  // and both ends of the int range.
  for (const ImageHandle bad : {-1, 0, released, live + 1, 12345, INT_MAX, INT_MIN}) {
    SCOPED_TRACE(bad);
    ClearDrawTarget();
    EXPECT_EQ(DrawImagePart(0, 0, 0, 0, 8, 8, bad, 0, 0), -1);
    EXPECT_EQ(DrawImageStretched(0, 0, 100, 100, bad, 0), -1);
    EXPECT_EQ(CoverageOf(ReadBack()).count, 0);
  }
  // The same call with the live handle succeeds and fills 8 x 8 = 64 pixels, so the refusals above
  // come from the handles and not from the arguments.
  EXPECT_EQ(DrawImagePart(0, 0, 0, 0, 8, 8, live, 0, 0), 0);
  EXPECT_EQ(CoverageOf(ReadBack()).count, 64);
}

// Loads three pictures in each of four rounds and compares each new handle with those already
// issued. A handle kept from an earlier round can then never name a later picture.
TEST_F(LayerTest, HandlesAreNeverReused) {
  std::vector<ImageHandle> seen;
  for (int scene = 0; scene < 4; ++scene) {
    for (int i = 0; i < 3; ++i) {
      const ImageHandle h = LoadFilled("pic.bmp", 2, 2, BLUE);
      ASSERT_NE(h, -1);
      for (const ImageHandle old : seen) ASSERT_NE(h, old);
      seen.push_back(h);
    }
    DeleteAllImages(0);
  }
  // Nor across a restart of the layer.
  TerminateSystem();
  ASSERT_EQ(InitializeSystem(), 0);
  const ImageHandle h = LoadFilled("pic.bmp", 2, 2, BLUE);
  for (const ImageHandle old : seen) EXPECT_NE(h, old);
}

TEST_F(LayerTest, PresentShowsTheBackBufferInTheWindow) {
  // Stretched to 640 wide, each of the three pixels becomes a band of about 213 columns; the
  // samples at 100, 320 and 600 fall well inside them.
  const ImageHandle image = LoadPicture("pic.bmp", 3, 1, [](int x, int) { return std::array{RED, GREEN, BLUE}[x]; });
  ClearDrawTarget();
  DrawImageStretched(0, 0, 640, 480, image, 0);
  ASSERT_EQ(PresentBackBuffer(), 0);
  std::vector<Pixel> shown(640 * 480);
  // Reads the window's renderer itself; the last argument is the row pitch in bytes, four for each
  // ARGB pixel.
  ASSERT_EQ(SDL_RenderReadPixels(LayerRenderer(), nullptr, SDL_PIXELFORMAT_ARGB8888, shown.data(), 640 * 4), 0);
  EXPECT_EQ(shown, ReadBack());
  // Two blank buffers would also compare equal, so these samples prove that the picture is really
  // there.
  EXPECT_EQ(Hex(shown[100]), Hex(RED));
  EXPECT_EQ(Hex(shown[320]), Hex(GREEN));
  EXPECT_EQ(Hex(shown[600]), Hex(BLUE));
}

TEST_F(LayerTest, ClearMakesTheBackBufferBlack) {
  PaintWhite();
  ASSERT_EQ(ClearDrawTarget(), 0);
  EXPECT_EQ(CoverageOf(ReadBack()).count, 0);
  EXPECT_EQ(SelectDrawTarget(0), -1);
}

namespace {

// The frames of play: a backdrop, a translucent frame over it, then a block that moves.
void DrawPlayFrame(ImageHandle backdrop, ImageHandle frame, ImageHandle block, int blockX) {
  ClearDrawTarget();
  DrawImagePart(0, 0, 0, 0, 640, 480, backdrop, 0, 0);
  SetBlendMode(BLEND_ALPHA, 115);
  DrawImagePart(0, 0, 0, 0, 640, 480, frame, 1, 0);
  SetBlendMode(BLEND_NONE, 0);
  DrawImagePart(blockX, 100, 0, 0, 30, 30, block, 1, 0);
}

}  // namespace

TEST_F(LayerTest, FramesThatShareTheirFirstCallsComposeAsIfAfresh) {
  // The value changes from pixel to pixel, so a shifted or stale piece of backdrop would show up
  // in the comparison.
  const ImageHandle backdrop = LoadPicture("bg.bmp", 640, 480, [](int x, int y) { return 0xFF000000u | (x * 7 + y * 13); });
  // Every third column is black and therefore skipped, which leaves the bare backdrop between the
  // translucent columns.
  const ImageHandle frame = LoadPicture("frame.bmp", 640, 480, [](int x, int) { return x % 3 == 0 ? BLACK : 0xFFC0C0C0u; });
  const ImageHandle block = LoadFilled("block.bmp", 30, 30, 0xFFE04020u);
  std::vector<std::vector<Pixel>> shown;
  // The positions include a repeat (20, 20) and a return to an earlier one (10), so both an
  // unchanged frame and a leftover block would be noticed.
  for (const int x : {10, 20, 20, 30, 10}) {
    DrawPlayFrame(backdrop, frame, block, x);
    ShowBackBuffer();
    shown.push_back(ReadBack());
  }
  for (const int i : {0, 1, 3, 4}) {
    // Forgetting first makes this a composition from nothing, to compare with the frame kept from
    // the running sequence. Index 2 is left out because it must equal index 1, which is checked
    // below.
    ForgetComposedFrames();
    DrawPlayFrame(backdrop, frame, block, i == 0 || i == 4 ? 10 : i == 1 ? 20 : 30);
    ShowBackBuffer();
    EXPECT_EQ(ReadBack(), shown[static_cast<size_t>(i)]) << "frame " << i;
  }
  EXPECT_EQ(shown[2], shown[1]);
  // Pixel (15, 100) is inside the block of the first frame; its exact colour shows that the
  // frame's opacity did not carry over to it.
  EXPECT_EQ(Hex(shown[0][100 * 640 + 15]), "FFE04020");
}

TEST_F(LayerTest, PicturesDeletedBeforeTheFrameIsShownAreStillDrawn) {
  const ImageHandle red = LoadFilled("red.bmp", 8, 8, 0xFFFF0000u);
  ClearDrawTarget();
  DrawImagePart(4, 4, 0, 0, 8, 8, red, 0, 0);
  // The handle goes away between the draw and the showing. The draw already made must still
  // appear, while a new draw with that handle is refused.
  DeleteAllImages(0);
  ShowBackBuffer();
  EXPECT_EQ(Hex(At(5, 5)), "FFFF0000");
  EXPECT_EQ(DrawImagePart(4, 4, 0, 0, 8, 8, red, 0, 0), -1);
}
