// Image decoding shared by the layer's loader and the asset tests.
#pragma once

#include <SDL2/SDL.h>

// Called by LoadImageToHandle and by tests that check generated pictures.
// By content: BMP, PNG, JPEG, TGA; nullptr on failure; caller frees.
// The surface is always SDL_PIXELFORMAT_ARGB8888.
SDL_Surface* DecodeImageFile(const char* hostPath);
