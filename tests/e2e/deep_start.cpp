// The real game in its real window, for the flow tests that need a state no short game
// reaches by chance. It starts up and runs frames as the game does; the player (the test)
// starts a game from the title as usual, and on the first frame of that game the field
// is laid out for one of two stories:
//
//   chain   a few blocks, and the next piece's colours, such that the piece dropped
//           straight down clears a line whose fall clears a second one: a chain of two,
//           which calls the mascot up with a message;
//   ending  level 99 and both spawn columns filled to the top without a line: the first
//           piece rests above the field and ends the game, whose Confirm leads to the
//           ending.
//
// From then on nothing is touched: the landing, the clears, the mascot, the game over and
// the ending are the game's own doing.
#include <cstdio>
#include <cstring>

#include "game/game.h"
#include "game/state.h"

namespace {

enum class Story { chain, ending };

// Column c, row r, as the field places its blocks.
void PutBlock(int32_t record, int32_t c, int32_t r, int32_t colour) {
  Sprite& b = g.blockSprites[record];
  b.x = 10 + 50 * c;
  b.y = 419 - 50 * r;
  b.srcX = 50 * colour;
  b.srcY = 0;
  b.state = 1;
}

void SetNextPiece(const int32_t (&colours)[4]) {
  for (int32_t i = 0; i < 4; ++i) {
    g.nextColours[i] = colours[i];
    g.uiSprites[nextPreview + i].srcX = 50 * colours[i];
  }
}

// Records 1 to 4 are the first piece's; the prepared blocks take the records after them.
void Prepare(Story story) {
  if (story == Story::chain) {
    // The piece lands on the floor of columns 3 and 4. Its bottom-right block completes
    // colour 0 across columns 4 to 6; its top-right block then falls beside its
    // bottom-left one and completes colour 1 across columns 2 to 4.
    PutBlock(5, 2, 0, 1);
    PutBlock(6, 5, 0, 0);
    PutBlock(7, 6, 0, 0);
    SetNextPiece({1, 0, 2, 1});
    return;
  }
  // Late in a long game: the level's settings as the game sets them from level 90 on.
  g.level = 99;
  g.fallInterval = 10;
  g.colourRange = 4;
  // Colours 0 and 1 alternate up both columns and across them: two columns hold no line
  // across or along a diagonal, and no three alike stand in a column.
  int32_t record = 5;
  for (int32_t r = 0; r < 9; ++r) {
    PutBlock(record++, 3, r, r % 2);
    PutBlock(record++, 4, r, (r + 1) % 2);
  }
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2 || (std::strcmp(argv[1], "chain") != 0 && std::strcmp(argv[1], "ending") != 0)) {
    std::fprintf(stderr, "usage: %s chain|ending\n", argv[0]);
    return 2;
  }
  const Story story = std::strcmp(argv[1], "chain") == 0 ? Story::chain : Story::ending;

  EnableLogFile(0);
  SetWindowCaption("Plumbrick");
  ChangeWindowMode(1);
  if (InitializeSystem() == -1) return -1;
  SelectDrawTarget(TARGET_BACK_BUFFER);
  g.padInUse = CountJoypads();
  bool prepared = false;
  for (;;) {
    if (PumpWindowMessages() != 0) break;
    if (IsKeyDown(KEY_ESCAPE) != 0 || g.quitRequested != 0) break;
    RunFrame();
    // The game's first frame has laid out play and run the intro's set-up.
    if (!prepared && g.scene == ScenePlay) {
      Prepare(story);
      prepared = true;
    }
  }
  TerminateSystem();
  return g.quitRequested != 0 ? 1 : 0;
}
