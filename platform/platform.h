// The operations the game calls on its platform: window, drawing, images,
// sound, music, input, clock and chance. Two implementations exist: the SDL
// layer in platform/sdl/ (the real game) and the scripted one in tests/support/.
// Every operation returns -1 (or -1 as a handle) on failure.
#pragma once

#include <cstdint>

using ImageHandle = int32_t;  // -1: no image; drawing with it draws nothing
using SoundHandle = int32_t;  // -1: no sound; playing it plays nothing

// SelectDrawTarget
constexpr int TARGET_BACK_BUFFER = -2;

// SetBlendMode
constexpr int BLEND_NONE = 0;
constexpr int BLEND_ALPHA = 1;

// PlaySoundHandle, PlaySoundFromFile, PlayMusicFile
constexpr int PLAY_BACKGROUND = 1;  // once, without waiting
constexpr int PLAY_REPEATING = 3;   // in a loop

// ReadPadButtons
constexpr int READ_FIRST_PAD = 1;
constexpr int PADBIT_DOWN = 0x01;
constexpr int PADBIT_LEFT = 0x02;
constexpr int PADBIT_RIGHT = 0x04;
constexpr int PADBIT_UP = 0x08;
constexpr int PADBIT_BUTTON1 = 0x10;
constexpr int PADBIT_BUTTON2 = 0x20;
constexpr int PADBIT_BUTTON3 = 0x40;
constexpr int PADBIT_BUTTON4 = 0x80;

// IsKeyDown takes the DirectInput code of a key.
constexpr int KEY_ESCAPE = 1;
constexpr int KEY_UP = 200;
constexpr int KEY_DOWN = 208;
constexpr int KEY_LEFT = 203;
constexpr int KEY_RIGHT = 205;
constexpr int KEY_SPACE = 57;
constexpr int KEY_A = 30;
constexpr int KEY_X = 45;
constexpr int KEY_Z = 44;

// --- start-up and window ---
int EnableLogFile(int enable);            // before start-up: 0 means no log file, no chatter
int SetWindowCaption(const char* text);   // before start-up: the window's caption
int ChangeWindowMode(int windowed);       // before start-up: 1 windowed, 0 full screen
int InitializeSystem();                   // opens the 640x480 window; -1 when it cannot
int TerminateSystem();                    // at exit: releases everything, closes the window
int PumpWindowMessages();                 // each loop pass: 0 go on, -1 once closed; waits while inactive

// --- drawing (into the back buffer) ---
int SelectDrawTarget(int target);         // at start-up, with TARGET_BACK_BUFFER
int ClearDrawTarget();                    // each frame: the back buffer becomes black
// The w x h rectangle at (srcX, srcY) of image, drawn at (x, y); transparent 1 skips black.
int DrawImagePart(int x, int y, int srcX, int srcY, int w, int h, ImageHandle image,
                  int transparent, int mirrored);
// The whole image scaled into x1..x2-1 by y1..y2-1; transparent 1 skips black.
int DrawImageStretched(int x1, int y1, int x2, int y2, ImageHandle image, int transparent);
int SetBlendMode(int mode, int opacity);  // around translucent draws; opacity kept in 0..255
int PresentBackBuffer();                  // each frame: shows the back buffer, at most once per refresh

// --- images ---
ImageHandle LoadImageToHandle(const char* path);  // BMP, PNG, JPEG or TGA, told by content
int DeleteAllImages(int logEach);                  // at each scene change; handles are never reused

// --- sound and music ---
SoundHandle LoadSoundToHandle(const char* path);   // decoded whole into memory; WAV or Ogg by content
int PlaySoundHandle(SoundHandle sound, int playType, int fromStart);  // restarts that sound's one voice
int PlaySoundFromFile(const char* path, int playType);  // cuts off the previous call's sound
int PlayMusicFile(const char* path, int playType);  // a MIDI file; stops any music first
int StopMusicFile();

// --- input ---
int IsKeyDown(int keyCode);               // 1 while held, else 0
int CountJoypads();                       // the joypads found at start-up; never looks again
int ReadPadButtons(int pad);              // PADBIT_* of the first joypad; 0 when absent

// --- time and chance ---
int GetMillisecondCount(int unused);      // the system's millisecond counter
int GetRandomUpTo(int n);                 // uniform over 0..n inclusive

// The OS entry point calls this; the game defines it.
int WinMain(void* instance, void* previousInstance, char* commandLine, int showState);
