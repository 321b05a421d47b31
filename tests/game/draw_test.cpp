/*
 * Checks which drawing calls DrawAllSprites makes, with what arguments and in what order. A test
 * resets the program, fills a few records by hand, and calls Draw, which clears the fake's log,
 * draws once and returns the logged calls for comparison with a full expected list. Because whole
 * lists are compared, an extra, missing or misplaced blend call fails a test just as a wrong
 * coordinate does.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "tests/support/harness.h"

namespace {

struct Call {
  std::string op;
  std::vector<int> args;
  bool operator==(const Call&) const = default;
};

std::ostream& operator<<(std::ostream& os, const Call& c) {
  os << c.op << "(";
  for (size_t i = 0; i < c.args.size(); ++i) os << (i ? ", " : "") << c.args[i];
  return os << ")";
}

// DrawAllSprites alone, on a program whose records are all zero but those set.
std::vector<Call> Draw() {
  fake.log.clear();
  DrawAllSprites();
  std::vector<Call> calls;
  // Only the operation and its integers are kept; the text and frame number of a FakeCall play no
  // part in the comparison.
  for (const FakeCall& c : fake.log) calls.push_back({c.op, c.args});
  return calls;
}

// The source position and both grow values stay zero here, so a record is drawn plain from the
// image's corner unless the test sets them afterwards.
Sprite Record(int image, int x, int y, int width, int height, int state) {
  Sprite s{};
  s.image = image;
  s.x = x;
  s.y = y;
  s.width = width;
  s.height = height;
  s.state = state;
  return s;
}

const Call blendOff{"SetBlendMode", {BLEND_NONE, 0}};
// The expected opacity is 255 minus the state: state 100 gives 155. The result is not clamped, so
// state 1000 gives -745.
Call Blend(int opacity) { return {"SetBlendMode", {BLEND_ALPHA, opacity}}; }

TEST(DrawSprites, StateDecidesVisibilityAndOpacity) {
  // The arguments run x, y, srcX, srcY, width, height and image, then two flags.
  const Call plain{"DrawImagePart", {30, 40, 100, 50, 50, 60, 9, 1, 0}};
  const struct {
    int state;
    std::vector<Call> calls;
  } rows[] = {
      {-7, {}},
      {0, {}},
      {1, {plain}},
      {2, {Blend(253), plain, blendOff}},
      {100, {Blend(155), plain, blendOff}},  // a clearing block
      {254, {Blend(1), plain, blendOff}},
      {255, {Blend(0), plain, blendOff}},    // an effect as it starts: drawn, unseen
      {1000, {Blend(-745), plain, blendOff}},
  };
  for (const auto& r : rows) {
    SCOPED_TRACE(r.state);
    ResetProgram();
    g.uiSprites[7] = Record(9, 30, 40, 50, 60, r.state);
    g.uiSprites[7].srcX = 100;
    g.uiSprites[7].srcY = 50;
    EXPECT_EQ(Draw(), r.calls);
  }
}

// The stretched rectangle is (width + growW) x (height + growH), centred on
// the plain one; an odd pixel goes to the right or bottom edge.
TEST(DrawSprites, GrowSelectsTheStretchedRectangle) {
  // Half the grow, rounded towards zero, moves the near edge, and the full new size sets the far
  // one. With width 120 and growW -75 the drawn width is 45: x1 is 37 and x2 is 37 + 45 = 82.
  const struct {
    const char* what;
    int width, height, growW, growH, srcX;
    int x1, y1, x2, y2;  // relative to (x, y)
  } rows[] = {
      {"sweep ring at its start", 120, 120, -75, -75, 0, 37, 37, 82, 82},
      {"sweep ring grown", 120, 120, 25, 25, 0, -12, -12, 133, 133},
      {"only growH", 92, 27, 0, 10, 0, 0, -5, 92, 32},
      {"only growW", 92, 27, -9, 0, 0, 4, 0, 87, 27},
      {"odd grow adds at the right", 10, 10, 3, 5, 0, -1, -2, 12, 13},
      {"odd shrink takes off the right", 10, 10, -3, -5, 0, 1, 2, 8, 7},
      {"a frame of a strip draws the whole strip", 150, 170, 2, 2, 450, -1, -1, 151, 171},
  };
  const int x = 200, y = 100;
  for (const auto& r : rows) {
    SCOPED_TRACE(r.what);
    ResetProgram();
    g.effectSprites[4] = Record(5, x, y, r.width, r.height, 1);
    g.effectSprites[4].growW = r.growW;
    g.effectSprites[4].growH = r.growH;
    g.effectSprites[4].srcX = r.srcX;
    // The stretched call carries no source position, so the srcX of 450 in the last row must leave
    // no trace in it.
    const std::vector<Call> expected = {
        {"DrawImageStretched", {x + r.x1, y + r.y1, x + r.x2, y + r.y2, 5, 1}}};
    EXPECT_EQ(Draw(), expected);
  }
}

TEST(DrawSprites, TranslucentStretchedRecordIsBlended) {
  ResetProgram();
  g.blockSprites[0] = Record(3, 0, 0, 640, 480, 140);
  g.blockSprites[0].growH = 2;
  // Opacity is 255 - 140 = 115, and a growH of 2 puts one pixel above and one below: -1 to 481.
  const std::vector<Call> expected = {
      Blend(115), {"DrawImageStretched", {0, -1, 640, 481, 3, 1}}, blendOff};
  EXPECT_EQ(Draw(), expected);
}

TEST(DrawBackdrops, OpaqueDrawsBlackTranslucentSkipsIt) {
  const struct {
    int state;
    std::vector<Call> calls;
  } rows[] = {
      {-1, {}},
      {0, {}},
      {1, {{"DrawImagePart", {0, 0, 0, 0, 640, 480, 4, 0, 0}}}},
      {2, {Blend(253), {"DrawImagePart", {0, 0, 0, 0, 640, 480, 4, 1, 0}}, blendOff}},
      {254, {Blend(1), {"DrawImagePart", {0, 0, 0, 0, 640, 480, 4, 1, 0}}, blendOff}},
      {300, {Blend(-45), {"DrawImagePart", {0, 0, 0, 0, 640, 480, 4, 1, 0}}, blendOff}},
  };
  for (const auto& r : rows) {
    SCOPED_TRACE(r.state);
    // Each backdrop is tested alone, after its own reset. The initialiser gives height before
    // width, while the call takes width first.
    for (Backdrop* b : {&g.backdrop, &g.nextBackdrop}) {
      ResetProgram();
      *b = Backdrop{4, 480, 640, r.state};
      EXPECT_EQ(Draw(), r.calls);
    }
  }
}

// Later records cover earlier ones: the two backdrops, then the three arrays
// from their first record to their last.
TEST(DrawOrder, BackdropsThenBlocksThenUiThenEffects) {
  // The records are filled in roughly the reverse of the drawing order, so the images come out as
  // 1 to 10 only if position in GameState decides, not the order of assignment.
  ResetProgram();
  g.nextBackdrop = Backdrop{2, 480, 640, 1};
  g.backdrop = Backdrop{1, 480, 640, 1};
  g.effectSprites[80] = Record(10, 0, 0, 1, 1, 1);
  g.effectSprites[0] = Record(9, 0, 0, 1, 1, 1);
  g.uiSprites[29] = Record(8, 0, 0, 1, 1, 1);
  g.uiSprites[0] = Record(7, 0, 0, 1, 1, 1);
  g.blockSprites[80] = Record(6, 0, 0, 1, 1, 1);
  g.blockSprites[40] = Record(5, 0, 0, 1, 1, 1);
  g.blockSprites[1] = Record(4, 0, 0, 1, 1, 1);
  g.blockSprites[0] = Record(3, 0, 0, 1, 1, 1);
  const GameState before = g;
  std::vector<int> images;
  // Index 6 is the image only in DrawImagePart. Every record here is opaque and has no grow, so no
  // blend or stretched call with a shorter argument list can appear.
  for (const Call& c : Draw()) images.push_back(c.args[6]);
  EXPECT_EQ(images, (std::vector<int>{1, 2, 3, 4, 5, 6, 7, 8, 9, 10}));
  // Drawing must only read the state; a byte changed by it would carry over into the next frame.
  EXPECT_EQ(std::memcmp(&before, &g, sizeof g), 0);
}

// Each record's own state decides its blend: none leaks to the next.
TEST(DrawOrder, BlendIsResetAroundEachTranslucentRecordOnly) {
  ResetProgram();
  g.uiSprites[0] = Record(1, 0, 0, 1, 1, 1);
  g.uiSprites[1] = Record(2, 0, 0, 1, 1, 55);
  g.uiSprites[2] = Record(3, 0, 0, 1, 1, 1);
  const std::vector<Call> expected = {{"DrawImagePart", {0, 0, 0, 0, 1, 1, 1, 1, 0}},
                                      Blend(200),
                                      {"DrawImagePart", {0, 0, 0, 0, 1, 1, 2, 1, 0}},
                                      blendOff,
                                      {"DrawImagePart", {0, 0, 0, 0, 1, 1, 3, 1, 0}}};
  EXPECT_EQ(Draw(), expected);
}

TEST(DrawOrder, NothingIsDrawnAtProgramStart) {
  ResetProgram();
  EXPECT_TRUE(Draw().empty());
}

}  // namespace
