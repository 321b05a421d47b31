// The layer's own parts, called from one another; the game sees only platform.h.
#pragma once

#include <SDL2/SDL.h>

#include "platform/platform.h"
#include "platform/sdl/query.h"

constexpr int SCREEN_W = 640;
constexpr int SCREEN_H = 480;

// One loaded image.
struct LayerImage {
  SDL_Surface* pixels;  // ARGB8888
  bool opaque;          // no pixel of the picture itself is translucent
};

// quiet.cpp
void SilenceLibraries();  // InitializeSystem, first: the libraries under SDL print nothing

// image.cpp
const LayerImage* FindImage(ImageHandle image);  // draws: the live image of a handle, or nullptr
void ReleaseImages();                            // DeleteAllImages and TerminateSystem
// The decoders and the music: the file read whole, its size in `size`; nullptr when it
// cannot be read whole. Freed with SDL_free.
unsigned char* ReadWhole(SDL_RWops* rw, size_t& size);

// system.cpp
SDL_Surface* LayerTarget();  // the back buffer, without composing what is recorded

// draw.cpp
void ResetDrawing();   // InitializeSystem: blending off, nothing recorded
void DropDrawing();    // TerminateSystem, before the pictures go: calls not yet composed are dropped
void ComposeDraws();   // before the back buffer is read or written: the calls recorded so far are composed
// ShowBackBuffer: composes the frame; false when it is the frame already shown, call for
// call, and the window needs it no more than that (mustShow: it may have been damaged).
bool ComposeFrame(bool mustShow);

// sound.cpp
void StartSound();       // InitializeSystem: opens the mixer; a failure leaves every sound op at -1
void StopSound();        // TerminateSystem: frees every sound and the music, closes the mixer
bool SoundOpen();        // music.cpp: the mixer is open, so music may play
bool LoopsFor(int playType, int& loops);  // music.cpp too: the mixer's loop count; false for no play type

// music.cpp
void StartMusic();       // StartSound, once the mixer is open: the music stream, silent
void StopMusic();        // StopSound, before the mixer closes: the song and the synth go
void CloseEndedMusic();  // PumpWindowMessages: music that has ended: repeating, played again; else freed

// input.cpp
void StartInput();  // InitializeSystem: counts and opens the joypads present now
void StopInput();   // TerminateSystem

// clock.cpp
void StartPacing(int refreshHz);  // InitializeSystem: the display's rate, 0 when unknown
void WaitForNextRefresh();        // PresentBackBuffer: returns at most once per refresh period
