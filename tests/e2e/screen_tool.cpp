// The eyes of the flow tests: grabs the game's window from the X server,
// compares parts of it with the game's own pictures (composed the way the layer draws
// them), reads digits and the field, and picks where a piece should go.
//
// A SOURCE is a picture file, or x:WINDOW for the window's client area as it is now.
// Picture files are read as the game reads them, masked bitmaps included.
#include <SDL2/SDL.h>
#include <SDL2/SDL_image.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>

#include <algorithm>
#include <array>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace {

constexpr int screenW = 640;
constexpr int screenH = 480;
constexpr int tolerance = 3;        // per channel: rounding, and opacities of 253 and 254
constexpr double goodShare = 0.97;  // of the compared pixels, for a part to count as shown

struct Picture {
  int w = 0, h = 0;
  std::vector<uint32_t> px;  // 0x00RRGGBB
  uint32_t At(int x, int y) const { return px[static_cast<size_t>(y) * w + x]; }
  bool Inside(int x, int y) const { return x >= 0 && y >= 0 && x < w && y < h; }
};

[[noreturn]] void Die(const std::string& why) {
  std::fprintf(stderr, "screen_tool: %s\n", why.c_str());
  std::exit(2);
}

Picture FromSurface(SDL_Surface* s) {
  SDL_Surface* argb = SDL_ConvertSurfaceFormat(s, SDL_PIXELFORMAT_ARGB8888, 0);
  SDL_FreeSurface(s);
  if (argb == nullptr) Die(SDL_GetError());
  Picture p;
  p.w = argb->w;
  p.h = argb->h;
  p.px.resize(static_cast<size_t>(p.w) * p.h);
  for (int y = 0; y < p.h; ++y) {
    const auto* row = reinterpret_cast<const uint32_t*>(static_cast<const unsigned char*>(argb->pixels) + y * argb->pitch);
    for (int x = 0; x < p.w; ++x) p.px[static_cast<size_t>(y) * p.w + x] = row[x] & 0xFFFFFFu;
  }
  SDL_FreeSurface(argb);
  return p;
}

// The game keeps its masked bitmaps with two spaces where "BM" belongs.
Picture LoadFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) Die("cannot read " + path);
  std::vector<char> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  if (bytes.size() >= 2 && bytes[0] == ' ' && bytes[1] == ' ') {
    bytes[0] = 'B';
    bytes[1] = 'M';
  }
  SDL_RWops* rw = SDL_RWFromConstMem(bytes.data(), static_cast<int>(bytes.size()));
  SDL_Surface* s = IMG_Load_RW(rw, 1);
  if (s == nullptr) Die("cannot decode " + path + ": " + IMG_GetError());
  return FromSurface(s);
}

int Shift(unsigned long mask) {
  int n = 0;
  while (mask != 0 && (mask & 1) == 0) {
    mask >>= 1;
    ++n;
  }
  return n;
}

// Read from the root window: the game's own window may have a visual of its own, which
// not every reader turns into the colours shown.
class Grabber {
 public:
  explicit Grabber(const std::string& id) : win_(static_cast<Window>(std::strtoul(id.c_str(), nullptr, 0))) {
    d_ = XOpenDisplay(nullptr);
    if (d_ == nullptr) Die("cannot open the display");
  }
  ~Grabber() { XCloseDisplay(d_); }
  Grabber(const Grabber&) = delete;
  Grabber& operator=(const Grabber&) = delete;

  Picture Grab() {
    const Window root = DefaultRootWindow(d_);
    int x = 0, y = 0;
    Window child = 0;
    if (!XTranslateCoordinates(d_, win_, root, 0, 0, &x, &y, &child)) Die("no such window");
    XImage* img = XGetImage(d_, root, x, y, screenW, screenH, AllPlanes, ZPixmap);
    if (img == nullptr) Die("cannot read the window");
    const int rs = Shift(img->red_mask), gs = Shift(img->green_mask), bs = Shift(img->blue_mask);
    Picture p;
    p.w = screenW;
    p.h = screenH;
    p.px.resize(static_cast<size_t>(screenW) * screenH);
    for (int j = 0; j < screenH; ++j) {
      for (int i = 0; i < screenW; ++i) {
        const unsigned long v = XGetPixel(img, i, j);
        const auto r = static_cast<uint32_t>((v & img->red_mask) >> rs);
        const auto g = static_cast<uint32_t>((v & img->green_mask) >> gs);
        const auto b = static_cast<uint32_t>((v & img->blue_mask) >> bs);
        p.px[static_cast<size_t>(j) * screenW + i] = (r << 16) | (g << 8) | b;
      }
    }
    XDestroyImage(img);
    return p;
  }

 private:
  Display* d_ = nullptr;
  Window win_;
};

Picture Source(const std::string& where) {
  if (where.rfind("x:", 0) == 0) return Grabber(where.substr(2)).Grab();
  return LoadFile(where);
}

void Save(const Picture& p, const std::string& path) {
  SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, p.w, p.h, 32, SDL_PIXELFORMAT_ARGB8888);
  if (s == nullptr) Die(SDL_GetError());
  for (int y = 0; y < p.h; ++y) {
    auto* row = reinterpret_cast<uint32_t*>(static_cast<unsigned char*>(s->pixels) + y * s->pitch);
    for (int x = 0; x < p.w; ++x) row[x] = p.At(x, y) | 0xFF000000u;
  }
  if (IMG_SavePNG(s, path.c_str()) != 0) Die("cannot write " + path);
  SDL_FreeSurface(s);
}

// The layer's mix: (s * a + d * (255 - a)) / 255, rounded.
uint32_t Mix(uint32_t s, uint32_t d, int a) {
  uint32_t out = 0;
  for (const int shift : {0, 8, 16}) {
    const int sc = static_cast<int>((s >> shift) & 0xFF), dc = static_cast<int>((d >> shift) & 0xFF);
    out |= static_cast<uint32_t>((sc * a + dc * (255 - a) + 127) / 255) << shift;
  }
  return out;
}

bool Near(uint32_t a, uint32_t b) {
  for (const int shift : {0, 8, 16}) {
    if (std::abs(static_cast<int>((a >> shift) & 0xFF) - static_cast<int>((b >> shift) & 0xFF)) > tolerance) return false;
  }
  return true;
}

// How a frame of a sheet, drawn at (x, y) with an opacity and with black skipped,
// agrees with the screen. Without an under picture, the skipped pixels are not compared.
struct Part {
  const Picture* sheet;
  int sx, sy, w, h;
  int opacity = 255;
  const Picture* under = nullptr;
};

struct Agreement {
  int compared = 0, matched = 0, drawn = 0;  // drawn: matched pixels of the frame itself
  bool Good() const { return compared > 0 && matched >= goodShare * compared; }
};

Agreement Compare(const Picture& screen, int x, int y, const Part& part) {
  Agreement a;
  for (int j = 0; j < part.h; ++j) {
    for (int i = 0; i < part.w; ++i) {
      const int X = x + i, Y = y + j;
      if (!screen.Inside(X, Y) || !part.sheet->Inside(part.sx + i, part.sy + j)) continue;
      const uint32_t s = part.sheet->At(part.sx + i, part.sy + j);
      uint32_t want;
      if (s == 0) {
        if (part.under == nullptr) continue;
        want = part.under->At(X, Y);
      } else if (part.opacity >= 255) {
        want = s;
      } else {
        if (part.under == nullptr) Die("a translucent part needs the picture under it");
        want = Mix(s, part.under->At(X, Y), part.opacity);
      }
      ++a.compared;
      if (Near(screen.At(X, Y), want)) {
        ++a.matched;
        if (s != 0) ++a.drawn;
      }
    }
  }
  return a;
}

// The frame shown best, or -1: among the frames that are shown, the one with the most
// pixels of its own, so that a digit whose strokes lie inside another's is not taken for it.
int Which(const Picture& screen, int x, int y, Part part, const std::vector<std::array<int, 2>>& frames) {
  int best = -1, bestDrawn = -1;
  for (size_t k = 0; k < frames.size(); ++k) {
    part.sx = frames[k][0];
    part.sy = frames[k][1];
    const Agreement a = Compare(screen, x, y, part);
    if (a.Good() && a.drawn > bestDrawn) {
      best = static_cast<int>(k);
      bestDrawn = a.drawn;
    }
  }
  return best;
}

int Int(const char* s) {
  char* end = nullptr;
  const long v = std::strtol(s, &end, 10);
  if (end == s || *end != '\0') Die(std::string("not a number: ") + s);
  return static_cast<int>(v);
}

// A place on one axis: N, or FROM:TO:STEP for every N from FROM up to TO.
std::vector<int> Places(const char* s) {
  int from = 0, to = 0, step = 0;
  if (std::sscanf(s, "%d:%d:%d", &from, &to, &step) == 3) {
    if (step <= 0) Die(std::string("a range needs a step above 0: ") + s);
    std::vector<int> v;
    for (int i = from; i <= to; i += step) v.push_back(i);
    return v;
  }
  return {Int(s)};
}

// The part agrees with the screen at one of the places; the best agreement is kept.
Agreement CompareAnywhere(const Picture& screen, const char* xs, const char* ys, const Part& part) {
  Agreement best;
  for (const int x : Places(xs)) {
    for (const int y : Places(ys)) {
      const Agreement a = Compare(screen, x, y, part);
      if (a.Good()) return a;
      if (best.compared == 0 || int64_t{a.matched} * best.compared > int64_t{best.matched} * a.compared) best = a;
    }
  }
  return best;
}

// --- the field ---

constexpr int columns = 8;
constexpr int rows = 9;  // on the field; rows 9 and 10 lie above it
constexpr int junk = 3;
constexpr int clearingOpacity = 155;  // blocks of a clear step

int CellX(int c) { return 10 + 50 * c; }
int CellY(int r) { return 419 - 50 * r; }

// One cell: '0'-'5' a block of that colour, 'a'-'f' one lit for clearing, 'A'-'F' one
// about to vanish, '.' nothing but the field, '*' anything else (an effect, a piece
// passing through).
char Cell(const Picture& screen, const Picture& blocks, const Picture& under, int c, int r) {
  std::vector<std::array<int, 2>> normal, pale;
  for (int k = 0; k < 6; ++k) {
    normal.push_back({50 * k, 0});
    pale.push_back({50 * k, 50});
  }
  if (c < 0 || c >= columns || r < 0 || r >= rows) Die("no cell " + std::to_string(c) + "," + std::to_string(r) + " on the field");
  const int x = CellX(c), y = CellY(r);
  Part part{&blocks, 0, 0, 50, 50, 255, &under};
  if (const int k = Which(screen, x, y, part, normal); k >= 0) return static_cast<char>('0' + k);
  part.opacity = clearingOpacity;
  if (const int k = Which(screen, x, y, part, normal); k >= 0) return static_cast<char>('a' + k);
  if (const int k = Which(screen, x, y, part, pale); k >= 0) return static_cast<char>('A' + k);
  int same = 0;
  for (int j = 0; j < 50; ++j) {
    for (int i = 0; i < 50; ++i) same += Near(screen.At(x + i, y + j), under.At(x + i, y + j)) ? 1 : 0;
  }
  return same >= goodShare * 2500 ? '.' : '*';
}

// Rows 9 and 10 are kept for the planner's sake; the screen shows neither whole.
using Grid = std::array<std::array<int, rows + 2>, columns>;  // colour, or -1

Grid ParseField(const std::string& text) {
  if (text.size() != static_cast<size_t>(columns * rows)) Die("a field is " + std::to_string(columns * rows) + " cells");
  Grid g;
  for (auto& col : g) col.fill(-1);
  for (int r = 0; r < rows; ++r) {
    for (int c = 0; c < columns; ++c) {
      const char ch = text[static_cast<size_t>((rows - 1 - r) * columns + c)];
      if (ch == '.') continue;
      g[c][r] = ch >= '0' && ch <= '5' ? ch - '0' : junk;  // anything unknown cannot be cleared
    }
  }
  return g;
}

int Height(const Grid& g, int c) {
  int h = 0;
  while (h < rows + 2 && g[c][h] >= 0) ++h;
  return h;
}

using Cells = std::vector<std::array<int, 2>>;  // column, row

// One search and clear as the game does it: the middle of a three lies on the field and
// is no junk. Returns the cells cleared.
Cells ClearOnce(Grid& g) {
  bool marked[columns][rows + 2] = {};
  const int dirs[4][2] = {{1, 0}, {0, 1}, {1, 1}, {1, -1}};
  for (int c = 0; c < columns; ++c) {
    for (int r = 0; r < rows; ++r) {
      const int colour = g[c][r];
      if (colour < 0 || colour == junk) continue;
      for (const auto& d : dirs) {
        const int c1 = c - d[0], r1 = r - d[1], c2 = c + d[0], r2 = r + d[1];
        if (c1 < 0 || c2 >= columns || r1 < 0 || r2 < 0 || r1 >= rows + 2 || r2 >= rows + 2) continue;
        if (g[c1][r1] == colour && g[c2][r2] == colour) marked[c][r] = marked[c1][r1] = marked[c2][r2] = true;
      }
    }
  }
  Cells cleared;
  for (int c = 0; c < columns; ++c) {
    int to = 0;
    for (int r = 0; r < rows + 2; ++r) {
      if (marked[c][r]) {
        cleared.push_back({c, r});
        continue;
      }
      g[c][to++] = g[c][r];
    }
    for (; to < rows + 2; ++to) g[c][to] = -1;
  }
  return cleared;
}

// Turning anticlockwise (Z): bottom-left, bottom-right, top-left, top-right take the
// colours of top-left, bottom-left, top-right, bottom-right.
std::array<int, 4> Turn(const std::array<int, 4>& p) { return {p[2], p[0], p[3], p[1]}; }

struct Outcome {
  Cells landing;     // the piece's cells once it has landed
  Cells firstClear;  // the cells of the landing's first clear step
  int cleared = 0;
  bool toppedOut = false;  // a block left above a spawn column: the game is over
  bool above = false;      // a block left above the field elsewhere
  int value = 0;
};

// The piece over column c (its left column) after `turns` presses of Z, dropped: each
// column of the piece stacks on its own column, since a column with nothing under it
// drops until it lands.
Outcome Try(Grid g, std::array<int, 4> piece, int c, int turns) {
  for (int t = 0; t < turns; ++t) piece = Turn(piece);
  const int hl = Height(g, c), hr = Height(g, c + 1);
  Outcome o;
  if (hl + 2 > rows + 2 || hr + 2 > rows + 2) {
    o.toppedOut = true;
    return o;
  }
  g[c][hl] = piece[0];
  g[c + 1][hr] = piece[1];
  g[c][hl + 1] = piece[2];
  g[c + 1][hr + 1] = piece[3];
  o.landing = {{c, hl}, {c + 1, hr}, {c, hl + 1}, {c + 1, hr + 1}};
  for (Cells step; !(step = ClearOnce(g)).empty();) {
    if (o.firstClear.empty()) o.firstClear = step;
    o.cleared += static_cast<int>(step.size());
  }
  int tallest = 0, pairs = 0;
  for (int x = 0; x < columns; ++x) {
    tallest = std::max(tallest, Height(g, x));
    o.above = o.above || Height(g, x) > rows;
    for (int r = 0; r < rows; ++r) {
      const int colour = g[x][r];
      if (colour < 0 || colour == junk) continue;
      if (x + 1 < columns && g[x + 1][r] == colour) ++pairs;
      if (r + 1 < rows && g[x][r + 1] == colour) ++pairs;
      if (x + 1 < columns && r + 1 < rows && g[x + 1][r + 1] == colour) ++pairs;
      if (x + 1 < columns && r > 0 && g[x + 1][r - 1] == colour) ++pairs;
    }
  }
  for (const int sc : {3, 4}) o.toppedOut = o.toppedOut || Height(g, sc) > rows;
  o.value = 100 * o.cleared + 3 * pairs - 2 * tallest - Height(g, 3) - Height(g, 4);
  return o;
}

// Sideways moves are taken while the piece still hangs above the field; they are kept
// clear of columns tall enough to stop a piece that has already taken a step.
bool Reachable(const Grid& g, int c) {
  const int from = std::min(c, 3), to = std::max(c + 1, 4);
  for (int x = from; x <= to; ++x) {
    if (Height(g, x) >= rows - 1) return false;
  }
  return true;
}

int Plan(const std::string& mode, const std::string& pieceText, const std::string& fieldText) {
  if (pieceText.size() != 4) Die("a piece is four colours");
  std::array<int, 4> piece;
  for (int i = 0; i < 4; ++i) piece[i] = pieceText[i] - '0';
  const Grid g = ParseField(fieldText);
  int bestC = 3, bestT = 0;
  Outcome best;
  bool found = false;
  if (mode == "clear") {
    // Lines soon, and never the top.
    for (int c = 0; c < columns - 1; ++c) {
      if (!Reachable(g, c)) continue;
      for (int t = 0; t < 4; ++t) {
        const Outcome o = Try(g, piece, c, t);
        if (o.toppedOut || o.above) continue;
        if (!found || o.value > best.value) {
          best = o;
          bestC = c;
          bestT = t;
          found = true;
        }
      }
    }
  } else if (mode == "top") {
    // Straight down, turned so that nothing clears: the quickest way to the top.
    for (int t = 0; t < 4; ++t) {
      const Outcome o = Try(g, piece, 3, t);
      if (!found || o.cleared < best.cleared) {
        best = o;
        bestT = t;
        found = true;
      }
    }
  } else {
    Die("no plan " + mode);
  }
  // dx turns cleared landing-cells first-clear-cells over|on, cells as C,R joined by '+';
  // over when the landing ends the game.
  const auto join = [](const Cells& cells) {
    std::string out;
    for (const auto& cell : cells) out += (out.empty() ? "" : "+") + std::to_string(cell[0]) + "," + std::to_string(cell[1]);
    return out.empty() ? std::string("-") : out;
  };
  std::printf("%d %d %d %s %s %s\n", bestC - 3, bestT, best.cleared, join(best.landing).c_str(),
              join(best.firstClear).c_str(), best.toppedOut ? "over" : "on");
  return 0;
}

std::vector<std::array<int, 2>> Frames(char** args, int n) {
  std::vector<std::array<int, 2>> frames;
  for (int i = 0; i < n; ++i) {
    int sx = 0, sy = 0;
    if (std::sscanf(args[i], "%d,%d", &sx, &sy) != 2) Die(std::string("a frame is SX,SY: ") + args[i]);
    frames.push_back({sx, sy});
  }
  return frames;
}

[[noreturn]] void Usage();

// What `watch` waits for, tested on each fresh picture of the window.
using Condition = bool (*)(const Picture& screen, char** args, int n);

// X Y SHEET SX SY W H [OPACITY [UNDER]]: that frame of the sheet is shown there (or at
// one of the places, for ranges).
bool SpriteShown(const Picture& screen, char** a, int n) {
  static const Picture sheet = LoadFile(a[2]);
  static const Picture under = n == 9 ? LoadFile(a[8]) : Picture{};
  Part part{&sheet, Int(a[3]), Int(a[4]), Int(a[5]), Int(a[6])};
  if (n >= 8) part.opacity = Int(a[7]);
  if (n == 9) part.under = &under;
  return CompareAnywhere(screen, a[0], a[1], part).Good();
}

// BLOCKS UNDER CHARS C,R...: every cell named is in one of the classes CHARS.
bool CellsAre(const Picture& screen, char** a, int n) {
  static const Picture blocks = LoadFile(a[0]);
  static const Picture under = LoadFile(a[1]);
  for (const auto& at : Frames(a + 3, n - 3)) {
    if (std::strchr(a[2], Cell(screen, blocks, under, at[0], at[1])) == nullptr) return false;
  }
  return true;
}

// Grabs the window over and over, as fast as it can, until the condition holds; keeps
// the picture that met it (or the last one seen) in OUT.
int Watch(char** a, int n) {
  if (n < 5) Usage();
  Grabber grabber(a[0]);
  const double seconds = std::atof(a[1]);
  const std::string out = a[2];
  const std::string what = a[3];
  Condition condition = nullptr;
  char** args = a + 4;
  int count = n - 4;
  if (what == "sprite" && count >= 7 && count <= 9) {
    condition = SpriteShown;
  } else if (what == "cells" && count >= 4) {
    condition = CellsAre;
  } else {
    Usage();
  }
  const auto end = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
  Picture screen;
  do {
    screen = grabber.Grab();
    if (condition(screen, args, count)) {
      Save(screen, out);
      return 0;
    }
  } while (std::chrono::steady_clock::now() < end);
  Save(screen, out);
  std::fprintf(stderr, "screen_tool: not seen within %s s; the last picture is %s\n", a[1], out.c_str());
  return 1;
}

[[noreturn]] void Usage() {
  std::fputs(
      "usage: screen_tool grab WINDOW OUT.png\n"
      "       screen_tool sprite SOURCE X Y SHEET SX SY W H [OPACITY [UNDER]]\n"
      "         (X and Y may be ranges FROM:TO:STEP: shown at one of those places)\n"
      "       screen_tool which SOURCE X Y W H SHEET OPACITY UNDER|- SX,SY...\n"
      "       screen_tool digits SOURCE SHEET W H X,Y...\n"
      "       screen_tool field SOURCE BLOCKS UNDER\n"
      "       screen_tool compose OUT BASE LAYER OPACITY\n"
      "       screen_tool differ SOURCE SOURCE X Y W H\n"
      "       screen_tool plan clear|top PIECE FIELD\n"
      "       screen_tool watch WINDOW SECONDS OUT.png sprite X Y SHEET SX SY W H [OPACITY [UNDER]]\n"
      "       screen_tool watch WINDOW SECONDS OUT.png cells BLOCKS UNDER CHARS C,R...\n",
      stderr);
  std::exit(2);
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 2) Usage();
  const std::string cmd = argv[1];
  const int n = argc - 2;
  char** a = argv + 2;
  if (cmd == "plan" && n == 3) return Plan(a[0], a[1], a[2]);
  if (cmd == "watch") return Watch(a, n);
  if (cmd == "grab" && n == 2) {
    Save(Grabber(a[0]).Grab(), a[1]);
    return 0;
  }
  if (cmd == "sprite" && (n == 8 || n == 9 || n == 10)) {
    const Picture screen = Source(a[0]);
    const Picture sheet = LoadFile(a[3]);
    Picture under;
    Part part{&sheet, Int(a[4]), Int(a[5]), Int(a[6]), Int(a[7])};
    if (n >= 9) part.opacity = Int(a[8]);
    if (n == 10) {
      under = LoadFile(a[9]);
      part.under = &under;
    }
    const Agreement r = CompareAnywhere(screen, a[1], a[2], part);
    std::printf("%d of %d pixels differ\n", r.compared - r.matched, r.compared);
    return r.Good() ? 0 : 1;
  }
  if (cmd == "which" && n >= 9) {
    const Picture screen = Source(a[0]);
    const Picture sheet = LoadFile(a[5]);
    Picture under;
    Part part{&sheet, 0, 0, Int(a[3]), Int(a[4]), Int(a[6])};
    if (std::strcmp(a[7], "-") != 0) {
      under = LoadFile(a[7]);
      part.under = &under;
    }
    std::printf("%d\n", Which(screen, Int(a[1]), Int(a[2]), part, Frames(a + 8, n - 8)));
    return 0;
  }
  if (cmd == "digits" && n >= 5) {
    const Picture screen = Source(a[0]);
    const Picture sheet = LoadFile(a[1]);
    const int w = Int(a[2]), h = Int(a[3]);
    std::vector<std::array<int, 2>> strip;
    for (int d = 0; d < 10; ++d) strip.push_back({w * d, 0});
    std::string out;
    for (const auto& at : Frames(a + 4, n - 4)) {
      const int d = Which(screen, at[0], at[1], Part{&sheet, 0, 0, w, h}, strip);
      out += d >= 0 ? static_cast<char>('0' + d) : '?';
    }
    std::printf("%s\n", out.c_str());
    return 0;
  }
  if (cmd == "field" && n == 3) {
    const Picture screen = Source(a[0]);
    const Picture blocks = LoadFile(a[1]);
    const Picture under = LoadFile(a[2]);
    for (int r = rows - 1; r >= 0; --r) {
      std::string line;
      for (int c = 0; c < columns; ++c) line += Cell(screen, blocks, under, c, r);
      std::printf("%s\n", line.c_str());
    }
    return 0;
  }
  if (cmd == "compose" && n == 4) {
    Picture base = LoadFile(a[1]);
    const Picture layer = LoadFile(a[2]);
    const int opacity = Int(a[3]);
    for (int y = 0; y < std::min(base.h, layer.h); ++y) {
      for (int x = 0; x < std::min(base.w, layer.w); ++x) {
        const uint32_t s = layer.At(x, y);
        if (s != 0) base.px[static_cast<size_t>(y) * base.w + x] = Mix(s, base.At(x, y), opacity);
      }
    }
    Save(base, a[0]);
    return 0;
  }
  if (cmd == "differ" && n == 6) {
    const Picture p = Source(a[0]), q = Source(a[1]);
    const int x = Int(a[2]), y = Int(a[3]), w = Int(a[4]), h = Int(a[5]);
    int count = 0;
    for (int j = y; j < y + h; ++j) {
      for (int i = x; i < x + w; ++i) {
        if (!p.Inside(i, j) || !q.Inside(i, j)) Die("outside the picture");
        count += Near(p.At(i, j), q.At(i, j)) ? 0 : 1;
      }
    }
    std::printf("%d\n", count);
    return 0;
  }
  Usage();
}
