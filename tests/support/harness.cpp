#include "tests/support/harness.h"

void ResetProgram() {
  g = GameState{};
  ResetFake();
}

int Frame(std::initializer_list<int> keys, int pad) {
  fake.keys = std::set<int>(keys.begin(), keys.end());
  fake.pad = pad;
  RunFrame();
  return fake.frame;
}

void Frames(int n, std::initializer_list<int> keys, int pad) {
  for (int i = 0; i < n; ++i) Frame(keys, pad);
}

void Play(const std::vector<FakeInput>& rows) {
  for (const FakeInput& row : rows) {
    for (int i = 0; i < row.passes; ++i) {
      fake.keys = std::set<int>(row.keys.begin(), row.keys.end());
      fake.pad = row.pad;
      RunFrame();
    }
  }
}

void Boot(int64_t presentMicros) {
  ResetProgram();
  fake.presentMicros = presentMicros;
  Frame();
}

void PlaceBlock(int slot, int c, int r, int colour) {
  Sprite& s = g.blockSprites[slot];
  s.x = ColumnX(c);
  s.y = RowY(r);
  s.state = 1;
  s.srcX = 50 * colour;
  s.srcY = 0;
  s.width = 50;
  s.height = 50;
}

void ClearPool() {
  for (int i = 1; i < blockRecordCount; ++i) {
    g.blockSprites[i].state = 0;
    g.blockSprites[i].y = -50;
  }
}
