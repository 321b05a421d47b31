// The rules the game must keep on every frame, however it is played, and the
// tally of the rare states a frame reached.
#include <algorithm>
#include <cstdio>
#include <vector>

#include "tests/stress/soak.h"

// Indexed by the same constants as Coverage::counts, so the order here must follow theirs. A
// constant added without a name would leave a null pointer for Summary to print.
const char* const reachedNames[ReachedCount] = {
    "games",        "gameOvers",   "endings",        "recordsScreens", "sweeps",
    "level50Colour", "interval10At80to99", "level99", "fifthBackground", "chain7plus",
    "tier10k",      "tier50k",     "tier100k",       "tier500k",       "tier1M",
    "allClear",     "allClear500k", "fewerThan4Free", "staleDraws",     "tickScale2Frames",
    "joypadFrames",
};

// Adds another tally to this one, so that the results of several runs can be reported as one.
void Coverage::Add(const Coverage& o) {
  frames += o.frames;
  for (int i = 0; i < ReachedCount; ++i) counts[i] += o.counts[i];
}

std::string Coverage::Summary() const {
  std::string out = "frames=" + std::to_string(frames);
  for (int i = 0; i < ReachedCount; ++i) out += std::string(" ") + reachedNames[i] + "=" + std::to_string(counts[i]);
  return out;
}

namespace {

// The pool's records run from 1 to poolEnd - 1. Record 0 is left out of the block checks, though
// CheckDraws still looks at it.
constexpr int poolEnd = blockRecordCount;

// The checks return an empty string when all is well, so a formatted text means failure. The
// format may use at most four values, all ints; spare arguments are ignored, and text beyond 255
// characters is cut.
std::string Fail(const char* fmt, int a = 0, int b = 0, int c = 0, int d = 0) {
  char text[256];
  std::snprintf(text, sizeof text, fmt, a, b, c, d);
  return text;
}

// Eight columns, at x 10, 60 and so on up to 360. The range is tested first, so the remainder is
// taken of a value that is not negative.
bool OnColumn(int x) { return x >= 10 && x <= 360 && (x - 10) % 50 == 0; }
// The floor row is y 419 and the rows go up in steps of 50 to -81, above the top of the screen.
bool OnRow(int y) { return y <= 419 && y >= -81 && (419 - y) % 50 == 0; }
// Positions 25 pixels above a row, from 394 up to -56; only blocks on their way down may be there.
bool OnHalfRow(int y) { return y <= 394 && y >= -56 && (444 - y) % 50 == 0; }

// The phases in which the player's piece is on the field, so its four records must be in use and
// may hang between rows.
bool PiecePhase(int phase) {
  return phase == PhaseFalling || phase == PhaseResting || phase == PhaseRightHanging ||
         phase == PhaseLeftHanging;
}

bool LegalPhase(int phase) {
  switch (phase) {
    case PhaseIntro: case PhaseSpawn: case PhaseFalling: case PhaseResting:
    case PhaseRightHanging: case PhaseLeftHanging: case PhaseMatch: case PhaseClear:
    case PhaseLoosen: case PhaseSettle: case PhaseAfterLanding: case PhaseCheck:
    case PhaseGameOver: return true;
    default: return false;
  }
}

// The picture an effect shows at each state of its run.
int EffectPicture(int state) {
  // Pictures lie 120 pixels apart, and some are accepted at two neighbouring states. Any other
  // state gives -1, which CheckPlay then reports as a mismatch with srcY.
  switch (state) {
    case 10: return 0;
    case 21: return 120;
    case 32: return 240;
    case 43: case 44: return 360;
    case 65: case 66: return 480;
    case 87: case 88: return 600;
    case 119: case 120: return 720;
    case 151: case 152: return 840;
    default: return -1;
  }
}

bool InPiece(int slot) {
  return slot == g.pieceSlots[0] || slot == g.pieceSlots[1] || slot == g.pieceSlots[2] ||
         slot == g.pieceSlots[3];
}

// The run's records as one list, each of which may only grow.
void Records(int32_t (&r)[7]) {
  int32_t high = 0;
  // The digits come highest first: 1, 2, 3 builds up to 123.
  for (int32_t d : g.highScoreDigits) high = high * 10 + d;
  // The order is shared: recordNames labels the same positions, and Tally reads allClears at index
  // 5.
  r[0] = g.gamesPlayed;
  r[1] = high;
  r[2] = g.bestLevel;
  r[3] = g.longestChain;
  r[4] = g.mostCleared;
  r[5] = g.allClears;
  r[6] = g.level50Reached;
}
const char* const recordNames[7] = {"gamesPlayed", "high score", "bestLevel", "longestChain",
                                    "mostCleared", "allClears", "level50Reached"};

// Returns the first broken rule it finds, or an empty string. One pass checks each record and
// marks its place in a grid; a second pass uses the finished grid to look for floating blocks.
std::string CheckPool(const Watch& w) {
  const int phase = g.phase;
  for (int k = 0; k < 4; ++k) {
    const int slot = g.pieceSlots[k];
    // Has to come before the slot is used as an index below.
    if (slot < 1 || slot >= poolEnd) return Fail("pieceSlots[%d] is %d, outside the pool", k, slot);
    for (int m = 0; m < k; ++m)
      if (g.pieceSlots[m] == slot) return Fail("pieceSlots[%d] and [%d] are both record %d", m, k, slot);
    const int state = g.blockSprites[slot].state;
    if (PiecePhase(phase) && state != 1)
      return Fail("piece record %d has state %d in phase %d", slot, state, phase);
    // In these two phases the slots already name the records for the next piece, which must still
    // be unused.
    if ((phase == PhaseSpawn || phase == PhaseAfterLanding) && state != 0)
      return Fail("next piece's record %d is not free (state %d) in phase %d", slot, state, phase);
  }

  // One bit per column and 25-pixel step: no two blocks at one place.
  uint32_t taken[8] = {};
  for (int i = 1; i < poolEnd; ++i) {
    const Sprite& s = g.blockSprites[i];
    if (s.state == 0) {
      // A free record has to be parked at y -50, so leftovers of a cleared block show up here.
      if (s.y != -50) return Fail("free record %d lies at y %d, not -50", i, s.y);
      continue;
    }
    // Only the player's piece and blocks dropping in the settle phase may stand on a half row.
    const bool falls = (PiecePhase(phase) && InPiece(i)) || (phase == PhaseSettle && s.state == 2);
    if (!OnColumn(s.x)) return Fail("block %d at x %d is off the columns", i, s.x);
    if (!(OnRow(s.y) || (falls && OnHalfRow(s.y))))
      return Fail("block %d (state %d) at y %d in phase %d is off the row positions", i, s.state, s.y, phase);
    // The position checks above keep these in range: columns 0 to 7, and steps from 0 at y 419 to
    // 20 at y -81, which fit in 32 bits. A block at (60, 369) sets bit 2 of column 1.
    const int col = (s.x - 10) / 50;
    const int step = (419 - s.y) / 25;
    if (taken[col] & (1u << step)) return Fail("two blocks at (%d, %d), one of them record %d", s.x, s.y, i);
    taken[col] |= 1u << step;

    // States: in play, matched (the search's frame), falling, clearing, and
    // the sweep's fade.
    const bool fade = s.state > 1 && (s.state - 1) % 6 == 0 && s.srcX == sweepColour &&
                      phase == PhaseAfterLanding && g.sweepActive == 1;
    // The match is shown while phaseTimer is 0, and clearing begins at 1, so the two states cannot
    // both be legal in one frame.
    const bool matched = s.state == BlockMatched && phase == PhaseClear && g.phaseTimer == 0;
    const bool falling = s.state == 2 && phase == PhaseSettle;
    const bool clearing = s.state == BlockClearing && phase == PhaseClear && g.phaseTimer >= 1;
    // State 1 is legal in every phase, while each other state needs its own phase. The fade
    // accepts states 7, 13, 19 and so on, and only for blocks of the sweep colour during an active
    // sweep.
    if (s.state != 1 && !fade && !matched && !falling && !clearing)
      return Fail("block %d has state %d in phase %d (phaseTimer %d)", i, s.state, phase, g.phaseTimer);
    if (s.srcX < 0 || s.srcX > 250 || s.srcX % 50 != 0) return Fail("block %d has colour srcX %d", i, s.srcX);
    // gameTopLevel is brought up to date only after these checks, so it holds the highest level up
    // to the frame before.
    if (s.srcX == 200 && w.gameTopLevel < 50)
      return Fail("block %d has the fifth colour in a game that never reached level 50 (top %d)", i, w.gameTopLevel);
    // A game may end in the middle of a sweep, so its colour may stay on the field in the game
    // over phase.
    if (s.srcX == sweepColour && g.sweepActive != 1 && phase != PhaseGameOver)
      return Fail("block %d keeps the sweep colour with no sweep in force (phase %d)", i, phase);
    // The second picture row belongs to clearing blocks, which may show either row.
    if (s.srcY != 0 && !(s.srcY == 50 && s.state == BlockClearing))
      return Fail("block %d shows picture row %d in state %d", i, s.srcY, s.state);
    if (s.width != 50 || s.height != 50) return Fail("block %d is %d x %d", i, s.width, s.height);
  }

  // Where nothing falls, every block stands on the floor or on another block.
  const bool settled = phase == PhaseSpawn || phase == PhaseMatch || phase == PhaseCheck ||
                       phase == PhaseAfterLanding || phase == PhaseGameOver || PiecePhase(phase) ||
                       (phase == PhaseClear && g.phaseTimer < 30 * g.tickScale);
  // In the clear phase this holds only until phaseTimer reaches 30 * tickScale, for example 60 at
  // a scale of 2; from then on gaps are allowed.
  if (settled) {
    for (int i = 1; i < poolEnd; ++i) {
      const Sprite& s = g.blockSprites[i];
      // The piece may hang in the air, and floor blocks need no support.
      if (s.state == 0 || (PiecePhase(phase) && InPiece(i)) || s.y == 419) continue;
      // A block is two steps high: at y 319 it is on step 4 and needs one on step 2. Blocks that
      // get here are on full rows above the floor, so the result is not negative and the shift is
      // valid.
      const int below = (419 - s.y) / 25 - 2;  // the step of a block right under it
      if (!(taken[(s.x - 10) / 50] & (1u << below)))
        return Fail("block %d at (%d, %d) floats in phase %d", i, s.x, s.y, phase);
    }
  }
  return "";
}

// Compares the play scene with the previous frame held in w. CheckFrame must first reset w when a
// game begins, or the new score of 0 would look like a fall.
std::string CheckPlay(Watch& w) {
  if (!LegalPhase(g.phase)) return Fail("phase %d is none of the play phases", g.phase);
  // The pool rules are not applied during the intro; the checks below are.
  if (g.phase != PhaseIntro) {
    if (std::string broken = CheckPool(w); !broken.empty()) return broken;
  }
  if (g.score < w.score) return Fail("score fell from %d to %d within a game", w.score, g.score);
  if (g.level < w.level) return Fail("level fell from %d to %d within a game", w.level, g.level);
  if (g.levelProgress < w.levelProgress)
    return Fail("levelProgress fell from %d to %d", w.levelProgress, g.levelProgress);
  if (g.fallInterval != FallIntervalAt(g.level))
    return Fail("fallInterval %d at level %d, where the table gives %d", g.fallInterval, g.level,
                FallIntervalAt(g.level));
  // The range grows from 3 to 4 at level 50. The colour it adds is number 4, whose srcX is 4 * 50
  // = 200, the one CheckPool bars from lower games.
  if (g.colourRange != (g.level >= 50 ? 4 : 3))
    return Fail("colourRange %d at level %d", g.colourRange, g.level);
  if (g.chain < 0 || g.chain > 27) return Fail("chain %d", g.chain);
  if (g.backgroundIndex < 0 || g.backgroundIndex > 5) return Fail("backgroundIndex %d", g.backgroundIndex);
  if (g.chainSoundPlayed != 0 && g.chainSoundPlayed != 1) return Fail("chainSoundPlayed %d", g.chainSoundPlayed);
  if (g.mascotState < -1 || g.mascotState > 3) return Fail("mascotState %d", g.mascotState);
  const int mascotY = g.uiSprites[mascot].y;
  // The mascot moves in steps of 10 between 483 and 393, so 473 passes and 478 does not.
  if (mascotY > 483 || mascotY < 393 || (483 - mascotY) % 10 != 0) return Fail("mascot at y %d", mascotY);
  for (int i = 0; i < effectRecordCount; ++i) {
    const Sprite& e = g.effectSprites[i];
    if (e.state == 0) {
      // An idle effect must be put back to its first picture and parked at y -200.
      if (e.srcY != 0 || e.y != -200) return Fail("idle effect %d keeps srcY %d, y %d", i, e.srcY, e.y);
      continue;
    }
    if (EffectPicture(e.state) != e.srcY) return Fail("effect %d in state %d shows srcY %d", i, e.state, e.srcY);
  }
  return "";
}

// Which handles are live, by handle; rebuilt only when a scene change loads
// or releases images.
const std::vector<bool>& LiveHandles() {
  // Kept between calls because this is asked every frame. The reference returned stays the same,
  // but its contents change at the next rebuild.
  static std::vector<bool> live;
  static size_t liveCount = 0;
  static int nextImage = -1;
  // Both numbers are compared: releases alone change the count, while loads that make up for them
  // are noticed through nextImage.
  if (fake.nextImage != nextImage || fake.liveImages.size() != liveCount) {
    live.assign(static_cast<size_t>(fake.nextImage) + 1, false);
    for (int h : fake.liveImages) live[static_cast<size_t>(h)] = true;
    liveCount = fake.liveImages.size();
    nextImage = fake.nextImage;
  }
  return live;
}

// Every record drawn makes one draw call; one drawn with a handle no longer
// live must hold an image of an earlier scene, which the layer released.
std::string CheckDraws(Watch& w, Coverage& seen) {
  // With no live image the floor is nextImage, so every handle below that counts as coming from an
  // earlier scene.
  const int liveFloor = fake.liveImages.empty() ? fake.nextImage : *fake.liveImages.begin();
  const std::vector<bool>& live = LiveHandles();
  int64_t draws = 0;
  int64_t stale = 0;
  std::string broken;
  auto look = [&](const char* name, int index, int32_t image, int32_t state) {
    // Records with a state below 1 are not drawn, so their handle does not matter.
    if (state < 1) return;
    ++draws;
    // The range is tested before the lookup, since a record may hold a handle outside the table.
    if (image >= 1 && image < static_cast<int>(live.size()) && live[static_cast<size_t>(image)]) return;
    ++stale;
    // A handle below the first live one is tolerated and only counted as stale. Of the others, the
    // first is kept for the message.
    if ((image >= 1 && image < liveFloor) || !broken.empty()) return;
    char text[160];
    std::snprintf(text, sizeof text, "%s[%d] (state %d) draws handle %d, no earlier scene's image (first live %d)",
                  name, index, state, image, liveFloor);
    broken = text;
  };
  look("backdrop", 0, g.backdrop.image, g.backdrop.state);
  look("nextBackdrop", 0, g.nextBackdrop.image, g.nextBackdrop.state);
  for (int i = 0; i < blockRecordCount; ++i) look("blockSprites", i, g.blockSprites[i].image, g.blockSprites[i].state);
  for (int i = 0; i < uiRecordCount; ++i) look("uiSprites", i, g.uiSprites[i].image, g.uiSprites[i].state);
  for (int i = 0; i < effectRecordCount; ++i)
    look("effectSprites", i, g.effectSprites[i].image, g.effectSprites[i].state);
  if (!broken.empty()) return broken;
  // The fake's counters run on, so the calls of this frame are the difference from the last
  // reading.
  const int64_t madeDraws = fake.drawCount - w.drawCount;
  const int64_t madeStale = fake.invalidDrawCount - w.invalidDrawCount;
  w.drawCount = fake.drawCount;
  w.invalidDrawCount = fake.invalidDrawCount;
  // A record drawn twice or left out shows up as a difference here.
  if (madeDraws != draws)
    return Fail("%d draw calls for %d drawn records", static_cast<int>(madeDraws), static_cast<int>(draws));
  if (madeStale != stale)
    return Fail("%d draws of released images for %d stale records", static_cast<int>(madeStale),
                static_cast<int>(stale));
  seen.counts[StaleDraws] += stale;
  return "";
}

// Counts what the frame just run reached, from what it changed.
void Tally(const Watch& w, Coverage& seen) {
  // w still describes the frame before, so each change of scene is counted once, not on every
  // frame spent there.
  if (g.scene != w.scene) {
    if (g.scene == ScenePlay) ++seen.counts[GamesStarted];
    if (g.scene == SceneEnding) ++seen.counts[Endings];
    if (g.scene == SceneRecords) ++seen.counts[RecordsScreens];
  }
  if (g.tickScale == 2) ++seen.counts[TickScale2Frames];
  if (g.padInUse != 0) ++seen.counts[JoypadFrames];
  if (g.scene != ScenePlay) return;
  if (g.phase == PhaseGameOver && w.phase != PhaseGameOver) ++seen.counts[GameOvers];
  if (g.uiSprites[sweepRing].state == 11) ++seen.counts[Sweeps];
  if (g.level == 99 && w.level < 99) ++seen.counts[Level99];
  // This step happens as a piece enters, so pieces are counted here rather than frames.
  if (g.phase == PhaseFalling && w.phase == PhaseSpawn) {
    if (g.level >= 80 && g.fallInterval == 10) ++seen.counts[FastHighLevels];
    // The comparison adds 1 for each of the piece's blocks with colour 4.
    for (int32_t c : g.pieceColours) seen.counts[Level50Colour] += c == 4;
  }
  // Taken at phaseTimer 1, where clearing starts, so that a clear is not counted again on its
  // later frames.
  if (g.phase == PhaseClear && g.phaseTimer == 1) {
    if (g.chain >= 7) ++seen.counts[Chain7];
    switch (g.specialBonus) {
      case 10000: ++seen.counts[Tier10k]; break;
      case 50000: ++seen.counts[Tier50k]; break;
      case 100000: ++seen.counts[Tier100k]; break;
      case 500000: ++seen.counts[Tier500k]; break;
      case 1000000: ++seen.counts[Tier1M]; break;
      default: break;
    }
  }
  // The swap is complete when the pending flag drops from 1 to 0. Index 4 is the fifth background,
  // counted from 0.
  if (w.backgroundSwapPending == 1 && g.backgroundSwapPending == 0 && w.backgroundIndex == 4)
    ++seen.counts[FifthBackground];
  if (g.allClears > w.records[5]) {
    ++seen.counts[AllClear];
    if (g.level >= 50) ++seen.counts[AllClearAbove50];
  }
}

}  // namespace

// Takes the present state as the baseline. Call it before the first checked frame, or draws and
// records from earlier would be counted against that frame.
void StartWatch(Watch& w) {
  w.drawCount = fake.drawCount;
  w.invalidDrawCount = fake.invalidDrawCount;
  w.scene = g.scene;
  w.score = g.score;
  w.level = g.level;
  w.levelProgress = g.levelProgress;
  w.gameTopLevel = g.level;
  Records(w.records);
  w.phase = g.phase;
  w.backgroundIndex = g.backgroundIndex;
  w.backgroundSwapPending = g.backgroundSwapPending;
}

// Must run before the frame, while the check phase is still to be carried out. Fewer than four
// free records cannot hold another piece of four blocks.
void NoteBeforeFrame(Coverage& seen) {
  if (g.scene != ScenePlay || g.phase != PhaseCheck) return;
  int free = 0;
  for (int i = 1; i < poolEnd; ++i) free += g.blockSprites[i].state == 0;
  if (free < 4) ++seen.counts[FewFreeRecords];
}

// Call once after each frame. General limits and records are checked first, then play, then draws;
// only a frame that passes is tallied and becomes the new baseline in w. After a failure w is not
// brought up to date, so the checks should not go on from there.
std::string CheckFrame(Watch& w, Coverage& seen) {
  ++seen.frames;
  if (g.quitRequested != 0) return "quitRequested was raised, though every load succeeds";
  if (g.scene != SceneTitle && g.scene != ScenePlay && g.scene != SceneRecords && g.scene != SceneEnding)
    return Fail("scene %d", g.scene);
  if (g.level < 1 || g.level > 99) return Fail("level %d outside 1-99", g.level);
  if (g.tickScale < 1 || g.tickScale > 16) return Fail("tickScale %d", g.tickScale);

  int32_t records[7];
  Records(records);
  for (int i = 0; i < 7; ++i)
    if (records[i] < w.records[i]) {
      // Fail takes only numbers, so the record's name is appended afterwards.
      std::string text = Fail("the run's record fell from %d to %d: ", w.records[i], records[i]);
      return text + recordNames[i];
    }

  // A game begins on the title's Confirm: its score and level start afresh.
  if (g.scene == ScenePlay && w.scene != ScenePlay) {
    // Done before CheckPlay, which would otherwise compare the new game with the last one.
    w.score = 0;
    w.level = 1;
    w.levelProgress = 0;
    w.gameTopLevel = 1;
  }
  if (g.scene == ScenePlay) {
    if (std::string broken = CheckPlay(w); !broken.empty()) return broken;
  }
  if (std::string broken = CheckDraws(w, seen); !broken.empty()) return broken;

  // Tally needs the old values, so it comes before they are overwritten below.
  Tally(w, seen);
  std::copy(records, records + 7, w.records);
  w.scene = g.scene;
  w.score = g.score;
  w.level = g.level;
  w.levelProgress = g.levelProgress;
  w.gameTopLevel = std::max(w.gameTopLevel, g.level);
  w.phase = g.phase;
  w.backgroundIndex = g.backgroundIndex;
  w.backgroundSwapPending = g.backgroundSwapPending;
  return "";
}

namespace {

struct Press {
  int weight;  // in percent of the holds
  int key;     // 0: none
  int pad;     // the joypad's bits for the same press
};

// Directions, then actions, of a hold; the rest of each hundred holds nothing.
constexpr Press directionPresses[] = {
    {30, KEY_DOWN, PADBIT_DOWN}, {15, KEY_LEFT, PADBIT_LEFT}, {15, KEY_RIGHT, PADBIT_RIGHT},
    {10, KEY_UP, PADBIT_UP},
};
// These weights add up to 50, so half of the draws press no action; the directions add up to 70. Z
// stands for either of two pad buttons, and space has none.
constexpr Press actionPresses[] = {
    {9, KEY_Z, PADBIT_BUTTON1}, {9, KEY_Z, PADBIT_BUTTON3}, {15, KEY_X, PADBIT_BUTTON2},
    {10, KEY_A, PADBIT_BUTTON4}, {7, KEY_SPACE, 0},
};

// Walks the table, taking each weight off until the number goes below zero. For the directions, 35
// becomes 5 after down and -10 after left, so left is pressed; from 70 on nothing is.
template <size_t n>
void PressOne(const Press (&presses)[n], int percent, std::set<int>& keys, int& pad) {
  for (const Press& p : presses) {
    percent -= p.weight;
    if (percent >= 0) continue;
    keys.insert(p.key);
    // Added to the bits already set, so that an action joins a direction.
    pad |= p.pad;
    return;
  }
}

}  // namespace

// Makes a choice and repeats it for left_ frames, then makes another. Both outputs are overwritten
// on each call and describe the same press, once as keys and once as pad bits.
void RandomPlayer::Next(std::set<int>& keys, int& pad) {
  if (left_ == 0) {
    std::uniform_int_distribution<int> percent(0, 99);
    // Mostly short, sometimes long, now and then very long.
    auto length = [&](int shortMax, int longMax, int veryLongMax) {
      const int p = percent(rng_);
      // Sixty in a hundred are short, 32 long and 8 very long. The length is then drawn from 1 to
      // that top, so it is at least one frame and the countdown below does not pass zero.
      const int top = p < 60 ? shortMax : p < 92 ? longMax : veryLongMax;
      return 1 + static_cast<int>(rng_() % static_cast<uint64_t>(top));
    };
    keys_.clear();
    pad_ = 0;
    // In 22 of 100 choices nothing is held, for up to 4, 60 or 400 frames.
    if (percent(rng_) < 22) {
      left_ = length(4, 60, 400);  // a pause
    } else {
      PressOne(directionPresses, percent(rng_), keys_, pad_);
      PressOne(actionPresses, percent(rng_), keys_, pad_);
      // The second draw may hit the same key again or none; the set and the bits take a repeat
      // without change.
      if (percent(rng_) < 4) PressOne(actionPresses, percent(rng_), keys_, pad_);  // two at once
      left_ = length(3, 20, 120);
    }
  }
  --left_;
  keys = keys_;
  pad = pad_;
}
