/*
 * Compares what LoadScene does for a scene number with hand-written tables: which images it loads,
 * in which order, and which record fields it sets. PreparedProgram first fills the records with a
 * sentinel, so a field left alone can be told from one that was set; the Expect helpers then check
 * the named records, the remaining records and the other game values separately. The same tables
 * drive the failure tests, where the fake refuses one image at a time. The last group works on
 * real files in a temporary directory, to check what loading does to their bytes.
 */
#include <gtest/gtest.h>
#include <sys/fsuid.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <climits>
#include <cstddef>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <set>
#include <string>
#include <vector>

#include "tests/support/harness.h"

namespace {

constexpr int keep = 7777;     // every field before the load: "not set" keeps it
constexpr int any = INT_MIN;   // not checked by this table

// Gives the path in the backslash form the game passes to the loader, which is also the key that
// fake.failImages and fake.ImageName work with.
std::string Grp(const char* name) { return std::string(".\\GRP\\") + name; }

// Must run before LoadScene. The tables hold no coordinate or size near 7777, so a field that
// still has it afterwards was not written.
void FillRecords() {
  const Sprite filled{keep, keep, keep, keep, keep, keep, keep, keep, keep, keep, keep, keep};
  for (Sprite& s : g.blockSprites) s = filled;
  for (Sprite& s : g.uiSprites) s = filled;
  for (Sprite& s : g.effectSprites) s = filled;
  g.backdrop = Backdrop{keep, keep, keep, keep};
  g.nextBackdrop = Backdrop{keep, keep, keep, keep};
}

// One row of a layout table: the records it lays out and the fields it sets.
struct Row {
  const char* what;
  Sprite* records;
  int count;
  const char* file;
  // When true, a failed load of this row's image ends the layout and asks the program to quit;
  // when false, the layout carries on with image -1.
  bool tested = false;
  // Record i is expected at x + dx * i, y + dy * i. A position left at keep means that the layout
  // must not write it.
  int x = keep, y = keep, dx = 0, dy = 0;
  int width = 0, height = 0, state = 0;
  // For block and effect records a row has to say keep when the layout leaves the source frame
  // alone, since the load clears it only in uiSprites.
  int srcX = 0, srcXStep = 0, srcY = 0, srcYStep = 0;  // uiSprites start at 0
  int growW = keep, growH = keep;
};

// loads is kept apart from rows because the two differ: one load can serve several rows, one file
// can be loaded twice, and the level backgrounds have no row at all.
struct Layout {
  int number;
  const char* backdropFile;
  std::vector<Row> rows;
  std::vector<std::string> loads;  // every image load, in order
};

// These point into the global g itself, so the tables stay valid across ResetProgram and see
// whatever the last load wrote.
Sprite* const ui = g.uiSprites;
Sprite* const blocks = g.blockSprites;

// The selected item has state 1 and the others 200. Items 1-3 follow it at y 110, 140 and 170 with
// srcY 30, 60 and 90, so each shows its own 30-pixel strip of the shared picture.
const Layout& Title() {
  static const Layout layout{
      0,
      "T-01.gd",
      {
          {.what = "menu item 0, selected", .records = ui + menuItems, .count = 1,
           .file = "M-01.gd", .tested = true, .x = 430, .y = 80, .width = 174, .height = 30,
           .state = 1},
          {.what = "menu items 1-3", .records = ui + menuItems + 1, .count = 3,
           .file = "M-01.gd", .tested = true, .x = 430, .y = 110, .dy = 30, .width = 174,
           .height = 30, .state = 200, .srcY = 30, .srcYStep = 30},
          {.what = "titlePicture", .records = ui + titlePicture, .count = 1, .file = "G-11.gd",
           .x = 30, .y = 396, .width = 103, .height = 84, .state = 1},
          {.what = "helpPanel", .records = ui + helpPanel, .count = 1, .file = "G-12.gd",
           .x = 140, .y = 370, .width = 154, .height = 98, .state = 1},
      },
      {"T-01.gd", "M-01.gd", "G-11.gd", "G-12.gd"}};
  return layout;
}

// The preview's colours: FirstPieceColours.
const Layout& PlayLayout() {
  // B-00.gd is loaded once for the block pool and again for the preview, and both preview rows
  // share that second handle. The level digits get srcX 0 and 30, which reads 01 on a strip of
  // 30-pixel digits, while the eight score digits all start at 0. The source frames of blocks and
  // effects are expected to keep their old values.
  static const Layout layout{
      1,
      "BG-01.gd",
      {
          {.what = "fieldFrame", .records = blocks + fieldFrame, .count = 1, .file = "G-01b.gd",
           .tested = true, .width = 640, .height = 480, .state = 140, .srcX = keep,
           .srcY = keep},
          {.what = "block pool", .records = blocks + 1, .count = 80, .file = "B-00.gd",
           .tested = true, .y = -50, .width = 50, .height = 50, .state = 0, .srcX = keep,
           .srcY = keep},
          {.what = "scoreDigits", .records = ui + scoreDigits, .count = 8, .file = "G-02.gd",
           .tested = true, .x = 440, .y = 150, .dx = 22, .width = 20, .height = 23, .state = 1},
          {.what = "levelDigits", .records = ui + levelDigits, .count = 2, .file = "G-03.gd",
           .tested = true, .x = 520, .y = 190, .dx = 32, .width = 30, .height = 35, .state = 1,
           .srcXStep = 30},
          {.what = "nextPreview lower", .records = ui + nextPreview, .count = 2,
           .file = "B-00.gd", .tested = true, .x = 450, .y = 70, .dx = 50, .width = 50,
           .height = 50, .state = 1, .srcX = any},
          {.what = "nextPreview upper", .records = ui + nextPreview + 2, .count = 2,
           .file = "B-00.gd", .tested = true, .x = 450, .y = 20, .dx = 50, .width = 50,
           .height = 50, .state = 1, .srcX = any},
          {.what = "mascotBubble", .records = ui + mascotBubble, .count = 1, .file = "G-15.gd",
           .x = 440, .y = 320, .width = 113, .height = 84, .state = 0},
          {.what = "mascotMessage", .records = ui + mascotMessage, .count = 1,
           .file = "G-15B.gd", .x = 456, .y = 336, .width = 82, .height = 45, .state = 0},
          {.what = "mascot", .records = ui + mascot, .count = 1, .file = "G-16.gd", .x = 530,
           .y = 483, .width = 84, .height = 87, .state = 1},
          {.what = "introLetters", .records = ui + introLetters, .count = 5, .file = "G-08.gd",
           .tested = true, .x = 93, .y = 195, .dx = 47, .width = 47, .height = 52, .state = 0,
           .srcXStep = 47},
          {.what = "introPicture", .records = ui + introPicture, .count = 1, .file = "G-09.gd",
           .x = 160, .y = -229, .width = 97, .height = 139, .state = 0},
          {.what = "startPrompt", .records = ui + startPrompt, .count = 1, .file = "G-10.gd",
           .x = 164, .y = 208, .width = 92, .height = 27, .state = 1, .growW = 0, .growH = 0},
          {.what = "allClearBanner", .records = ui + allClearBanner, .count = 1,
           .file = "G-13.gd", .x = 135, .y = 485, .width = 150, .height = 47, .state = 0},
          {.what = "levelLabel", .records = ui + levelLabel, .count = 1, .file = "G-14.gd",
           .x = 467, .y = 191, .width = 47, .height = 33, .state = 1},
          {.what = "sweepRing", .records = ui + sweepRing, .count = 1, .file = "B-04.gd",
           .x = 150, .y = 160, .width = 120, .height = 120, .state = 0, .growW = -75,
           .growH = -75},
          {.what = "gameOverBanner", .records = ui + gameOverBanner, .count = 1,
           .file = "G-06.gd", .x = 125, .y = 200, .width = 389, .height = 46, .state = 0},
          {.what = "effects", .records = g.effectSprites, .count = 81, .file = "B-03.gd",
           .tested = true, .y = -200, .width = 120, .height = 120, .state = 0, .srcX = keep,
           .srcY = keep},
      },
      {"BG-01.gd", "G-01b.gd", "B-00.gd", "G-02.gd", "G-03.gd", "B-00.gd", "G-15.gd",
       "G-15B.gd", "G-16.gd", "G-08.gd", "G-09.gd", "G-10.gd", "G-13.gd", "G-14.gd", "B-04.gd",
       "G-06.gd", "B-03.gd", "BG-02.gd", "BG-03.gd", "BG-04.gd", "BG-05.gd", "BG-06.gd"}};
  return layout;
}

// The digits' srcX follow the records; the records tests check them.
const Layout& RecordsLayout() {
  // The six fields take ui records 0-17 without a gap and share a single load of P-02.gd, so that
  // file is listed once in loads. With a step of 20, the high score's eight digits run from x 346
  // to 486.
  static const Layout layout{
      10,
      "P-01.gd",
      {
          {.what = "games", .records = ui + 0, .count = 2, .file = "P-02.gd", .tested = true,
           .x = 346, .y = 109, .dx = 20, .width = 19, .height = 23, .state = 1, .srcX = any},
          {.what = "high score", .records = ui + 2, .count = 8, .file = "P-02.gd",
           .tested = true, .x = 346, .y = 147, .dx = 20, .width = 19, .height = 23, .state = 1,
           .srcX = any},
          {.what = "best level", .records = ui + 10, .count = 2, .file = "P-02.gd",
           .tested = true, .x = 386, .y = 185, .dx = 20, .width = 19, .height = 23, .state = 1,
           .srcX = any},
          {.what = "longest chain", .records = ui + 12, .count = 2, .file = "P-02.gd",
           .tested = true, .x = 346, .y = 223, .dx = 20, .width = 19, .height = 23, .state = 1,
           .srcX = any},
          {.what = "most cleared", .records = ui + 14, .count = 2, .file = "P-02.gd",
           .tested = true, .x = 346, .y = 261, .dx = 20, .width = 19, .height = 23, .state = 1,
           .srcX = any},
          {.what = "all-clears", .records = ui + 16, .count = 2, .file = "P-02.gd",
           .tested = true, .x = 346, .y = 296, .dx = 20, .width = 19, .height = 23, .state = 1,
           .srcX = any},
      },
      {"P-01.gd", "P-02.gd"}};
  return layout;
}

// No row is tested here, so only a missing backdrop can stop this layout. The four band tiles
// start at 0, 250, 500 and 750 and reach past the 640-pixel screen; the walker, 150 wide at x
// -150, starts just outside the left edge.
const Layout& EndingLayout() {
  static const Layout layout{
      99,
      "E-01.gd",
      {
          {.what = "bandTiles", .records = ui + bandTiles, .count = 4, .file = "E-02.gd",
           .x = 0, .y = 370, .dx = 250, .width = 250, .height = 50, .state = 1},
          {.what = "walker", .records = ui + walker, .count = 1, .file = "E-03.gd", .x = -150,
           .y = 201, .width = 150, .height = 170, .state = 1},
          {.what = "endingPicture1", .records = ui + endingPicture1, .count = 1,
           .file = "E-04.gd", .x = 130, .y = 100, .width = 153, .height = 134, .state = 0},
          {.what = "endingPicture2", .records = ui + endingPicture2, .count = 1,
           .file = "E-05.gd", .x = 231, .y = 120, .width = 178, .height = 110, .state = 0},
          {.what = "endingPicture3", .records = ui + endingPicture3, .count = 1,
           .file = "E-06.gd", .x = 410, .y = 440, .width = 216, .height = 25, .state = 0},
      },
      {"E-01.gd", "E-02.gd", "E-03.gd", "E-04.gd", "E-05.gd", "E-06.gd"}};
  return layout;
}

// A new layout has to be added here to be covered by the table, failure and file form tests.
std::vector<const Layout*> AllLayouts() {
  return {&Title(), &PlayLayout(), &RecordsLayout(), &EndingLayout()};
}

void ExpectField(int actual, int expected, const char* field) {
  if (expected != any) {
    EXPECT_EQ(actual, expected) << field;
  }
}

// With failedLoad only the image is expected to differ: the row's records must still get their
// position, size and state, with -1 as the handle.
void ExpectRowLaidOut(const Row& r, bool failedLoad) {
  SCOPED_TRACE(r.what);
  for (int i = 0; i < r.count; ++i) {
    SCOPED_TRACE(i);
    const Sprite& s = r.records[i];
    if (failedLoad)
      EXPECT_EQ(s.image, -1);
    else
      EXPECT_EQ(fake.ImageName(s.image), Grp(r.file));
    // One load serves the whole row, so its records must share the handle and not merely the file
    // name.
    EXPECT_EQ(s.image, r.records[0].image);
    // The third score digit, i = 2, is expected at 440 + 22 * 2 = 484. A keep position is compared
    // as it stands, so dx never shifts the sentinel.
    ExpectField(s.x, r.x == keep ? keep : r.x + r.dx * i, "x");
    ExpectField(s.y, r.y == keep ? keep : r.y + r.dy * i, "y");
    ExpectField(s.width, r.width, "width");
    ExpectField(s.height, r.height, "height");
    ExpectField(s.state, r.state, "state");
    // Both sentinels have to pass through unchanged; with a step added they would turn into
    // ordinary numbers and be compared as such.
    ExpectField(s.srcX, r.srcX == keep || r.srcX == any ? r.srcX : r.srcX + r.srcXStep * i, "srcX");
    ExpectField(s.srcY, r.srcY == keep ? keep : r.srcY + r.srcYStep * i, "srcY");
    ExpectField(s.growW, r.growW, "growW");
    ExpectField(s.growH, r.growH, "growH");
    EXPECT_EQ(s.angle, keep);
    EXPECT_EQ(s.spare, keep);
  }
}

// Tells which expectation applies to a record, since srcX and srcY are cleared in this array
// alone.
bool IsUi(const Sprite* s) { return s >= g.uiSprites && s < g.uiSprites + uiRecordCount; }

// A record no row names keeps every field; only uiSprites lose srcX and srcY.
void ExpectUntouched(const Sprite& s, bool isUi) {
  const int src = isUi ? 0 : keep;
  const Sprite expected{keep, keep, keep, keep, keep, keep, keep, keep, src, src, keep, keep};
  EXPECT_EQ(std::memcmp(&s, &expected, sizeof s), 0);
}

// Collects the addresses of the records the rows name and holds all other blocks, ui records and
// effects to the sentinel. The two backdrops are not covered, so the callers check them.
void ExpectOthersUntouched(const std::vector<Row>& rows) {
  std::set<const Sprite*> named;
  for (const Row& r : rows)
    for (int i = 0; i < r.count; ++i) named.insert(r.records + i);
  for (const Sprite& s : g.blockSprites)
    if (!named.count(&s)) ExpectUntouched(s, false);
  for (int i = 0; i < uiRecordCount; ++i)
    if (!named.count(&g.uiSprites[i])) {
      SCOPED_TRACE(i);
      ExpectUntouched(g.uiSprites[i], true);
    }
  for (const Sprite& s : g.effectSprites)
    if (!named.count(&s)) ExpectUntouched(s, false);
}

// Failed attempts are logged as well, which lets the failure tests find the refused file at the
// end of this list.
std::vector<std::string> ImageLoads() {
  std::vector<std::string> loads;
  for (const FakeCall& c : fake.Calls("LoadImageToHandle")) loads.push_back(c.text);
  return loads;
}

std::vector<std::string> Grp(const std::vector<std::string>& names) {
  std::vector<std::string> out;
  for (const std::string& n : names) out.push_back(Grp(n.c_str()));
  return out;
}

// The game's values outside the records: what a layout may set is named.
void ExpectOnlyTheseValuesChanged(GameState expected) {
  // Taken over from g so that it cannot cause a mismatch; the tests check quitRequested by
  // themselves.
  expected.quitRequested = g.quitRequested;
  // The bytes from backdrop up to phase are left out, because the record helpers deal with the
  // sprites and backdrops there. A member added between these two would escape the comparison, so
  // keep plain game values outside that range.
  const size_t recordsBegin = offsetof(GameState, backdrop);
  const size_t recordsEnd = offsetof(GameState, phase);
  const auto* a = reinterpret_cast<const unsigned char*>(&expected);
  const auto* b = reinterpret_cast<const unsigned char*>(&g);
  EXPECT_EQ(std::memcmp(a, b, recordsBegin), 0);
  EXPECT_EQ(std::memcmp(a + recordsEnd, b + recordsEnd, sizeof g - recordsEnd), 0);
}

// Gives the values a layout might reset something other than their reset value, so that both a
// missing reset and an unwanted one show. The returned copy is the state before the load, from
// which the tests build their expectation.
GameState PreparedProgram() {
  ResetProgram();
  FillRecords();
  g.scene = 42;
  g.score = 900;
  g.level = 33;
  g.levelProgress = 12;
  g.phaseTimer = 77;
  g.phase = PhaseGameOver;
  g.endingTick = 5;
  g.endingCount = 300;
  for (int& c : g.nextColours) c = 9;
  // The play layout draws four colours; this script makes them 0, 1, 2 and 3 in preview order.
  fake.randomScript = {0, 1, 2, 3};
  return g;
}

TEST(Layouts, EachLaysOutItsRecordsAsItsTableSays) {
  for (const Layout* layout : AllLayouts()) {
    SCOPED_TRACE(layout->number);
    const GameState before = PreparedProgram();
    LoadScene(layout->number);

    EXPECT_EQ(g.quitRequested, 0);
    // The old images must be released before the first load, or the release would also take the
    // new ones.
    EXPECT_EQ(fake.log.front().op, "DeleteAllImages");
    EXPECT_EQ(fake.log.front().args, std::vector<int>{0});
    EXPECT_EQ(ImageLoads(), Grp(layout->loads));
    EXPECT_EQ(fake.ImageName(g.backdrop.image), Grp(layout->backdropFile));
    EXPECT_EQ(g.backdrop.width, 640);
    EXPECT_EQ(g.backdrop.height, 480);
    EXPECT_EQ(g.backdrop.state, 1);
    for (const Row& r : layout->rows) ExpectRowLaidOut(r, false);
    ExpectOthersUntouched(layout->rows);

    GameState expected = before;
    // Lists the values outside the records that each layout may change. The records screen falls
    // to the default case: it may change none.
    switch (layout->number) {
      case 0:
        expected.score = 0;
        expected.levelProgress = 0;
        expected.phaseTimer = 0;
        expected.level = 1;
        break;
      case 1:
        for (int i = 0; i < 4; ++i) expected.nextColours[i] = i;
        // The fake's sound handles count from 1 after a reset, so the six chain sounds get 1 to 6
        // in order.
        for (int i = 0; i < 6; ++i) expected.chainSounds[i] = i + 1;
        expected.chainSoundsLoaded = 1;
        // Copied from the result, as PlayLoadsTheLevelBackgrounds checks these handles.
        for (int i = 0; i < 4; ++i) expected.backgroundTable[i] = g.backgroundTable[i];
        // The same file is loaded twice, and each use must hold the handle of its own load.
        EXPECT_NE(g.uiSprites[nextPreview].image, g.blockSprites[1].image);
        break;
      case 99:
        expected.endingTick = 0;
        expected.endingCount = 0;
        // The music has to be the last call, after all the images are loaded.
        EXPECT_EQ(fake.log.back().op, "PlayMusicFile");
        EXPECT_EQ(fake.log.back().text, ".\\sound\\02.mid");
        EXPECT_EQ(fake.log.back().args, std::vector<int>{PLAY_BACKGROUND});
        break;
      default: break;
    }
    ExpectOnlyTheseValuesChanged(expected);
    EXPECT_EQ(fake.Count("PlayMusicFile"), layout->number == 99 ? 1 : 0);
    // The play layout alone sets up the second backdrop; the others must leave even its sentinels
    // in place.
    if (layout->number != 1) {
      EXPECT_EQ(std::memcmp(&g.nextBackdrop, &before.nextBackdrop, sizeof g.nextBackdrop), 0);
    }
  }
}

// The level background changes fade to these; a missing one is replaced by
// the play background rather than leaving a black screen.
TEST(Layouts, PlayLoadsTheLevelBackgrounds) {
  const struct {
    const char* fails;
    int missing;  // -1 none, 0 the layer's image, 1..4 the table's entries
  } rows[] = {{nullptr, -1}, {"BG-02.gd", 0}, {"BG-03.gd", 1}, {"BG-06.gd", 4}};
  // Entry k stands for file BG-0(k + 2): k 0 is BG-02.gd in nextBackdrop and k 4 is BG-06.gd, the
  // last table entry. A failure must replace its own entry only, and quitRequested stays 0.
  for (const auto& r : rows) {
    SCOPED_TRACE(r.fails ? r.fails : "none");
    PreparedProgram();
    if (r.fails) fake.failImages.insert(Grp(r.fails));
    LoadScene(1);
    EXPECT_EQ(g.quitRequested, 0);
    const int images[5] = {g.nextBackdrop.image, g.backgroundTable[0], g.backgroundTable[1],
                           g.backgroundTable[2], g.backgroundTable[3]};
    for (int k = 0; k < 5; ++k) {
      SCOPED_TRACE(k);
      if (k == r.missing)
        EXPECT_EQ(images[k], g.backdrop.image);
      else
        EXPECT_EQ(fake.ImageName(images[k]), Grp(("BG-0" + std::to_string(k + 2) + ".gd").c_str()));
    }
    EXPECT_EQ(g.nextBackdrop.width, 640);
    EXPECT_EQ(g.nextBackdrop.height, 480);
    // Loading prepares the image and size of this layer but must not touch its state.
    EXPECT_EQ(g.nextBackdrop.state, keep);
  }
}

TEST(Layouts, FirstPieceColoursComeFromFourDrawsUpToThree) {
  PreparedProgram();
  // The script is out of order on purpose, so a mixed-up preview place would show. Colour 3 gives
  // srcX 150, colour 0 gives 0.
  fake.randomScript = {3, 0, 2, 1};
  LoadScene(1);
  const std::vector<FakeCall> draws = fake.Calls("GetRandomUpTo");
  ASSERT_EQ(draws.size(), 4u);
  for (const FakeCall& c : draws) EXPECT_EQ(c.args[0], 3);
  const int colours[4] = {3, 0, 2, 1};
  for (int i = 0; i < 4; ++i) {
    EXPECT_EQ(g.nextColours[i], colours[i]);
    EXPECT_EQ(g.uiSprites[nextPreview + i].srcX, 50 * colours[i]);
  }
}

// The numbers include neighbours of the real ones, such as 98 and 100 around 99. The whole state
// is compared, so these calls must not ask the program to quit either.
TEST(Layouts, OtherNumbersOnlyReleaseAndClearTheSourceFrames) {
  for (int number : {2, 5, -1, 98, 100}) {
    SCOPED_TRACE(number);
    GameState expected = PreparedProgram();
    for (Sprite& s : expected.uiSprites) s.srcX = s.srcY = 0;
    LoadScene(number);
    EXPECT_EQ(std::memcmp(&expected, &g, sizeof g), 0);
    std::vector<std::string> ops;
    for (const FakeCall& c : fake.log) ops.push_back(c.op);
    EXPECT_EQ(ops, std::vector<std::string>{"DeleteAllImages"});
  }
}

// Every image of every layout failing in turn. A tested one stops the layout
// at once with -1 in the row's first record, asks the program to end and
// names the file; an untested one leaves its records laid out with -1.
TEST(LayoutFailures, TestedStopsTheLayoutUntestedIsLaidOutEmpty) {
  for (const Layout* layout : AllLayouts()) {
    // The backdrop, then each row; a file shared by later rows fails with its first.
    std::vector<const Row*> rows = {nullptr};
    // The fake refuses a file by name, so every load of it fails and the first row using it
    // decides the outcome. For B-00.gd that is the block pool, and the preview rows get no case of
    // their own.
    std::set<std::string> seen = {layout->backdropFile};
    for (const Row& r : layout->rows)
      if (seen.insert(r.file).second) rows.push_back(&r);
    for (const Row* failing : rows) {
      const char* file = failing ? failing->file : layout->backdropFile;
      // The null entry stands for the backdrop, whose failure stops every layout.
      const bool tested = failing == nullptr || failing->tested;
      SCOPED_TRACE(std::to_string(layout->number) + " " + file);
      PreparedProgram();
      fake.failImages.insert(Grp(file));
      testing::internal::CaptureStderr();
      LoadScene(layout->number);
      const std::string err = testing::internal::GetCapturedStderr();

      if (!tested) {
        EXPECT_EQ(g.quitRequested, 0);
        EXPECT_EQ(err, "");
        EXPECT_EQ(ImageLoads(), Grp(layout->loads));
        // The layout goes on to its end, and -1 is expected only in rows that use the refused
        // file.
        for (const Row& r : layout->rows) ExpectRowLaidOut(r, r.file == std::string(file));
        continue;
      }
      EXPECT_EQ(g.quitRequested, 1);
      EXPECT_EQ(err, "plumbrick: cannot load " + Grp(file) + "\n");
      const std::vector<std::string> loads = ImageLoads();
      ASSERT_FALSE(loads.empty());
      // The refused file must be the last one asked for: nothing is loaded after it, and the count
      // below rules out a second attempt.
      EXPECT_EQ(loads.back(), Grp(file));
      EXPECT_EQ(std::count(loads.begin(), loads.end(), Grp(file)), 1);

      // Rows before the failing one are laid out; it holds -1 in its first
      // record only; every later record keeps what it held.
      bool reached = failing == nullptr;
      // With a failed backdrop no row has been reached, so starting with reached set sends all
      // rows to the untouched branch.
      if (reached) {
        EXPECT_EQ(g.backdrop.image, -1);
        EXPECT_EQ(g.backdrop.width, keep);
        EXPECT_EQ(g.backdrop.state, keep);
      }
      for (const Row& r : layout->rows) {
        SCOPED_TRACE(r.what);
        if (&r == failing) {
          reached = true;
          EXPECT_EQ(r.records[0].image, -1);
          // Works on a copy with the sentinel put back in image, so one comparison shows that
          // nothing but the handle was written to this record.
          Sprite rest = r.records[0];
          rest.image = keep;
          ExpectUntouched(rest, IsUi(r.records));
          for (int i = 1; i < r.count; ++i) ExpectUntouched(r.records[i], IsUi(r.records));
        } else if (!reached) {
          ExpectRowLaidOut(r, false);
        } else {
          for (int i = 0; i < r.count; ++i) ExpectUntouched(r.records[i], IsUi(r.records));
        }
      }
      // Nor is anything after the rows done.
      EXPECT_EQ(fake.Count("GetRandomUpTo"), 0);
      EXPECT_EQ(fake.Count("LoadSoundToHandle"), 0);
      EXPECT_EQ(fake.Count("PlayMusicFile"), 0);
      // Still the value from PreparedProgram; the ending layout resets it only after its images
      // have loaded.
      EXPECT_EQ(g.endingTick, 5);
      EXPECT_EQ(g.nextBackdrop.image, keep);
      if (layout->number == 0) {
        EXPECT_EQ(g.score, 0);  // set before the first load
        EXPECT_EQ(g.level, 1);
      }
    }
  }
}

TEST(LayoutFailures, LaterRowsOfATestedFailureKeepTheirRecords) {
  PreparedProgram();
  fake.failImages.insert(Grp("G-02.gd"));
  testing::internal::CaptureStderr();
  LoadScene(1);
  testing::internal::GetCapturedStderr();
  // Starts at 1 because the first score digit does receive the -1. The next loop runs to the end
  // of the array and so also covers records that no row names.
  for (int i = 1; i < 8; ++i) ExpectUntouched(g.uiSprites[scoreDigits + i], true);
  for (int i = levelDigits; i < uiRecordCount; ++i) ExpectUntouched(g.uiSprites[i], true);
  for (const Sprite& e : g.effectSprites) ExpectUntouched(e, false);
  EXPECT_EQ(g.nextBackdrop.image, keep);
}

// ------------------------------------------------------------ chain sounds

TEST(ChainSounds, LoadedOnceAcrossTwoGames) {
  // The second play layout must reuse the handles of the first: loading a scene releases images
  // but not sounds, so six loads are expected, not twelve.
  Boot();
  LoadScene(1);
  LoadScene(0);
  LoadScene(1);
  const std::vector<FakeCall> loads = fake.Calls("LoadSoundToHandle");
  ASSERT_EQ(loads.size(), 6u);
  for (int i = 0; i < 6; ++i) {
    EXPECT_EQ(loads[i].text, ".\\sound\\ren" + std::to_string(i + 1) + ".wav");
    // The log keeps the returned handle as the first argument of a sound load.
    EXPECT_EQ(g.chainSounds[i], loads[i].args[0]);
  }
  EXPECT_EQ(g.chainSoundsLoaded, 1);
}

TEST(ChainSounds, FirstPlayLayoutThatPassesItsImagesLoadsThem) {
  Boot();
  // B-03.gd is the last tested image of the play layout, so this failure shows that the sounds
  // wait until all tested images have passed. The flag stays 0, and the next layout that succeeds
  // loads them.
  fake.failImages.insert(Grp("B-03.gd"));
  testing::internal::CaptureStderr();
  LoadScene(1);
  testing::internal::GetCapturedStderr();
  EXPECT_EQ(fake.Count("LoadSoundToHandle"), 0);
  EXPECT_EQ(g.chainSoundsLoaded, 0);
  fake.failImages.clear();
  LoadScene(1);
  EXPECT_EQ(fake.Count("LoadSoundToHandle"), 6);
}

TEST(ChainSounds, OneThatFailsIsNotTriedAgain) {
  Boot();
  fake.failSounds.insert(".\\sound\\ren3.wav");
  LoadScene(1);
  // chainSoundsLoaded records that the loads were tried, not that they worked. The -1 therefore
  // stays for the rest of the run, and the sounds after it still load.
  EXPECT_EQ(g.chainSounds[2], -1);
  EXPECT_NE(g.chainSounds[3], -1);
  fake.failSounds.clear();
  LoadScene(1);
  EXPECT_EQ(g.chainSounds[2], -1);
  EXPECT_EQ(fake.Count("LoadSoundToHandle"), 6);
}

// After a game the title shows nothing of play: play's records keep their
// states but hold released handles.
TEST(SceneChange, TitleAfterPlayDrawsOnlyTitleImages) {
  Boot();
  LoadScene(1);
  LoadScene(0);
  // Drops the calls made while loading, so only those of DrawAllSprites are examined.
  fake.log.clear();
  DrawAllSprites();
  const std::set<std::string> title = {Grp("T-01.gd"), Grp("M-01.gd"), Grp("G-11.gd"),
                                       Grp("G-12.gd")};
  int released = 0;
  for (const FakeCall& c : fake.log) {
    if (c.op != "DrawImagePart" && c.op != "DrawImageStretched") continue;
    // The two draw calls carry the image handle at different positions in their argument lists.
    const int image = c.op == "DrawImagePart" ? c.args[6] : c.args[4];
    if (c.validImage)
      EXPECT_TRUE(title.count(fake.ImageName(image))) << fake.ImageName(image);
    else
      ++released;
  }
  // Makes sure that records left over from play really were drawn with released handles; without
  // such draws the loop above would prove little.
  EXPECT_GT(released, 0);
}

// ------------------------------------------------------------- files on disk

class DiskFiles : public testing::Test {
 protected:
  void SetUp() override {
    ResetProgram();
    // mkdtemp writes the final name into this buffer, so it has to be a writable array and not a
    // string literal.
    char pattern[] = "/tmp/plumbrick-disk-XXXXXX";
    ASSERT_NE(mkdtemp(pattern), nullptr);
    dir_ = pattern;
    std::filesystem::create_directory(dir_ / "GRP");
    // Open to every user, so a test may read it as another one.
    chmod(dir_.c_str(), 0755);
    // mkdtemp creates a directory only its owner can enter, and the read-only test looks up its
    // file under another user id.
    chmod((dir_ / "GRP").c_str(), 0755);
    // The game's image paths are relative, so they lead to this GRP directory only while it is
    // below the current one.
    std::filesystem::current_path(dir_);
    fake.imagesFromDisk = true;
  }
  void TearDown() override {
    // Leaves the directory before deleting it; otherwise the process would be left in one that no
    // longer exists.
    std::filesystem::current_path(ScratchRunDir());
    std::filesystem::remove_all(dir_);
  }
  static std::string Path(const char* name) { return std::string("GRP/") + name; }
  static void Write(const char* name, const std::string& bytes) {
    // The temporary stream closes at the end of the statement, so the file is complete before a
    // loader opens it.
    std::ofstream(Path(name), std::ios::binary) << bytes;
  }
  static std::string Read(const char* name) {
    std::ifstream in(Path(name), std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
  }
  std::filesystem::path dir_;
};

// The rest of a bitmap, zero bytes included.
const std::string body("\x36\x04\x00\x00\x00\x00\x36\x00\x00\x00\x28\x00\xff\x20\x42\x4d", 16);

TEST_F(DiskFiles, MaskedLoaderLeavesTheFileAsItFoundIt) {
  // A masked file has two spaces where a bitmap has BM. Whether or not decoding works, the file
  // must end up with the spaces, even if it started with BM. Anything else at the front is refused
  // without asking the platform, and its bytes stay as they were.
  const struct {
    const char* what;
    bool exists;
    std::string before;
    bool undecodable;
    bool loads;       // a handle comes back
    bool platformAsked;
    std::string after;
  } rows[] = {
      {"masked", true, "  " + body, false, true, true, "  " + body},
      {"masked, undecodable", true, "  " + body, true, false, true, "  " + body},
      {"left with BM by a stopped run", true, "BM" + body, false, true, true, "  " + body},
      {"BM and undecodable", true, "BM" + body, true, false, true, "  " + body},
      {"a PNG", true, "\x89PNG\r\n" + body, false, false, false, "\x89PNG\r\n" + body},
      {"one space then B", true, " B" + body, false, false, false, " B" + body},
      {"B then not M", true, "BA" + body, false, false, false, "BA" + body},
      {"a single byte", true, " ", false, false, false, " "},
      {"empty", true, "", false, false, false, ""},
      {"missing", false, "", false, false, false, ""},
  };
  for (const auto& r : rows) {
    SCOPED_TRACE(r.what);
    fake.log.clear();
    fake.failImages.clear();
    // Clears away the previous row's file, without which the missing case would find one.
    std::filesystem::remove(Path("X.gd"));
    if (r.exists) Write("X.gd", r.before);
    if (r.undecodable) fake.failImages.insert(".\\GRP\\X.gd");
    // The path uses backslashes while the test writes GRP/X.gd; both have to reach the same file.
    const ImageHandle image = LoadMaskedBitmap(".\\GRP\\X.gd");
    EXPECT_EQ(image != -1, r.loads);
    if (r.loads) {
      EXPECT_EQ(fake.ImageName(image), ".\\GRP\\X.gd");
    }
    // Separates the two ways of returning -1: refused by the loader itself, or passed to the
    // platform and not decoded.
    EXPECT_EQ(fake.Count("LoadImageToHandle"), r.platformAsked ? 1 : 0);
    EXPECT_EQ(std::filesystem::exists(Path("X.gd")), r.exists);
    if (r.exists) {
      EXPECT_EQ(Read("X.gd"), r.after);
    }
  }
}

TEST_F(DiskFiles, MaskedLoaderRefusesAFileItCannotWrite) {
  Write("X.gd", "  " + body);
  chmod(Path("X.gd").c_str(), 0444);
  // Root writes anything; check the permission as an ordinary user.
  const bool root = geteuid() == 0;
  // setfsuid changes the id used for file access only, and going from root to another id also
  // drops root's right to ignore permissions. It reports no error but returns the previous id, so
  // the second call is how the test learns whether the first took effect.
  if (root) {
    setfsuid(65534);
    if (setfsuid(65534) != 65534) GTEST_SKIP() << "cannot drop file permissions here";
  }
  const ImageHandle image = LoadMaskedBitmap(".\\GRP\\X.gd");
  // Goes back to root before the checks, so that the later cleanup can remove the directory.
  if (root) setfsuid(0);
  EXPECT_EQ(image, -1);
  EXPECT_EQ(fake.Count("LoadImageToHandle"), 0);
  EXPECT_EQ(Read("X.gd"), "  " + body);
}

// Every image in its form: masked files hold two spaces, the plain ones a
// real signature. A plain file loaded as masked would be rewritten; a masked
// one loaded plain would not decode.
TEST_F(DiskFiles, EveryLayoutLoadsEachFileInItsForm) {
  // Kept by hand: a new image without masking must be added here, or it is written with two spaces
  // and its plain load fails.
  const std::set<std::string> plain = {"BG-01.gd", "G-01b.gd", "B-03.gd", "E-01.gd",
                                       "E-02.gd",  "BG-02.gd", "BG-03.gd", "BG-04.gd",
                                       "BG-05.gd", "BG-06.gd"};
  std::set<std::string> files;
  for (const Layout* layout : AllLayouts())
    for (const std::string& f : layout->loads) files.insert(f);
  for (const std::string& f : files) Write(f.c_str(), (plain.count(f) ? "BM" : "  ") + body);
  for (const Layout* layout : AllLayouts()) {
    SCOPED_TRACE(layout->number);
    LoadScene(layout->number);
    EXPECT_EQ(g.quitRequested, 0);
    // quitRequested alone is not enough, because a failed untested image leaves it at 0; the
    // logged handle shows each load's result.
    for (const FakeCall& c : fake.Calls("LoadImageToHandle")) EXPECT_NE(c.args[0], -1) << c.text;
  }
  // Runs after all layouts have loaded, so the final bytes of every file are checked, whichever
  // scene used it.
  for (const std::string& f : files)
    EXPECT_EQ(Read(f.c_str()), (plain.count(f) ? "BM" : "  ") + body) << f;
}

// GRP is empty here. The title's backdrop is a masked file, so the loader gives up before the
// platform is asked, yet the result is the same as for an image that does not decode: -1, the
// message and a request to quit.
TEST_F(DiskFiles, MissingMaskedFileIsATestedFailure) {
  testing::internal::CaptureStderr();
  LoadScene(0);
  EXPECT_EQ(testing::internal::GetCapturedStderr(), "plumbrick: cannot load .\\GRP\\T-01.gd\n");
  EXPECT_EQ(g.quitRequested, 1);
  EXPECT_EQ(g.backdrop.image, -1);
  EXPECT_EQ(fake.Count("LoadImageToHandle"), 0);
}

}  // namespace
