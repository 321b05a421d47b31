// What the layer's tests and benchmark read back from it.
#pragma once

#include <SDL2/SDL.h>
#include <SDL2/SDL_mixer.h>

#include "platform/platform.h"

SDL_Surface* LayerBackBuffer();            // what the draws compose (ARGB8888); nullptr when not started
SDL_Renderer* LayerRenderer();             // what shows the back buffer in the window
SDL_Window* LayerWindow();                 // the game's window; nullptr when not started
void ShowBackBuffer();                     // PresentBackBuffer without its wait for the refresh
void ForgetComposedFrames();               // the next frame is composed in full, nothing reused
Mix_Chunk* LayerSoundChunk(SoundHandle);   // a loaded sound's samples; nullptr for no such handle
int LayerSoundVoice(SoundHandle sound);    // the mixer channel that is that sound's one voice
int LayerFileVoice();                      // the mixer channel of PlaySoundFromFile
bool LayerMusicPlaying();                  // a song is loaded and has not come to its end
int LayerMusicVoices();                    // the synth's notes sounding now
