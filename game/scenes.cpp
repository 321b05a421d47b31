#include <cstdio>

#include "game/game.h"
#include "game/state.h"
#include "platform/host_path.h"

namespace {

enum Form { plain, masked };
enum Check { untested, tested };  // a tested load that fails ends the program

constexpr int32_t screenW = 640;
constexpr int32_t screenH = 480;

// Two bytes over the start of the file; one that cannot be opened is left alone.
void WriteHead(const char* hostPath, const char head[2]) {
  FILE* f = std::fopen(hostPath, "r+b");
  if (f == nullptr) return;
  std::fwrite(head, 1, 2, f);
  std::fclose(f);
}

// A masked bitmap begins with two spaces; "BM" means an earlier run stopped
// between its two writes. Anything else is not ours to write into.
bool MaskedHead(FILE* f) {
  unsigned char head[2];
  if (std::fread(head, 1, 2, f) != 2) return false;
  const bool spaces = head[0] == ' ' && head[1] == ' ';
  const bool bm = head[0] == 'B' && head[1] == 'M';
  return spaces || bm;
}

// Stores the load's handle in `image`. A tested failure names the file, asks
// the main loop to stop, and tells the caller to end the layout.
bool Load(int32_t& image, const char* file, Form form, Check check) {
  image = form == masked ? LoadMaskedBitmap(file) : LoadImageToHandle(file);
  if (image != -1 || check == untested) return true;
  g.quitRequested = 1;
  std::fprintf(stderr, "plumbrick: cannot load %s\n", file);
  return false;
}

bool LoadBackdrop(const char* file, Form form) {
  if (!Load(g.backdrop.image, file, form, tested)) return false;
  g.backdrop.width = screenW;
  g.backdrop.height = screenH;
  g.backdrop.state = 1;
  return true;
}

// One load shared by every record of the row. On a tested failure only the
// first record has been touched.
bool LoadRow(Sprite* records, int32_t count, const char* file, Form form, Check check,
             int32_t width, int32_t height, int32_t state) {
  if (!Load(records[0].image, file, form, check)) return false;
  for (int32_t i = 0; i < count; ++i) {
    records[i].image = records[0].image;
    records[i].width = width;
    records[i].height = height;
    records[i].state = state;
  }
  return true;
}

void PlaceRow(Sprite* records, int32_t count, int32_t x, int32_t y, int32_t dx, int32_t dy) {
  for (int32_t i = 0; i < count; ++i) {
    records[i].x = x + dx * i;
    records[i].y = y + dy * i;
  }
}

void LayTitle() {
  g.score = 0;
  g.levelProgress = 0;
  g.phaseTimer = 0;
  g.level = 1;
  Sprite* ui = g.uiSprites;

  if (!LoadBackdrop(".\\GRP\\T-01.gd", masked)) return;

  if (!LoadRow(ui + menuItems, 4, ".\\GRP\\M-01.gd", masked, tested, 174, 30, 200)) return;
  PlaceRow(ui + menuItems, 4, 430, 80, 0, 30);
  for (int32_t i = 0; i < 4; ++i) ui[menuItems + i].srcY = 30 * i;
  ui[menuItems].state = 1;

  LoadRow(ui + titlePicture, 1, ".\\GRP\\G-11.gd", masked, untested, 103, 84, 1);
  PlaceRow(ui + titlePicture, 1, 30, 396, 0, 0);

  LoadRow(ui + helpPanel, 1, ".\\GRP\\G-12.gd", masked, untested, 154, 98, 1);
  PlaceRow(ui + helpPanel, 1, 140, 370, 0, 0);
}

// The level background changes fade to these; one that is missing keeps the
// play background, so the screen never turns black.
ImageHandle LoadLevelBackground(const char* file) {
  const ImageHandle image = LoadImageToHandle(file);
  return image == -1 ? g.backdrop.image : image;
}

void LoadLevelBackgrounds() {
  static constexpr const char* tableFiles[4] = {
      ".\\GRP\\BG-03.gd", ".\\GRP\\BG-04.gd", ".\\GRP\\BG-05.gd", ".\\GRP\\BG-06.gd"};
  g.nextBackdrop.image = LoadLevelBackground(".\\GRP\\BG-02.gd");
  g.nextBackdrop.width = screenW;
  g.nextBackdrop.height = screenH;
  for (int32_t i = 0; i < 4; ++i) g.backgroundTable[i] = LoadLevelBackground(tableFiles[i]);
}

// Loaded once per run and kept until the platform shuts down.
void LoadChainSounds() {
  static constexpr const char* files[6] = {
      ".\\sound\\ren1.wav", ".\\sound\\ren2.wav", ".\\sound\\ren3.wav",
      ".\\sound\\ren4.wav", ".\\sound\\ren5.wav", ".\\sound\\ren6.wav"};
  if (g.chainSoundsLoaded != 0) return;
  for (int32_t i = 0; i < 6; ++i) g.chainSounds[i] = LoadSoundToHandle(files[i]);
  g.chainSoundsLoaded = 1;
}

void LayPlay() {
  Sprite* blocks = g.blockSprites;
  Sprite* ui = g.uiSprites;

  if (!LoadBackdrop(".\\GRP\\BG-01.gd", plain)) return;

  if (!LoadRow(blocks + fieldFrame, 1, ".\\GRP\\G-01b.gd", plain, tested, 640, 480, 140)) return;

  if (!LoadRow(blocks + 1, 80, ".\\GRP\\B-00.gd", masked, tested, 50, 50, 0)) return;
  for (int32_t i = 1; i < blockRecordCount; ++i) blocks[i].y = -50;

  if (!LoadRow(ui + scoreDigits, 8, ".\\GRP\\G-02.gd", masked, tested, 20, 23, 1)) return;
  PlaceRow(ui + scoreDigits, 8, 440, 150, 22, 0);

  if (!LoadRow(ui + levelDigits, 2, ".\\GRP\\G-03.gd", masked, tested, 30, 35, 1)) return;
  PlaceRow(ui + levelDigits, 2, 520, 190, 32, 0);
  ui[levelDigits + 1].srcX = 30;

  if (!LoadRow(ui + nextPreview, 4, ".\\GRP\\B-00.gd", masked, tested, 50, 50, 1)) return;
  PlaceRow(ui + nextPreview, 2, 450, 70, 50, 0);
  PlaceRow(ui + nextPreview + 2, 2, 450, 20, 50, 0);

  LoadRow(ui + mascotBubble, 1, ".\\GRP\\G-15.gd", masked, untested, 113, 84, 0);
  PlaceRow(ui + mascotBubble, 1, 440, 320, 0, 0);

  LoadRow(ui + mascotMessage, 1, ".\\GRP\\G-15B.gd", masked, untested, 82, 45, 0);
  PlaceRow(ui + mascotMessage, 1, 456, 336, 0, 0);

  LoadRow(ui + mascot, 1, ".\\GRP\\G-16.gd", masked, untested, 84, 87, 1);
  PlaceRow(ui + mascot, 1, 530, 483, 0, 0);

  if (!LoadRow(ui + introLetters, 5, ".\\GRP\\G-08.gd", masked, tested, 47, 52, 0)) return;
  PlaceRow(ui + introLetters, 5, 93, 195, 47, 0);
  for (int32_t i = 0; i < 5; ++i) ui[introLetters + i].srcX = 47 * i;

  LoadRow(ui + introPicture, 1, ".\\GRP\\G-09.gd", masked, untested, 97, 139, 0);
  PlaceRow(ui + introPicture, 1, 160, -229, 0, 0);

  LoadRow(ui + startPrompt, 1, ".\\GRP\\G-10.gd", masked, untested, 92, 27, 1);
  PlaceRow(ui + startPrompt, 1, 164, 208, 0, 0);
  ui[startPrompt].growW = 0;
  ui[startPrompt].growH = 0;

  LoadRow(ui + allClearBanner, 1, ".\\GRP\\G-13.gd", masked, untested, 150, 47, 0);
  PlaceRow(ui + allClearBanner, 1, 135, 485, 0, 0);

  LoadRow(ui + levelLabel, 1, ".\\GRP\\G-14.gd", masked, untested, 47, 33, 1);
  PlaceRow(ui + levelLabel, 1, 467, 191, 0, 0);

  LoadRow(ui + sweepRing, 1, ".\\GRP\\B-04.gd", masked, untested, 120, 120, 0);
  PlaceRow(ui + sweepRing, 1, 150, 160, 0, 0);
  ui[sweepRing].growW = -75;
  ui[sweepRing].growH = -75;

  LoadRow(ui + gameOverBanner, 1, ".\\GRP\\G-06.gd", masked, untested, 389, 46, 0);
  PlaceRow(ui + gameOverBanner, 1, 125, 200, 0, 0);

  if (!LoadRow(g.effectSprites, effectRecordCount, ".\\GRP\\B-03.gd", plain, tested, 120, 120, 0))
    return;
  for (Sprite& e : g.effectSprites) e.y = -200;

  // The first piece may hold the junk colour, whatever the colour range.
  for (int32_t i = 0; i < 4; ++i) g.nextColours[i] = GetRandomUpTo(3);
  for (int32_t i = 0; i < 4; ++i) ui[nextPreview + i].srcX = 50 * g.nextColours[i];

  LoadChainSounds();
  LoadLevelBackgrounds();
}

// One digit of the strip, 19 pixels wide.
void ShowDigit(int32_t record, int32_t digit, int32_t x, int32_t y) {
  Sprite& s = g.uiSprites[recordDigits + record];
  s.srcX = 19 * digit;
  s.srcY = 0;
  s.x = x;
  s.y = y;
}

// A value too wide for its two digits shows 99 rather than a frame past the strip.
void ShowTwoDigits(int32_t first, int32_t value, int32_t x, int32_t y) {
  if (value > 99) value = 99;
  ShowDigit(first, value / 10, x, y);
  ShowDigit(first + 1, value % 10, x + 20, y);
}

void LayRecords() {
  if (!LoadBackdrop(".\\GRP\\P-01.gd", masked)) return;
  if (!LoadRow(g.uiSprites + recordDigits, 18, ".\\GRP\\P-02.gd", masked, tested, 19, 23, 1))
    return;

  ShowTwoDigits(0, g.gamesPlayed, 346, 109);
  // The first stored digit holds everything above ten million; past 99,999,999
  // the score shows all nines.
  const bool highScoreTooWide = g.highScoreDigits[0] >= 10;
  for (int32_t j = 0; j < 8; ++j)
    ShowDigit(2 + j, highScoreTooWide ? 9 : g.highScoreDigits[j], 346 + 20 * j, 147);
  ShowTwoDigits(10, g.bestLevel, 386, 185);
  ShowTwoDigits(12, g.longestChain, 346, 223);
  ShowTwoDigits(14, g.mostCleared, 346, 261);
  ShowTwoDigits(16, g.allClears, 346, 296);
}

void LayEnding() {
  Sprite* ui = g.uiSprites;

  if (!LoadBackdrop(".\\GRP\\E-01.gd", plain)) return;

  LoadRow(ui + bandTiles, 4, ".\\GRP\\E-02.gd", plain, untested, 250, 50, 1);
  PlaceRow(ui + bandTiles, 4, 0, 370, 250, 0);

  LoadRow(ui + walker, 1, ".\\GRP\\E-03.gd", masked, untested, 150, 170, 1);
  PlaceRow(ui + walker, 1, -150, 201, 0, 0);

  LoadRow(ui + endingPicture1, 1, ".\\GRP\\E-04.gd", masked, untested, 153, 134, 0);
  PlaceRow(ui + endingPicture1, 1, 130, 100, 0, 0);

  LoadRow(ui + endingPicture2, 1, ".\\GRP\\E-05.gd", masked, untested, 178, 110, 0);
  PlaceRow(ui + endingPicture2, 1, 231, 120, 0, 0);

  LoadRow(ui + endingPicture3, 1, ".\\GRP\\E-06.gd", masked, untested, 216, 25, 0);
  PlaceRow(ui + endingPicture3, 1, 410, 440, 0, 0);

  g.endingTick = 0;
  g.endingCount = 0;
  PlayMusicFile(".\\sound\\02.mid", PLAY_BACKGROUND);
}

}  // namespace

// The file holds "BM" only while the platform reads it.
ImageHandle LoadMaskedBitmap(const char* path) {
  char host[512];
  if (!HostPath(path, host, sizeof host)) return -1;
  FILE* f = std::fopen(host, "r+b");
  if (f == nullptr) return -1;
  // Between a read and a write of an update stream the position must be set.
  if (!MaskedHead(f) || std::fseek(f, 0, SEEK_SET) != 0) {
    std::fclose(f);
    return -1;
  }
  std::fwrite("BM", 1, 2, f);
  std::fclose(f);
  const ImageHandle image = LoadImageToHandle(path);
  WriteHead(host, "  ");
  return image;
}

void LoadScene(int32_t layout) {
  DeleteAllImages(0);
  for (Sprite& s : g.uiSprites) {
    s.srcX = 0;
    s.srcY = 0;
  }
  switch (layout) {
    case 0: LayTitle(); break;
    case 1: LayPlay(); break;
    case 10: LayRecords(); break;
    case 99: LayEnding(); break;
    default: break;
  }
}
