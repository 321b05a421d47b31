// A scripted platform for tests: input per frame, a clock that each present
// advances by a chosen frame time, chosen random numbers, image and sound loads
// that fail by name, a window close on a chosen pass, and a log of every call.
#pragma once

#include <cstdint>
#include <deque>
#include <random>
#include <set>
#include <string>
#include <vector>

#include "platform/platform.h"

struct FakeCall {
  int frame;               // FakePlatform::frame when the call was made
  std::string op;          // operation name, e.g. "DrawImagePart"
  std::vector<int> args;   // integer arguments in order
  std::string text;        // the path or caption, for calls that take one
  bool validImage = true;  // draws: whether the handle named a live image
};

// What is held during one main-loop pass (WinMain tests) or one frame.
struct FakeInput {
  int passes = 1;         // how many passes (or frames) it is held
  std::vector<int> keys;  // DirectInput key codes held
  int pad = 0;            // PADBIT_* held on the first joypad
};

struct FakePlatform {
  // --- configuration (set by a test before running) ---
  int initializeResult = 0;   // what InitializeSystem returns
  int joypads = 0;            // what CountJoypads returns
  int64_t presentMicros = 16667;  // clock advance per present: 60 Hz
  int closeOnPass = -1;       // PumpWindowMessages returns -1 from this pass on (1-based)
  bool logDraws = true;       // false: draws are counted, not logged (soak, benchmarks)
  bool imagesFromDisk = false;  // loads succeed only for files that exist with a known signature
  std::set<std::string> failImages;  // game paths whose image loads fail
  std::set<std::string> failSounds;  // game paths whose sound loads fail
  std::deque<int> randomScript;      // values GetRandomUpTo returns first (clamped to 0..n)
  std::vector<FakeInput> passScript;  // input applied at each PumpWindowMessages, in order

  // --- live state ---
  std::set<int> keys;  // keys held now
  int pad = 0;         // pad bits held now
  int frame = 0;       // ClearDrawTarget calls so far: frame 1 is the first RunFrame
  int pass = 0;        // PumpWindowMessages calls so far
  int64_t clockMicros = 0;
  int nextImage = 1;
  int nextSound = 1;
  std::set<int> liveImages;
  std::set<int> liveSounds;
  int blendMode = BLEND_NONE;
  int blendOpacity = 0;
  int drawCount = 0;           // every draw call, logged or not
  int invalidDrawCount = 0;    // draws whose handle named no live image
  std::mt19937 random{12345};  // after randomScript runs out
  int scriptIndex = 0;
  int scriptLeft = 0;
  std::vector<FakeCall> log;

  // --- queries ---
  std::vector<FakeCall> Calls(const std::string& op) const;          // every call of op
  std::vector<FakeCall> CallsInFrame(int frameNumber) const;          // every call of one frame
  std::vector<std::string> SoundsPlayed() const;  // paths of PlaySoundFromFile, in order
  int Count(const std::string& op) const;
  std::string ImageName(int handle) const;  // the path an image handle was loaded from
  std::vector<std::string> imageNames;      // by handle
};

extern FakePlatform fake;

// Puts the fake back to a fresh configuration.
void ResetFake();
