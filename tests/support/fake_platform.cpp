/*
 * Answers the platform calls from one global record, fake, which tests fill in beforehand and
 * query afterwards. Time moves by counters alone: pumping messages starts a pass, clearing the
 * draw target starts a frame, and presenting advances the clock. Loads hand out rising handles
 * from 1, or -1 on failure, and draws are checked against the set of live images. Most calls
 * append an entry to the log, stamped with the current frame, and the query methods filter that
 * log.
 */
#include "tests/support/fake_platform.h"

#include <algorithm>
#include <cstdio>
#include <cstring>

#include "platform/host_path.h"

FakePlatform fake;

// Assigning a new object also empties the log, restarts the handle counters and reseeds the random
// generator, so each test sees the same sequence.
void ResetFake() { fake = FakePlatform{}; }

static void Log(const char* op, std::vector<int> args, const char* text = nullptr) {
  FakeCall c;
  c.frame = fake.frame;
  c.op = op;
  c.args = std::move(args);
  if (text != nullptr) c.text = text;
  fake.log.push_back(std::move(c));
}

std::vector<FakeCall> FakePlatform::Calls(const std::string& op) const {
  std::vector<FakeCall> out;
  for (const FakeCall& c : log)
    if (c.op == op) out.push_back(c);
  return out;
}

// Frame 0 holds the calls made before the first clear. Calls made between a present and the next
// clear still count to the earlier frame.
std::vector<FakeCall> FakePlatform::CallsInFrame(int frameNumber) const {
  std::vector<FakeCall> out;
  for (const FakeCall& c : log)
    if (c.frame == frameNumber) out.push_back(c);
  return out;
}

std::vector<std::string> FakePlatform::SoundsPlayed() const {
  std::vector<std::string> out;
  for (const FakeCall& c : log)
    if (c.op == "PlaySoundFromFile") out.push_back(c.text);
  return out;
}

int FakePlatform::Count(const std::string& op) const {
  return static_cast<int>(std::count_if(log.begin(), log.end(),
                                        [&](const FakeCall& c) { return c.op == op; }));
}

std::string FakePlatform::ImageName(int handle) const {
  // Slot 0 is never filled because handles start at 1. Names outlive DeleteAllImages, so an old
  // handle can still be named.
  if (handle < 1 || handle >= static_cast<int>(imageNames.size())) return "";
  return imageNames[static_cast<size_t>(handle)];
}

// With imagesFromDisk, a load reads the real file as the SDL layer would:
// it must exist and begin with a signature the layer recognises.
static bool DiskImageLoads(const char* path) {
  char host[512];
  if (!HostPath(path, host, sizeof host)) return false;
  FILE* f = std::fopen(host, "rb");
  if (f == nullptr) return false;
  unsigned char head[4] = {0, 0, 0, 0};
  const size_t n = std::fread(head, 1, 4, f);
  std::fclose(f);
  // Two bytes settle BMP and JPEG. The PNG test below needs all four, so it checks n again.
  if (n < 2) return false;
  if (head[0] == 'B' && head[1] == 'M') return true;
  if (n == 4 && head[0] == 0x89 && head[1] == 'P' && head[2] == 'N' && head[3] == 'G') return true;
  if (head[0] == 0xFF && head[1] == 0xD8) return true;
  return false;
}

int EnableLogFile(int enable) {
  Log("EnableLogFile", {enable});
  return 0;
}
int SetWindowCaption(const char* text) {
  Log("SetWindowCaption", {}, text);
  return 0;
}
int ChangeWindowMode(int windowed) {
  Log("ChangeWindowMode", {windowed});
  return 0;
}
int InitializeSystem() {
  Log("InitializeSystem", {});
  return fake.initializeResult;
}
int TerminateSystem() {
  Log("TerminateSystem", {});
  return 0;
}

int PumpWindowMessages() {
  ++fake.pass;
  Log("PumpWindowMessages", {});
  // Input of this pass: the script's current row.
  if (fake.scriptIndex < static_cast<int>(fake.passScript.size())) {
    // Zero left means that the row is just starting. A row with passes = 3 counts down 2, 1, 0,
    // and the third call moves the index on. After the last row its keys and pad stay held.
    if (fake.scriptLeft == 0) fake.scriptLeft = fake.passScript[fake.scriptIndex].passes;
    const FakeInput& row = fake.passScript[fake.scriptIndex];
    fake.keys = std::set<int>(row.keys.begin(), row.keys.end());
    fake.pad = row.pad;
    if (--fake.scriptLeft == 0) ++fake.scriptIndex;
  }
  // The comparison is >=, so the close request repeats on later passes until the caller leaves its
  // loop.
  if (fake.closeOnPass >= 1 && fake.pass >= fake.closeOnPass) return -1;
  return 0;
}

int SelectDrawTarget(int target) {
  Log("SelectDrawTarget", {target});
  return 0;
}
int ClearDrawTarget() {
  // Raised before logging, so the clear is the first entry of its own frame.
  ++fake.frame;
  Log("ClearDrawTarget", {});
  return 0;
}

int DrawImagePart(int x, int y, int srcX, int srcY, int w, int h, ImageHandle image,
                  int transparent, int mirrored) {
  ++fake.drawCount;
  const bool valid = fake.liveImages.count(image) != 0;
  // Both counters move whether or not draws are logged, so a run with logDraws off can still
  // detect a draw with a dead handle.
  if (!valid) ++fake.invalidDrawCount;
  if (fake.logDraws) {
    Log("DrawImagePart", {x, y, srcX, srcY, w, h, image, transparent, mirrored});
    fake.log.back().validImage = valid;
  }
  return valid ? 0 : -1;
}

int DrawImageStretched(int x1, int y1, int x2, int y2, ImageHandle image, int transparent) {
  ++fake.drawCount;
  const bool valid = fake.liveImages.count(image) != 0;
  if (!valid) ++fake.invalidDrawCount;
  if (fake.logDraws) {
    Log("DrawImageStretched", {x1, y1, x2, y2, image, transparent});
    fake.log.back().validImage = valid;
  }
  return valid ? 0 : -1;
}

int SetBlendMode(int mode, int opacity) {
  fake.blendMode = mode;
  // The state keeps the clamped value while the log keeps what the caller passed: an opacity of
  // 300 is stored as 255 and logged as 300.
  fake.blendOpacity = std::clamp(opacity, 0, 255);
  if (fake.logDraws) Log("SetBlendMode", {mode, opacity});
  return 0;
}

int PresentBackBuffer() {
  fake.clockMicros += fake.presentMicros;
  Log("PresentBackBuffer", {});
  return 0;
}

ImageHandle LoadImageToHandle(const char* path) {
  bool ok = fake.failImages.count(path) == 0;
  if (ok && fake.imagesFromDisk) ok = DiskImageLoads(path);
  int handle = -1;
  if (ok) {
    // A failed load uses up no number, so the next good load gets the handle that this one would
    // have had.
    handle = fake.nextImage++;
    fake.liveImages.insert(handle);
    if (fake.imageNames.size() <= static_cast<size_t>(handle))
      fake.imageNames.resize(static_cast<size_t>(handle) + 1);
    fake.imageNames[static_cast<size_t>(handle)] = path;
  }
  Log("LoadImageToHandle", {handle}, path);
  return handle;
}

int DeleteAllImages(int logEach) {
  // nextImage is not reset, so handles from before the deletion never become live again and
  // drawing with one counts as invalid.
  fake.liveImages.clear();
  Log("DeleteAllImages", {logEach});
  return 0;
}

SoundHandle LoadSoundToHandle(const char* path) {
  int handle = -1;
  if (fake.failSounds.count(path) == 0) {
    handle = fake.nextSound++;
    fake.liveSounds.insert(handle);
  }
  Log("LoadSoundToHandle", {handle}, path);
  return handle;
}

int PlaySoundHandle(SoundHandle sound, int playType, int fromStart) {
  Log("PlaySoundHandle", {sound, playType, fromStart});
  return fake.liveSounds.count(sound) ? 0 : -1;
}

int PlaySoundFromFile(const char* path, int playType) {
  Log("PlaySoundFromFile", {playType}, path);
  return fake.failSounds.count(path) ? -1 : 0;
}

int PlayMusicFile(const char* path, int playType) {
  Log("PlayMusicFile", {playType}, path);
  return fake.failSounds.count(path) ? -1 : 0;
}

int StopMusicFile() {
  Log("StopMusicFile", {});
  return 0;
}

int IsKeyDown(int keyCode) { return fake.keys.count(keyCode) ? 1 : 0; }

int CountJoypads() {
  Log("CountJoypads", {});
  return fake.joypads;
}

int ReadPadButtons(int pad) { return (pad == READ_FIRST_PAD && fake.joypads > 0) ? fake.pad : 0; }

int GetMillisecondCount(int) {
  // The narrowing makes the count wrap like a 32-bit millisecond counter, turning negative after
  // 2^31 ms. Microseconds are kept until here, so fractions add up: presents of 16,667 give 16,
  // 33, then 50 ms.
  const int ms = static_cast<int>(static_cast<uint32_t>(fake.clockMicros / 1000));
  Log("GetMillisecondCount", {ms});
  return ms;
}

int GetRandomUpTo(int n) {
  int r;
  if (!fake.randomScript.empty()) {
    // The inner max keeps the upper bound from falling below 0, since std::clamp requires ordered
    // bounds. With n = 4 a scripted 9 becomes 4, and the entry is used up either way.
    r = std::clamp(fake.randomScript.front(), 0, std::max(n, 0));
    fake.randomScript.pop_front();
  } else {
    r = n <= 0 ? 0 : std::uniform_int_distribution<int>(0, n)(fake.random);
  }
  Log("GetRandomUpTo", {n, r});
  return r;
}
